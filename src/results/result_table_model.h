#pragma once
// The result table's rows: one per result frame, in arrival order, 44
// columns (43 shown, the last the validity flag). An empty table shows one
// empty data row. Appending touches only the new row, so a long shift's
// results never re-lay out the rows already there.
#include "link/result_frame.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <deque>

class result_table_model : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit result_table_model(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Titles of columns 0..42; the validity column has none.
    void set_titles(const QStringList &titles);
    QString title(int column) const;

    // Number of result rows (0: the table shows its one empty row).
    int result_count() const { return int(rows_.size()); }
    bool has_data() const { return !rows_.empty(); }
    // Cell text; the empty text outside the rows.
    QString cell(int row, int column) const;

    void append_row(const result_row &row);
    // Back to one empty row.
    void clear_results();
    // Removes count rows from first (0-based) and renumbers column 0.
    void delete_rows(int first, int count);
    // Marks count rows from first as not valid ("0").
    void invalidate_rows(int first, int count);
    // The foot switch's validating press: the last row becomes valid ("1").
    bool validate_last_row();

    // Row colour and strike-out as the grid draws them.
    enum class row_kind { empty, ok, not_ok };
    row_kind kind_of_row(int row) const;
    bool is_valid(int row) const;

private:
    // A deque: a long shift's table grows without moving the rows it has
    // (a vector moved all of them, 44 texts each, whenever it grew).
    std::deque<result_row> rows_;
    QStringList titles_;
};
