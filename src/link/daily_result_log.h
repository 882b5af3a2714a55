#pragma once
// The daily result log: one text file per sensor and PC day in the result
// folder, one line per result, appended and flushed, never rewritten.
#include <QByteArray>
#include <QDate>
#include <QString>

#include <deque>

namespace daily_result_log {

// The sensor serial number as a file-name part: characters a file name
// cannot hold (path separators, ':', '*', '?', '"', '<', '>', '|', control
// characters) become '_', so the name always stays inside its folder.
QString safe_serial(const QString &serial);

// folder + "/" + trimmed, made-safe serial + "_" + yyyy-mm-dd + ".txt".
QString file_path(const QString &folder, const QString &serial, const QDate &day);

struct append_result {
    bool ok = false;
    QString error; // why not, for the user
};

// Appends one whole line (creating the file when missing) and flushes it to
// the system before returning. A line that fails half-way is taken out
// again, so the file never holds part of a line.
append_result append_line(const QString &path, const QByteArray &line);

// A line that could not be written yet and the file it belongs to.
struct waiting_line {
    QString path;
    QByteArray line;
};

// Lines that could not be written when their result came (disk full, folder
// gone, file locked). They wait here in their order and go out before any
// later line, as soon as their file can be written again; nothing is dropped
// while the program runs.
class backlog {
public:
    struct outcome {
        bool written = false; // append: its line; retry: every waiting line
        int caught_up = 0;    // lines that had waited and were written now
        QString error;        // why the oldest line still waiting was not
        QString last_path;    // the file the last line written went to
    };

    // Writes what waits, then this line; whatever fails stays, in order.
    outcome append(const QString &path, const QByteArray &line);
    // Writes what waits, with no new line.
    outcome retry();

    bool empty() const { return lines_.empty(); }
    qsizetype size() const { return qsizetype(lines_.size()); }
    const std::deque<waiting_line> &waiting() const { return lines_; }

private:
    outcome write_in_order();
    std::deque<waiting_line> lines_;
};

} // namespace daily_result_log
