#include "link/daily_result_log.h"

#include "common/make_folder.h"
#include "link/kept_log_lines.h"
#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace daily_result_log {

QString safe_serial(const QString &serial)
{
    QString out = serial.trimmed();
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'_';
    }
    // "." and ".." alone are no file names either.
    if (out == u"." || out == u"..")
        out.fill(u'_');
    return out;
}

QString file_path(const QString &folder, const QString &serial, const QDate &day)
{
    QString base = paths::folderInUse(folder);
    while (base.size() > 1 && (base.endsWith(u'/') || base.endsWith(u'\\')))
        base.chop(1);
    return base + u'/' + safe_serial(serial) + u'_' +
           QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day()) + QStringLiteral(".txt");
}

append_result append_line(const QString &path, const QByteArray &line)
{
    // The result folder is made when missing (a fresh account, a stick or
    // share that came back empty); one that cannot be made is the error.
    QString reason;
    if (!makeFolderFor(path, &reason))
        return {false, reason};
    // O_APPEND: every line lands at the end even if someone else writes too;
    // the file is never truncated beyond what this call added.
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return {false, QString::fromLocal8Bit(std::strerror(errno))};
    // Where this line begins: a write that stops half-way (the disk filled
    // up) is cut back to here, so the line can be written whole later.
    struct stat before {};
    const bool sized = ::fstat(fd, &before) == 0;
    const char *data = line.constData();
    qsizetype left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            // Best effort; the error below is what the user sees either way.
            [[maybe_unused]] const int cut =
                sized && left < line.size() ? ::ftruncate(fd, before.st_size) : 0;
            ::close(fd);
            return {false, QString::fromLocal8Bit(std::strerror(err))};
        }
        data += n;
        left -= n;
    }
    if (::close(fd) != 0)
        return {false, QString::fromLocal8Bit(std::strerror(errno))};
    return {true, {}};
}

backlog::outcome backlog::append(const QString &path, const QByteArray &line)
{
    // The new line goes behind the ones that wait, so the log keeps the
    // order in which the results came.
    lines_.push_back({path, line});
    outcome out = write_in_order();
    out.written = lines_.empty();
    if (out.written)
        --out.caught_up; // the new line itself did not wait
    return out;
}

backlog::outcome backlog::retry()
{
    outcome out = write_in_order();
    out.written = lines_.empty();
    return out;
}

void backlog::restore_kept(std::vector<waiting_line> lines, const QString &kept_path, qsizetype writing)
{
    // In front of anything that waits already: they are older.
    lines_.insert(lines_.begin(), std::make_move_iterator(lines.begin()),
                  std::make_move_iterator(lines.end()));
    kept_ += qsizetype(lines.size());
    kept_path_ = kept_path;
    // A run being written went to one log; a file edited by hand may say
    // otherwise, and then nothing counts as written.
    writing_ = std::clamp<qsizetype>(writing, 0, kept_);
    for (qsizetype i = 1; i < writing_; ++i)
        if (lines_[size_t(i)].path != lines_.front().path)
            writing_ = 0;
    kept_state_ = {kept_, writing_};
}

qsizetype backlog::run_length() const
{
    // Lines for one file go out in one write, whole or not at all; a run of
    // kept lines ends where the kept ones end. A run that the kept file says
    // was being written is that run again.
    constexpr qsizetype kMaxRun = 64;
    if (kept_ > 0 && writing_ > 0)
        return writing_;
    const qsizetype limit = std::min(kept_ > 0 ? kept_ : size(), kMaxRun);
    qsizetype n = 1;
    while (n < limit && lines_[size_t(n)].path == lines_.front().path)
        ++n;
    return n;
}

bool backlog::mark_kept(qsizetype writing, QString *error)
{
    // The kept file follows what was written; unchanged, it is not rewritten.
    const std::pair<qsizetype, qsizetype> state{kept_, writing};
    if (state == kept_state_)
        return true;
    QString reason;
    if (!keep_lines(kept_path_, lines_, kept_, &reason, writing)) {
        *error = kept_path_ + QStringLiteral(": ") + reason;
        return false;
    }
    kept_state_ = state;
    return true;
}

namespace {

// Whether the file ends with these bytes.
bool ends_with(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < bytes.size() || !f.seek(f.size() - bytes.size()))
        return false;
    return f.read(bytes.size()) == bytes;
}

} // namespace

backlog::outcome backlog::write_in_order()
{
    // Oldest first; the first run that fails stops the round, since every
    // later line must come after it.
    outcome out;
    while (!lines_.empty()) {
        const qsizetype n = run_length();
        const QString path = lines_.front().path;
        QByteArray bytes;
        for (qsizetype i = 0; i < n; ++i)
            bytes += lines_[size_t(i)].line;
        const bool from_kept = kept_ > 0;
        if (from_kept) {
            // Was it written just before the program ended last time?
            const bool there_already = writing_ == n && ends_with(path, bytes);
            // The kept file says first that this run is being written, so
            // that only it can be in its log already should the program end
            // before the file follows. While the file cannot say so, nothing
            // is written: a run written then would go twice after a restart.
            if (!there_already && !mark_kept(n, &out.error)) {
                out.kept_error = out.error;
                break;
            }
            if (!there_already) {
                writing_ = n;
                const append_result r = append_line(path, bytes);
                if (!r.ok) {
                    out.error = r.error;
                    break;
                }
            }
        } else {
            const append_result r = append_line(path, bytes);
            if (!r.ok) {
                out.error = r.error;
                break;
            }
        }
        out.last_path = path;
        out.caught_up += int(n);
        lines_.erase(lines_.begin(), lines_.begin() + n);
        if (from_kept) {
            kept_ -= n;
            writing_ = 0;
            // Should this fail, the file still says the run was being
            // written, which it was; the next run waits until it follows.
            QString error;
            if (!mark_kept(0, &error))
                out.kept_error = error;
        }
    }
    return out;
}

} // namespace daily_result_log
