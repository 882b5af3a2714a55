/*
 * Uses raw POSIX reads on the daily result log to answer three questions: how much of a pending
 * run of lines already reached it, whether a new append needs a line end first, and how many lines
 * the free disk space can still take. find_run opens the file, checks that it is a regular file
 * and hands the descriptor to classify. classify compares the bytes at the run's offset with the
 * run and reads the last byte to tell whether the log ends on a line end. end_for_new_line relies
 * on end_of_log and append_line, and asks end_of_log again after appending a line end.
 */
#include "link/log_run.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace daily_result_log {

namespace {

QString system_error(int err)
{
    // The text for an errno value, converted from the local 8-bit encoding.
    return QString::fromLocal8Bit(std::strerror(err));
}

// n bytes from offset at, fewer only at the file's end; false on an error.
bool read_at(int fd, qint64 at, qsizetype n, QByteArray *out)
{
    // Sized to n up front so pread writes straight into the buffer, then trimmed to the bytes
    // actually read.
    out->resize(n);
    qsizetype got = 0;
    while (got < n) {
        // pread leaves the descriptor's offset untouched, so no seek is needed; a short read just
        // loops for the rest.
        const ssize_t r = ::pread(fd, out->data() + got, size_t(n - got), off_t(at + got));
        // A read interrupted by a signal is retried rather than reported as an error.
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return false;
        // Zero means end of file: the result is then shorter than n, and callers check its size
        // against what they need.
        if (r == 0)
            break;
        got += r;
    }
    out->resize(got);
    return true;
}

// Length of the shared prefix of a and b, bounded by the shorter one; for "ab\nc" and "ab\nx" it
// is 3.
qsizetype common_start(const QByteArray &a, const QByteArray &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// Works on an open regular file of the given size; bytes is the run, and at is its expected
// offset, or negative when that offset is unknown.
found_run classify(int fd, qint64 size, qint64 at, const QByteArray &bytes)
{
    found_run f;
    QByteArray there;
    if (size > 0) {
        // The last byte decides ends_line; an empty log keeps the default true.
        if (!read_at(fd, size - 1, 1, &there))
            return {run_found::unknown, 0, true, system_error(errno)};
        f.ends_line = there == "\n";
    }
    // From here on, a readable log that matches nothing is reported as other with present 0.
    f.kind = run_found::other;
    if (at < 0) {
        // Only its end can be told: the whole run there, or it is not.
        if (size >= bytes.size()) {
            // Compares the log's last bytes.size() bytes with the run; a log shorter than the run
            // cannot end with it.
            if (!read_at(fd, size - bytes.size(), bytes.size(), &there))
                return {run_found::unknown, 0, true, system_error(errno)};
            if (there == bytes)
                f = {run_found::whole, bytes.size(), true, {}};
        }
        return f;
    }
    if (at > size)
        return f; // cut back below the run's place: none of it is there
    // Only the bytes between at and the log's end can be compared: a 10-byte run at offset 90 in a
    // 95-byte log gives avail 5.
    const qsizetype avail = qsizetype(std::min<qint64>(bytes.size(), size - at));
    // A short read here means the file shrank after fstat; errno may then be 0, so EIO is reported
    // instead.
    if (!read_at(fd, at, avail, &there) || there.size() != avail)
        return {run_found::unknown, 0, true, system_error(errno ? errno : EIO)};
    const qsizetype same = common_start(there, bytes);
    if (same == bytes.size()) {
        f.kind = run_found::whole;
        f.present = same;
    } else if (same == avail && at + avail == size) {
        f.kind = run_found::start;
        f.present = same;
    } else {
        // Only whole lines count; a line that runs into other bytes is not
        // this run's line.
        f.present = same > 0 ? bytes.lastIndexOf('\n', same - 1) + 1 : 0;
    }
    return f;
}

} // namespace

found_run find_run(const QString &path, qint64 at, const QByteArray &bytes)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO or a device; the S_ISREG check below then
    // rejects such files.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // A missing log holds none of the run; the run counts as its start only when it was to
        // begin at offset 0.
        if (errno == ENOENT) // no log: nothing of the run is there
            return {at == 0 ? run_found::start : run_found::other, 0, true, {}};
        return {run_found::unknown, 0, true, system_error(errno)};
    }
    struct stat st {};
    found_run f;
    // The descriptor is closed on every path below, so the result is collected in f first.
    if (::fstat(fd, &st) != 0)
        f = {run_found::unknown, 0, true, system_error(errno)};
    else if (!S_ISREG(st.st_mode))
        f = {run_found::unknown, 0, true, QStringLiteral("not a regular file")};
    else
        f = classify(fd, qint64(st.st_size), at, bytes);
    ::close(fd);
    return f;
}

bool end_for_new_line(const QString &path, qint64 *at, QString *error)
{
    if (!end_of_log(path, at, error))
        return false;
    // An empty or missing log (offset 0) has no line to finish.
    if (*at == 0)
        return true;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return true; // not readable: the append tells what is wrong
    QByteArray last;
    struct stat st {};
    // Any failed check leaves cut false, and the offset from end_of_log stands.
    const bool cut = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
                     read_at(fd, qint64(st.st_size) - 1, 1, &last) && last != "\n";
    ::close(fd);
    if (!cut)
        return true;
    // The line end goes through append_line, and the end is then asked for again so that *at lies
    // after it.
    const append_result r = append_line(path, QByteArrayLiteral("\r\n"));
    if (!r.ok) {
        *error = r.error;
        return false;
    }
    return end_of_log(path, at, error);
}

// Free space for unprivileged writers on the log's directory (f_bavail blocks of f_frsize bytes),
// plus the slack in the log's last allocated block, is spent line by line in order.
qsizetype lines_with_room(const QString &path, const std::vector<qsizetype> &line_sizes)
{
    const qsizetype all = qsizetype(line_sizes.size());
    struct statvfs fs {};
    // With zero or one line there is nothing to choose, and a failed statvfs gives no room figure,
    // so every line is allowed.
    if (all <= 1 || ::statvfs(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &fs) != 0)
        return all;
    qint64 room = qint64(fs.f_bavail) * qint64(fs.f_frsize);
    // The log's last block has room of its own beyond its end.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
        room += std::max<qint64>(0, qint64(st.st_blocks) * 512 - qint64(st.st_size));
    qsizetype n = 0;
    for (const qsizetype size : line_sizes) {
        room -= size;
        // The first line that does not fit stops the count, so later, smaller lines are not
        // squeezed in after it.
        if (room < 0)
            break;
        ++n;
    }
    // At least one line is returned so that a write is tried and its failure reports why.
    return std::max<qsizetype>(n, 1);
}

} // namespace daily_result_log
