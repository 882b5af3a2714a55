#pragma once
// Reading the daily result log into report rows: one row per result line,
// the fields of a line filling the slots of TMyValues in order.
#include "converter/my_values.h"

#include <QFile>
#include <QString>

#include <string>
#include <string_view>

namespace logconv {

// The result lines of a log (Windows-1252, CR LF or LF line ends) as the
// report table "ExportValues". A result line is what the main program
// writes: 39 fields, each closed by ';', whose date, time and numbers read
// (a ';' inside one of the four texts of 40 characters is taken as text).
// Any other line (cut short, joined to another, not from a log at all) is
// left out and counted, so that a workbook never holds made-up rows and the
// user hears where the log is damaged; blank lines hold nothing and are
// passed over.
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

    // Lines left out as no result lines: how many, and the number (from 1)
    // of the first (0 when none).
    int leftOut() const { return left_out_; }
    int firstLeftOut() const { return first_left_out_; }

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
    int left_out_ = 0;
    int first_left_out_ = 0;
    mutable Cursor cursor_;
};

} // namespace logconv
