#pragma once
// The daily result log's lines that still wait when the program closes are
// kept in a file beside the settings file, in their order and each with the
// log it belongs to, until the next start has written them. The file is named
// after the settings file, so each instance keeps its own.
//
// One entry per line: the log's path, a TAB, the line's bytes. Bytes below
// 0x20, 0x7F and '%' are written as %XX, so an entry is always one line
// and the file can be read by eye. Before the first entries go to their log,
// a line after the first says how many are being written: only those can be
// in the log already should the program end before the file follows.
#include <QByteArray>
#include <QString>

#include <deque>
#include <vector>

namespace daily_result_log {

struct waiting_line;

// ".../spindora_QXline2.ini" -> ".../spindora_QXline2_waiting_results.txt"
QString kept_file_path(const QString &settings_file);

// The first count lines, as the file holds them; the first writing of them
// are marked as being written to their log.
QByteArray kept_text(const std::deque<waiting_line> &lines, qsizetype count, qsizetype writing = 0);

// Writes the first count lines whole (a temporary file, then a rename);
// with none the file is removed. False, with the reason, when it failed.
bool keep_lines(const QString &path, const std::deque<waiting_line> &lines, qsizetype count,
                QString *error = nullptr, qsizetype writing = 0);

struct kept_read {
    std::vector<waiting_line> lines;
    qsizetype writing = 0; // the first lines that may be in their log already
    QString error;         // entries that could not be read, or a file that is not ours
};

// The kept lines in their order; none when there is no file. A file that
// cannot be read or whose first line is not ours is moved aside to path +
// ".unreadable" (so that no later close writes over it) and gives no lines.
// An entry without a TAB, or whose line does not end with CR LF (a file cut
// short or edited by hand), is skipped, and the file as it was is copied
// aside in the same way, so that nothing in it is lost.
kept_read read_kept_lines(const QString &path);

} // namespace daily_result_log
