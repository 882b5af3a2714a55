#pragma once
// Reading the daily result log into report rows: one row per result line,
// the fields of a line filling the slots of TMyValues in order.
#include "common/log_damage.h"
#include "converter/my_values.h"

#include <QFile>
#include <QString>

#include <string>
#include <string_view>

namespace logconv {

// The result lines of a log (Windows-1252, CR LF or LF line ends) as the
// report table "ExportValues", one row per line, in the way the main
// program writes them: fields each closed by ';', the first a date and time,
// the rest in the order of the slots. Each row holds only what its own line
// says:
// - a field that cannot be read leaves its cell empty (a date and time
//   that cannot be read, both), and a line cut short leaves the cells it
//   does not reach empty; such rows are counted as unreadable;
// - fields past the 39th are ignored;
// - a ';' typed into the serial or one of the four texts of fixed width is
//   taken as text when the widths fit.
// A line with no ';' or whose first field is neither empty nor starts with
// a date "YYYY-MM-DD" is no result line: it gives no row and is counted as
// left out. Blank lines hold nothing and are passed over; they still count
// in the line numbers.
//
// A day's log is long, so it is never held whole: open() goes through the
// lines once to count them, and the rows are read from the file as the
// engine asks for them, in order (an earlier row reads the file again from
// its start). Only the bytes there at open() are read, so lines the main
// program appends meanwhile wait for the next conversion.
class LogRows : public ReportRows {
public:
    // False, with errorString(), when the file cannot be read.
    bool open(const QString &fileName);

    const QStringList &columnNames() const override { return TMyValues::columnNames(); }
    int rowCount() const override { return count_; }
    QVariant value(int row, int column) const override;
    QString errorString() const override { return cursor_.error; }

    // Lines left out and rows with unreadable values, each with the number
    // (from 1) of its first line.
    const log_damage &damage() const { return damage_; }

private:
    using Line = std::string_view;
    // Where reading stands. The engine sees the rows as read-only; reading
    // them moves through the file all the same.
    struct Cursor {
        QFile file;
        std::string buffer; // read, not yet taken as lines
        size_t start = 0;   // of the next line in buffer
        qint64 unread = 0;  // bytes of the counted part still in the file
        int line = 0;       // number of the line taken last
        int row = -1;       // the row that values holds
        TMyValues values;
        QString error;
    };
    bool rewind() const;
    // The next line without its line end; false at the end of the counted
    // bytes or when reading failed (errorString() says so).
    bool nextLine(Line &line) const;
    bool nextRow() const;
    bool fail(const QString &why) const;

    QString fileName_;
    qint64 size_ = 0;
    int count_ = 0;
    log_damage damage_;
    mutable Cursor cursor_;
};

} // namespace logconv
