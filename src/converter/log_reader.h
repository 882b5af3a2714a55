#pragma once
// Reading the daily result log into report rows: one row per line, the
// fields of a line filling the slots of TMyValues in order.
#include "converter/my_values.h"

#include <QFile>
#include <QString>

#include <string>

namespace logconv {

// The lines of a log (Windows-1252, CR LF or LF line ends) as the report
// table "ExportValues". Slots a line does not reach keep the previous
// line's values; a field that cannot be read leaves its slot empty; fields
// past the last slot are dropped.
//
// A day's log is long, so it is never held whole: open() counts the lines,
// and the rows are read from the file as the engine asks for them, in
// order (an earlier row reads the file again from its start). Only the
// bytes counted by open() are read, so lines the main program appends
// meanwhile wait for the next conversion.
class LogRows : public ReportRows {
public:
    // False, with errorString(), when the file cannot be read.
    bool open(const QString &fileName);

    const QStringList &columnNames() const override { return TMyValues::columnNames(); }
    int rowCount() const override { return count_; }
    QVariant value(int row, int column) const override;
    QString errorString() const override { return cursor_.error; }

private:
    // Where reading stands. The engine sees the rows as read-only; reading
    // them moves through the file all the same.
    struct Cursor {
        QFile file;
        std::string buffer; // read, not yet taken as lines
        size_t start = 0;   // of the next line in buffer
        qint64 unread = 0;  // bytes of the counted part still in the file
        int row = -1;       // the row that values holds
        TMyValues values;
        QString error;
    };
    bool rewind() const;
    bool nextRow() const;
    bool fail(const QString &why) const;

    QString fileName_;
    qint64 size_ = 0;
    int count_ = 0;
    mutable Cursor cursor_;
};

} // namespace logconv
