#include "link/daily_result_log.h"

#include "common/make_folder.h"

#include <QFile>
#include <QFileInfo>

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
    QString base = folder;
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

backlog::outcome backlog::write_in_order()
{
    // Oldest first; the first line that fails stops the round, since every
    // later line must come after it.
    outcome out;
    while (!lines_.empty()) {
        const waiting_line &next = lines_.front();
        const append_result r = append_line(next.path, next.line);
        if (!r.ok) {
            out.error = r.error;
            break;
        }
        out.last_path = next.path;
        ++out.caught_up;
        lines_.pop_front();
    }
    return out;
}

} // namespace daily_result_log
