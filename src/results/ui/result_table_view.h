#pragma once
// How the result table looks: row colours by result, struck-out invalid
// rows, right-aligned data, titles in the branding colours, column widths
// from the titles and width samples.
#include <QStringList>
#include <QStyledItemDelegate>

#include <cstdint>

class QTableView;
class result_table_model;

class result_cell_delegate : public QStyledItemDelegate {
public:
    result_cell_delegate(const result_table_model *model, QObject *parent);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    const result_table_model *model_;
};

// Width sample of a column (the widest text it is expected to hold).
QString result_column_sample(int column);

// Column c gets the wider of its title and its sample + 20 pixels, in the
// table's font; the validity column stays hidden.
void set_result_column_widths(QTableView *view, const QStringList &titles);

// Title row in the branding colours, given as $BBGGRR values.
void set_result_title_colours(QTableView *view, uint32_t cellcolor, uint32_t cellfontcolor);
