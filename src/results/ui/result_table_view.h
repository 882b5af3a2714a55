#pragma once
// How the result table looks: row colours by result, struck-out invalid
// rows, right-aligned data, titles in the branding colours, column widths
// from the titles and width samples.
#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QRect>
#include <QScrollBar>
#include <QStaticText>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>

#include <cstdint>
#include <vector>

class result_table_model;

// A scroll bar that repaints on a change of range, value or steps only where
// its slider moved on screen. Every result changes the table's range; once
// the slider has its shortest length and sits at the bottom, it looks the
// same, and while it still shrinks only its upper end moves. A repaint of
// its gradients costs more than the rest of the row.
class result_scroll_bar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct look {
        QRect slider;
        bool at_minimum = false, at_maximum = false, enabled = false;
        bool operator==(const look &) const = default;
    };
    look current_look() const;
    QRegion changed_area(const look &from, const look &to) const;
    look shown_;
    bool shown_once_ = false;
    bool check_queued_ = false;
};

// The title row. Qt repaints a header whole on every selection change, yet
// a title only looks different when its column goes from no selected cell
// to some (bold) or to all of them; a result that moves the selection from
// one row to the next changes neither, so the titles stay as painted.
class result_header_view : public QHeaderView {
public:
    explicit result_header_view(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    // What of the selection a section's look shows.
    enum look : uint8_t { plain = 0, some_selected = 1, all_selected = 2, unknown = 0xFF };
    uint8_t look_of(int logicalIndex) const;
    mutable std::vector<uint8_t> painted_; // by logical index
};

// The result table's view. Qt lays the rows out and repaints the whole view
// for every row a model inserts; a result only adds a row below the others,
// which moves none of them, so then the view only takes the new scroll
// range and repaints from the first new row down. Any other change (reset,
// removal, reordering) gets the full layout.
class result_grid_view : public QTableView {
public:
    explicit result_grid_view(QWidget *parent = nullptr);
    void setModel(QAbstractItemModel *model) override;
    void reset() override;
    void doItemsLayout() override;

protected:
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;

private:
    bool extend_scroll_range(int added);

    int laid_out_rows_ = -1;  // rows at the last layout; -1: none yet
    int appended_from_ = -1;  // first row appended since, -1: none
    bool full_layout_ = true; // something else changed since
};

// Draws a cell: background by the row's result, the text right-aligned at
// the top, struck out on an invalid row. Laying a text out costs most of a
// cell, and a row is drawn again when the selection leaves it, so the laid
// out texts are kept by content; texts that right-aligned layout could place
// or clip differently (wider than the cell, other scripts, line breaks, tabs,
// spaces at either end, glyphs reaching past their advance, rows lower than
// the font, a fractional pixel ratio) and struck-out ones are drawn as before.
class result_cell_delegate : public QStyledItemDelegate {
public:
    result_cell_delegate(const result_table_model *model, QObject *parent);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    struct laid_text {
        QStaticText text;
        qreal advance = 0; // what right-aligned drawing places the text by
    };
    const laid_text *laid_out(const QString &text, const QFont &font) const;
    const result_table_model *model_;
    mutable QHash<QString, laid_text> texts_; // laid out in texts_font_
    mutable QFont texts_font_;
    mutable int texts_line_height_ = 0;
};

// Width sample of a column (the widest text it is expected to hold).
QString result_column_sample(int column);

// Column c gets the wider of its title and its sample + 20 pixels, in the
// table's font; the validity column stays hidden.
void set_result_column_widths(QTableView *view, const QStringList &titles);

// Title row in the branding colours, given as $BBGGRR values.
void set_result_title_colours(QTableView *view, uint32_t cellcolor, uint32_t cellfontcolor);
