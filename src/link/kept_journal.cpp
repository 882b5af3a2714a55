#include "link/kept_journal.h"

#include "common/append_all.h"
#include "common/make_folder.h"
#include "common/whole_file.h"
#include "link/kept_log_lines.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace daily_result_log {

namespace {

QString system_error(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

} // namespace

kept_journal::kept_journal(const QString &path, qsizetype entries, qint64 size)
    : path_(path), entries_(entries), size_(size)
{
}

bool kept_journal::add(const waiting_line &w, qsizetype *entry, QString *error)
{
    if (!append(kept_entry(w), error))
        return false;
    *entry = entries_++;
    return true;
}

bool kept_journal::filed(qsizetype entry, const QString &log, QString *error)
{
    return append(kept_filed(entry, log), error);
}

bool kept_journal::being_written(const std::vector<qsizetype> &entries, qint64 at, QString *error)
{
    // A run whose log could not take it is tried again at the same offset;
    // the record that says so is there already.
    const QByteArray record = kept_being_written(entries, at);
    if (record == last_record_ && unsaid_.isEmpty())
        return true;
    return append(record, error);
}

bool kept_journal::written(const std::vector<qsizetype> &entries, QString *error)
{
    unsaid_ += kept_written(entries);
    return append(QByteArray(), error);
}

void kept_journal::missing(int err, QString *reason)
{
    *reason = system_error(err);
    // Removed from its folder: what it held is nowhere. A folder that is
    // away (a file in its place, a share gone) may come back with the file,
    // so its lines still count as kept.
    struct stat folder {};
    if (err == ENOENT && size_ > 0 &&
        ::stat(QFile::encodeName(QFileInfo(path_).path()).constData(), &folder) == 0 &&
        S_ISDIR(folder.st_mode))
        gone_ = true;
}

bool kept_journal::as_written(const struct stat &st, QString *reason)
{
    if (!S_ISREG(st.st_mode)) {
        gone_ = true;
        *reason = QStringLiteral("not a regular file");
        return false;
    }
    if (qint64(st.st_size) != size_) {
        // Someone else took it away or wrote into it: entry numbers appended
        // now would name other lines.
        lost_ = true;
        *reason = QStringLiteral("changed by another program");
        return false;
    }
    return true;
}

void kept_journal::check()
{
    if (!on() || lost_ || gone_)
        return;
    QString reason;
    struct stat st {};
    if (::stat(QFile::encodeName(path_).constData(), &st) != 0)
        missing(errno, &reason);
    else
        as_written(st, &reason);
}

void kept_journal::forget()
{
    entries_ = 0;
    size_ = 0;
    records_ = 0;
    lost_ = false;
    gone_ = false;
    unsaid_.clear();
    last_record_.clear();
}

bool kept_journal::append(const QByteArray &record, QString *error)
{
    if (!on())
        return false;
    if (lost_ || gone_) {
        *error = gone_ ? QStringLiteral("%1 is gone").arg(path_)
                       : QStringLiteral("%1 was changed by another program").arg(path_);
        return false;
    }
    QString reason;
    if (!makeFolderFor(path_, &reason)) {
        *error = path_ + QStringLiteral(": ") + reason;
        return false;
    }
    // Never waiting to open it (a pipe at its name) and only a regular file.
    // Made only while nothing was written to it: a file removed meanwhile
    // must not be made anew as if it still held the earlier lines.
    const int fd =
        ::open(QFile::encodeName(path_).constData(),
               O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (size_ == 0 ? O_CREAT : 0), 0644);
    if (fd < 0) {
        // Why not: nothing there, or a folder, a pipe or the like in its place.
        const int err = errno;
        struct stat there {};
        if (::stat(QFile::encodeName(path_).constData(), &there) != 0 || as_written(there, &reason))
            missing(err, &reason);
        *error = path_ + QStringLiteral(": ") + reason;
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok)
        reason = system_error(errno);
    else
        ok = as_written(st, &reason);
    const QByteArray bytes = (size_ == 0 ? kept_header() : QByteArray()) + unsaid_ + record;
    if (ok && !appendAll(fd, size_, bytes, &reason))
        ok = false;
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = system_error(errno);
    }
    if (!ok) {
        *error = path_ + QStringLiteral(": ") + reason;
        return false;
    }
    size_ += bytes.size();
    last_record_ = unsaid_ + record;
    unsaid_.clear();
    ++records_;
    return true;
}

bool kept_journal::rewrite(const std::vector<kept_line> &lines, QString *error)
{
    if (!on())
        return false;
    QString reason;
    // A folder, a pipe or the like at its name is moved aside, not written
    // over nor left in the way.
    struct stat st {};
    if (::stat(QFile::encodeName(path_).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        QString aside;
        if (!put_aside(path_, &aside)) {
            *error = QStringLiteral("%1 is not a file and could not be moved aside: %2")
                         .arg(path_, system_error(errno));
            return false;
        }
        qWarning().noquote() << path_ << "was not a file of waiting results; it was moved to" << aside;
    }
    if (lines.empty()) {
        if (!QFile::remove(path_) && QFile::exists(path_)) {
            *error = QStringLiteral("Unable to remove %1").arg(path_);
            return false;
        }
        size_ = 0;
    } else {
        const QByteArray text = kept_text(lines);
        if (!writeWholeFile(path_, text, &reason)) {
            *error = path_ + QStringLiteral(": ") + reason;
            return false;
        }
        size_ = text.size();
    }
    entries_ = qsizetype(lines.size());
    records_ = 0;
    lost_ = false;
    gone_ = false;
    unsaid_.clear();
    last_record_.clear();
    return true;
}

} // namespace daily_result_log
