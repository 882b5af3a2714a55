/*
 * A Qt table model for the sequencer grid: the titles give the columns, and each row is a list of
 * cells holding text and a colour. The public row numbers are 1-based while Qt's are 0-based.
 * Every accessor therefore goes through at(), which maps grid row r to Qt row r - 1 and returns
 * null outside the grid.
 */
#include "sequencer/seq_grid_model.h"

seq_grid_model::seq_grid_model(QObject *parent) : QAbstractTableModel(parent) {}

int seq_grid_model::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int seq_grid_model::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(titles_.size());
}

QVariant seq_grid_model::data(const QModelIndex &index, int role) const
{
    const Cell *c = at(index.row() + 1, index.column());
    if (!c)
        return {};
    if (role == Qt::DisplayRole)
        return c->text;
    // The colour is served only under colour_role; other roles give an empty value.
    if (role == colour_role)
        return c->colour;
    return {};
}

QVariant seq_grid_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return titles_.value(section);
    return {};
}

void seq_grid_model::reset(const QStringList &titles)
{
    beginResetModel();
    titles_ = titles;
    // A reset always leaves exactly one row of empty cells, one per title.
    rows_.assign(1, std::vector<Cell>(size_t(titles_.size())));
    endResetModel();
}

void seq_grid_model::show_titles(const QStringList &titles)
{
    // Titles change here only while the grid has no rows, so after any reset this call does
    // nothing.
    if (!rows_.empty() || titles == titles_)
        return;
    beginResetModel();
    titles_ = titles;
    endResetModel();
}

void seq_grid_model::ensure_row(int r)
{
    const int have = int(rows_.size());
    if (r <= have)
        return;
    // Qt positions are 0-based: with 1 row and r = 3, Qt rows 1 and 2 are inserted, which are grid
    // rows 2 and 3.
    beginInsertRows({}, have, r - 1);
    rows_.resize(size_t(r), std::vector<Cell>(size_t(titles_.size())));
    endInsertRows();
}

void seq_grid_model::set_cell(int r, int column, const QString &text)
{
    Cell *c = at(r, column);
    if (!c)
        return;
    c->text = text;
    const QModelIndex i = index(r - 1, column);
    emit dataChanged(i, i);
}

void seq_grid_model::set_cell(int r, int column, const QString &text, uint32_t colour)
{
    Cell *c = at(r, column);
    if (!c)
        return;
    c->text = text;
    c->colour = colour;
    const QModelIndex i = index(r - 1, column);
    emit dataChanged(i, i);
}

QString seq_grid_model::cell(int r, int column) const
{
    const Cell *c = at(r, column);
    return c ? c->text : QString();
}

uint32_t seq_grid_model::colour(int r, int column) const
{
    const Cell *c = at(r, column);
    return c ? c->colour : 0xFFFFFF;
}

seq_grid_model::Cell *seq_grid_model::at(int r, int column)
{
    if (r < 1 || r > int(rows_.size()) || column < 0 || column >= titles_.size())
        return nullptr;
    return &rows_[size_t(r - 1)][size_t(column)];
}

const seq_grid_model::Cell *seq_grid_model::at(int r, int column) const
{
    return const_cast<seq_grid_model *>(this)->at(r, column);
}

QStringList seq_grid_titles(const seq_grid_texts &t, int steps)
{
    QStringList titles{t.no, t.id, t.result, t.date, t.time};
    // Five fixed columns come first, then three per step: steps = 2 gives 11 titles, the sixth
    // being "S1 " + step_name; a count below 1 adds none.
    for (int k = 1; k <= steps; ++k) {
        const QString s = u'S' + QString::number(k) + u' ';
        titles << s + t.step_name << s + t.step_result << s + t.step_datetime;
    }
    return titles;
}
