#pragma once
// The kept file of waiting log lines (kept_log_lines.h) as the running
// program writes it: records appended one by one, each handed to the system
// at once (not forced to the disk, for the same reason as the daily log's
// lines: see append_line), and the file written anew, whole, when it has
// grown well beyond what still waits.
#include <QByteArray>
#include <QString>

#include <sys/stat.h>

#include <vector>

namespace daily_result_log {

struct waiting_line;
struct kept_line;

class kept_journal {
public:
    // No file: lines wait in memory only.
    kept_journal() = default;
    // The file at path, as read at the start: how many entries and bytes it
    // holds (none when there was no file).
    kept_journal(const QString &path, qsizetype entries, qint64 size);

    bool on() const { return !path_.isEmpty(); }
    const QString &path() const { return path_; }

    // Each appends one record; false, with the reason, when the file could
    // not take it (nothing of it is in the file then).
    bool add(const waiting_line &w, qsizetype *entry, QString *error);
    bool filed(qsizetype entry, const QString &log, QString *error);
    bool being_written(const std::vector<qsizetype> &entries, qint64 at, QString *error);
    // A record of written entries that the file cannot take yet goes in
    // front of the next record, so the file never misses it once it can be
    // written again (false all the same).
    bool written(const std::vector<qsizetype> &entries, QString *error);

    // The file whole anew with these lines (numbered in this order), through
    // a temporary file; with none, the file goes.
    bool rewrite(const std::vector<kept_line> &lines, QString *error);

    // Nothing in the file: no entry, or no file at all.
    bool empty() const { return entries_ == 0 && size_ == 0; }
    // Records appended since the file was last written whole.
    qsizetype records() const { return records_; }
    // The file is not what this program wrote (cut or changed by someone
    // else meanwhile): it must be written whole before anything is
    // appended, or entry numbers would name the wrong lines.
    bool lost() const { return lost_; }
    // Nothing that was written to it is there any more: the file was
    // removed from its folder, or a folder, a pipe or the like stands at its
    // name. No line counts as kept until it is written anew.
    bool gone() const { return gone_; }
    // Looks whether the file is still what this program wrote (lost, gone).
    void check();
    // After it was gone: nothing is in it; the next record starts it anew.
    void forget();

private:
    bool append(const QByteArray &record, QString *error);
    // It cannot be opened (err from the system): gone when nothing is at
    // its name although it held lines and its folder is there.
    void missing(int err, QString *reason);
    // What stands at its name: fine, lost or gone (with the reason).
    bool as_written(const struct stat &st, QString *reason);
    QString path_;
    qsizetype entries_ = 0;
    qint64 size_ = 0;
    qsizetype records_ = 0;
    bool lost_ = false;
    bool gone_ = false;
    QByteArray unsaid_;      // written records the file could not take yet
    QByteArray last_record_; // a run tried again at the same place is said once
};

} // namespace daily_result_log
