#pragma once
// The daily result log's lines that still wait when the program closes are
// kept in a file beside the settings file, in their order and each with the
// log it belongs to, until the next start has written them. The file is named
// after the settings file, so each instance keeps its own.
//
// One entry per line: the log's path, a TAB, the line's bytes. Bytes below
// 0x20, 0x7F and '%' are written as %XX, so an entry is always one line
// and the file can be read by eye.
#include <QByteArray>
#include <QString>

#include <deque>
#include <vector>

namespace daily_result_log {

struct waiting_line;

// ".../spindora_QXline2.ini" -> ".../spindora_QXline2_waiting_results.txt"
QString kept_file_path(const QString &settings_file);

// The first count lines, as the file holds them.
QByteArray kept_text(const std::deque<waiting_line> &lines, qsizetype count);

// Writes the first count lines whole (a temporary file, then a rename);
// with none the file is removed. False, with the reason, when it failed.
bool keep_lines(const QString &path, const std::deque<waiting_line> &lines, qsizetype count,
                QString *error = nullptr);

struct kept_read {
    std::vector<waiting_line> lines;
    QString error; // entries that could not be read, or a file that is not ours
};

// The kept lines in their order; none when there is no file. A file that
// cannot be read or whose first line is not ours is moved aside to path +
// ".unreadable" (so that no later close writes over it) and gives no lines;
// an entry without a TAB is skipped.
kept_read read_kept_lines(const QString &path);

} // namespace daily_result_log
