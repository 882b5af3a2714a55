#pragma once
// The sequencer's result grid: one row per workpiece of the run (row r is
// workpiece r, from 1), the columns number, identifier, result, date and time,
// then name, result and date/time of each step. Writing a cell touches only
// that cell, so a long run never re-lays out the rows already there.
#include <QAbstractTableModel>
#include <QStringList>

#include <cstdint>
#include <vector>

class seq_grid_model : public QAbstractTableModel {
    Q_OBJECT
public:
    // The cell's background as 0xRRGGBB.
    static constexpr int colour_role = Qt::UserRole + 1;

    explicit seq_grid_model(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Empties the grid: these column titles and one white row.
    void reset(const QStringList &titles);
    // These column titles over a grid that has no rows yet; a grid holding
    // a run keeps the titles the run set up.
    void show_titles(const QStringList &titles);
    // Adds white rows until workpiece row r (from 1) exists.
    void ensure_row(int r);
    // Cells outside the grid are not written.
    void set_cell(int r, int column, const QString &text);
    void set_cell(int r, int column, const QString &text, uint32_t colour);

    QString cell(int r, int column) const;
    uint32_t colour(int r, int column) const;
    int rows() const { return int(rows_.size()); }
    QString title(int column) const { return titles_.value(column); }

private:
    struct Cell {
        QString text;
        uint32_t colour = 0xFFFFFF;
    };
    Cell *at(int r, int column);
    const Cell *at(int r, int column) const;

    QStringList titles_;
    std::vector<std::vector<Cell>> rows_;
};

// Column titles of a sequence with `steps` steps, from the message table's
// texts: No., ID, Result, Date, Time, then per step k "Sk Name", "Sk Result",
// "Sk Date/Time".
struct seq_grid_texts {
    QString no, id, result, date, time, step_name, step_result, step_datetime;
};
QStringList seq_grid_titles(const seq_grid_texts &texts, int steps);
