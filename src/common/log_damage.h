#pragma once
// What the log converter tells of a damaged daily result log: the lines it
// left out and the rows holding values it could not read, each kind with
// how many there are and the number of the first line. The converter writes
// them as lines on its error output, and the main program, which starts it
// after each result, reads them back: a workbook that is short of rows or
// cells must not look whole.
#include <QString>
#include <QStringList>

struct log_damage {
    struct kind {
        qint64 count = 0;
        qint64 first = 0; // number (from 1) of the first such line; 0 when none
        void add(qint64 line)
        {
            if (count++ == 0)
                first = line;
        }
        bool operator==(const kind &) const = default;
    };
    kind left_out;   // lines that gave no row
    kind unreadable; // rows with a cell left empty because its field could not be read

    bool any() const { return left_out.count > 0 || unreadable.count > 0; }
    bool operator==(const log_damage &) const = default;
};

// "1 line left out, first at line 3"; empty when none was.
QString left_out_text(const log_damage::kind &k);
// "2 rows with unreadable values, first at line 5"; empty when none was.
QString unreadable_text(const log_damage::kind &k);
// The texts of the kinds found, in that order.
QStringList damage_texts(const log_damage &d);
// The converter's lines for the log: "<log>: " and each text.
QStringList damage_lines(const QString &log, const log_damage &d);
// What lines of that form among text tell; other lines are passed over.
log_damage read_damage_lines(const QString &text);
