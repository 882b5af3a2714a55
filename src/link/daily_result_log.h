#pragma once
// The daily result log: one text file per sensor and PC day in the result
// folder, one line per result, appended and flushed, never rewritten.
#include <QByteArray>
#include <QDate>
#include <QString>

#include <deque>
#include <utility>
#include <vector>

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
    QString error; // why not, for the user
};

// Appends whole lines, one or several, in one write (creating the file, and
// its folder, when missing) and hands them to the system before returning.
// A write that fails half-way is taken out again, so the file never holds
// part of a line.
append_result append_line(const QString &path, const QByteArray &line);

// A line that could not be written yet and the file it belongs to.
struct waiting_line {
    QString path;
    QByteArray line;
};

// Lines that could not be written when their result came (disk full, folder
// gone, file locked). They wait here in their order and go out before any
// later line, as soon as their file can be written again; nothing is dropped
// while the program runs, and what still waits at the close is kept in a file
// (kept_log_lines.h) for the next start.
class backlog {
public:
    struct outcome {
        bool written = false; // append: its line; retry: every waiting line
        int caught_up = 0;    // lines that had waited and were written now
        QString error;        // why the oldest line still waiting was not
        QString last_path;    // the file the last line written went to
        QString kept_error;   // the kept file could not follow what was written
    };

    // Writes what waits, then this line; whatever fails stays, in order.
    outcome append(const QString &path, const QByteArray &line);
    // Writes what waits, with no new line.
    outcome retry();

    // The lines kept at the last close go in front of everything, tied to
    // their file: before a run of them goes to its log the file says so, and
    // once it is there the run is taken out of the file; the file goes with
    // the last one. writing: how many of the first lines the file says were
    // being written when the program ended; only those are looked for at
    // the end of their log (and not written again when they are there), so
    // no line is written twice and a result that repeats an earlier one
    // byte for byte is not taken for it.
    void restore_kept(std::vector<waiting_line> lines, const QString &kept_path, qsizetype writing = 0);
    // Lines from the kept file that still wait.
    qsizetype kept() const { return kept_; }

    bool empty() const { return lines_.empty(); }
    qsizetype size() const { return qsizetype(lines_.size()); }
    const std::deque<waiting_line> &waiting() const { return lines_; }

private:
    outcome write_in_order();
    qsizetype run_length() const;
    bool mark_kept(qsizetype writing, QString *error);
    std::deque<waiting_line> lines_;
    qsizetype kept_ = 0;    // the first kept_ lines came from the kept file
    QString kept_path_;     // ... and are still in it
    qsizetype writing_ = 0; // the first writing_ of them may be in their log already
    // What the kept file says now (kept lines, being written), so that a
    // run that waits for its folder does not rewrite it on every try.
    std::pair<qsizetype, qsizetype> kept_state_{-1, -1};
};

} // namespace daily_result_log
