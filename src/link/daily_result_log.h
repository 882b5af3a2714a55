#pragma once
// The daily result log: one text file per sensor and PC day in the result
// folder, one line per result, appended and flushed, never rewritten.
#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>

struct result_formats;

namespace daily_result_log {

// The sensor serial number as a file-name part: characters a file name
// cannot hold (path separators, ':', '*', '?', '"', '<', '>', '|', control
// characters) become '_', so the name always stays inside its folder.
QString safe_serial(const QString &serial);

// folder + "/" + trimmed, made-safe serial + "_" + yyyy-mm-dd + ".txt"; an
// empty folder setting is the documents folder.
QString file_path(const QString &folder, const QString &serial, const QDate &day);

struct append_result {
    bool ok = false;
    QString error;        // why not, for the user
    bool no_room = false; // the disk (or the user's quota) was full
};

// Appends whole lines, one or several, in one write (creating the file, and
// its folder, when missing) and hands them to the system before returning.
// A write that fails half-way is taken out again, so the file never holds
// part of a line.
append_result append_line(const QString &path, const QByteArray &line);

// Where lines appended to the log now would begin: its size, 0 while it does
// not exist. False, with the reason, when the log cannot be reached (its
// folder is a file, no permission): then nothing can be appended either.
bool end_of_log(const QString &path, qint64 *at, QString *error);

// A line that waits for its log, and the log it belongs to.
struct waiting_line {
    QString path; // its log; empty while the sensor serial is not known
    QByteArray line;
    // For a line whose result came before the sensor's serial number was
    // known: its log is named from the folder and day of the result once the
    // serial is known; should the link end first, from the serial characters
    // of the result frame itself.
    QString folder{};
    QDate day{};
    QString frame_serial{};
    // The line made anew in these formats (the program's memory only, never
    // kept): before the serial answer the sensor's number format may not be
    // known yet.
    std::function<QByteArray(const result_formats &)> remake{};
};

} // namespace daily_result_log
