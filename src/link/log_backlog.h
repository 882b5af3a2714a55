#pragma once
// Lines that could not be written to their daily result log yet (disk full,
// folder gone, file locked, the sensor's serial number not known yet). Each
// log keeps its lines in the order their results came, and a log that cannot
// be written holds back only its own lines. A line that starts to wait goes
// to the kept file (kept_log_lines.h) at once, so that it outlives the
// program however it ends; the file follows as the lines go out, and the
// next start writes what it still holds, each line once.
#include "link/daily_result_log.h"
#include "link/kept_journal.h"
#include "link/kept_log_lines.h"

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <deque>
#include <map>
#include <type_traits>
#include <vector>

namespace daily_result_log {

class backlog {
public:
    struct outcome {
        bool written = false;   // append: its line is in its log; retry: no line waits for a log
        int caught_up = 0;      // lines that had waited and went out now
        QString error;          // why the oldest log that could not be written was not
        QString error_path;     // ... and that log
        QStringList written_to; // the logs lines went to now, each once
        QString kept_error;     // the kept file could not say what it should
        bool more = false;      // a round ran out of time with lines still to go
    };

    // From now on lines that wait are kept in this file. What it held (read
    // at the start) waits in front of everything; lines still without a log
    // take the serial characters of their own result frame (blank ones too),
    // since the link they came from has ended; and the file is written anew.
    outcome keep_in(const QString &kept_path, kept_read kept);

    // The line is written at once when nothing waits for its log; otherwise
    // it waits behind those lines, which are written first.
    outcome append(const QString &path, const QByteArray &line);
    // A line whose log is named once the sensor's serial number is known.
    outcome append_unnamed(const waiting_line &w);
    // The serial answer came (its serial may be blank): the lines that
    // waited for it go to their logs, ahead of any later result; with fmt,
    // made anew in the sensor's number format, known by now.
    outcome name(const QString &serial, const result_formats *fmt = nullptr);
    // The link ended before the answer: those lines take the serial of their
    // result frame, a blank one too. No line waits for a later connection.
    outcome name_by_frame_serial();
    // Writes what waits, log by log, oldest first, for at most a short time.
    outcome retry();

    bool empty() const { return size_ == 0; }
    qsizetype size() const { return size_; }
    // Lines from the kept file that still wait.
    qsizetype kept() const { return kept_; }
    // Lines that wait for the sensor's serial number.
    qsizetype unnamed() const { return qsizetype(unnamed_.size()); }
    // The log of the oldest line that waits for one; empty when none does.
    QString oldest_log() const;
    // Every waiting line, in the order their results came.
    std::vector<waiting_line> lines() const;
    // Those the kept file does not hold (it could not take them).
    std::vector<waiting_line> unkept_lines() const;

private:
    struct entry {
        waiting_line w;
        qint64 seq = 0;       // the order the results came in
        qsizetype index = -1; // its entry in the kept file; -1: not in it
        // Restored: part of a run that was being written to its log when
        // the program ended, from offset at (-1: at the log's end).
        qsizetype run = -1;
        qint64 at = -1;
        bool kept = false; // came from the kept file at the start
    };
    using queue = std::deque<entry>;

    void wait(entry e, outcome &out);
    bool keep_waiting_lines(outcome &out);
    bool write_log(const QString &path, queue &q, const QElapsedTimer &clock, outcome &out);
    qsizetype run_length(const queue &q) const;
    enum class went { all, some, none };
    went write_run(const QString &path, queue &q, qsizetype n, outcome &out);
    went finish_run(const QString &path, queue &q, qsizetype n, outcome &out);
    void done(const QString &path, queue &q, qsizetype n, outcome &out);
    // Lines [from, to) of a queue: their bytes, and their entries in the kept file.
    static QByteArray run_bytes(const queue &q, qsizetype from, qsizetype to);
    static std::vector<qsizetype> kept_entries(const queue &q, qsizetype from, qsizetype to);
    void write_unkept(const QString &path, queue &q, outcome &out);
    void took(const QString &path, queue &q, qsizetype n, outcome &out);
    outcome name_lines(bool by_frame_serial, const QString &serial, const result_formats *fmt);
    void tidy_kept_file(outcome &out);
    void forget_kept();
    bool rewrite_kept_file(outcome &out);
    // Every waiting line, in the order their results came.
    template <typename Self> static auto in_order(Self &self)
    {
        using E = std::conditional_t<std::is_const_v<Self>, const entry, entry>;
        std::vector<E *> all;
        all.reserve(size_t(self.size_));
        for (auto &[path, q] : self.logs_)
            for (E &e : q)
                all.push_back(&e);
        for (E &e : self.unnamed_)
            all.push_back(&e);
        std::sort(all.begin(), all.end(), [](const E *a, const E *b) { return a->seq < b->seq; });
        return all;
    }

    std::map<QString, queue> logs_;
    queue unnamed_;
    kept_journal journal_;
    qint64 next_seq_ = 0;
    qsizetype size_ = 0;
    qsizetype kept_ = 0;
    qsizetype unkept_ = 0; // lines the kept file should hold but does not
};

} // namespace daily_result_log
