/*
 * Holds the result rows in a deque and serves them to Qt views as a table model that reports at
 * least one row, so an empty table still shows a blank line. Appending, deleting, invalidating and
 * validating keep rows_ and the view in step through matching begin/end calls or dataChanged.
 * Column 0 carries the row number, column 5 the result code that colours a row, and VALIDCOL the
 * "1"/"0" validity flag.
 */
#include "results/result_table_model.h"

result_table_model::result_table_model(QObject *parent) : QAbstractTableModel(parent) {}

int result_table_model::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(1, int(rows_.size()));
}

int result_table_model::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : RESULT_COLUMNS;
}

QVariant result_table_model::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return cell(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignTop));
    return {};
}

QVariant result_table_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return title(section);
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignTop));
    return {};
}

void result_table_model::set_titles(const QStringList &titles)
{
    titles_ = titles;
    emit headerDataChanged(Qt::Horizontal, 0, RESULT_COLUMNS - 1);
}

QString result_table_model::title(int column) const
{
    // VALIDCOL gets no title even when titles_ is longer, and a short list leaves the remaining
    // headers empty.
    return column >= 0 && column < VALIDCOL && column < titles_.size() ? titles_[column] : QString();
}

QString result_table_model::cell(int row, int column) const
{
    if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= RESULT_COLUMNS)
        return {};
    return rows_[size_t(row)][size_t(column)];
}

void result_table_model::append_row(const result_row &row)
{
    if (rows_.empty()) {
        // The empty first row takes the first result.
        rows_.push_back(row);
        // rowCount already reported this one row before the push, so announcing an insertion here
        // would make the view count two rows.
        emit dataChanged(index(0, 0), index(0, RESULT_COLUMNS - 1));
        return;
    }
    const int r = int(rows_.size());
    beginInsertRows({}, r, r);
    rows_.push_back(row);
    endInsertRows();
}

void result_table_model::clear_results()
{
    beginResetModel();
    rows_.clear();
    rows_.shrink_to_fit();
    endResetModel();
}

void result_table_model::delete_rows(int first, int count)
{
    if (rows_.empty() || first < 0 || first >= int(rows_.size()) || count <= 0)
        return;
    // Clamps the count to the rows left: first = 3 and count = 10 on five rows removes rows 3 and
    // 4.
    count = std::min(count, int(rows_.size()) - first);
    // Removing every row goes through the reset, so the view falls back to the single empty row
    // that rowCount reports.
    if (count == int(rows_.size())) {
        clear_results();
        return;
    }
    beginRemoveRows({}, first, first + count - 1);
    rows_.erase(rows_.begin() + first, rows_.begin() + first + count);
    endRemoveRows();
    // Rows behind the gap move up and a numbered row now at index r shows r + 1: deleting rows
    // 1..2 of five renumbers the former rows 3 and 4 as "2" and "3". Empty first cells stay empty.
    for (int r = first; r < int(rows_.size()); ++r)
        if (!rows_[size_t(r)][0].isEmpty())
            rows_[size_t(r)][0] = QString::number(r + 1);
    if (first < int(rows_.size()))
        emit dataChanged(index(first, 0), index(int(rows_.size()) - 1, 0));
}

void result_table_model::invalidate_rows(int first, int count)
{
    if (rows_.empty() || first < 0 || first >= int(rows_.size()) || count <= 0)
        return;
    const int last = std::min(first + count, int(rows_.size())) - 1;
    for (int r = first; r <= last; ++r)
        rows_[size_t(r)][VALIDCOL] = QStringLiteral("0");
    emit dataChanged(index(first, 0), index(last, RESULT_COLUMNS - 1));
}

bool result_table_model::validate_last_row()
{
    // A row with no text in column 0 is not taken as a result, so nothing is validated and the
    // caller gets false.
    if (rows_.empty() || rows_.back()[0].isEmpty())
        return false;
    const int r = int(rows_.size()) - 1;
    rows_.back()[VALIDCOL] = QStringLiteral("1");
    emit dataChanged(index(r, 0), index(r, RESULT_COLUMNS - 1));
    return true;
}

result_table_model::row_kind result_table_model::kind_of_row(int row) const
{
    // Only a whole decimal number in the result column colours a row.
    const QString text = cell(row, 5);
    bool ok = false;
    const int code = text.toInt(&ok, 10);
    // QString::toInt tolerates surrounding spaces, so the trimmed comparison rejects " 1"; "1"
    // gives ok, "0" or "2" not_ok, and an empty or non-numeric cell no colour.
    if (!ok || text.trimmed() != text)
        return row_kind::empty;
    return code == 1 ? row_kind::ok : row_kind::not_ok;
}

bool result_table_model::is_valid(int row) const
{
    return cell(row, VALIDCOL) == u"1";
}
