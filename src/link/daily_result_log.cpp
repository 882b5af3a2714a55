#include "link/daily_result_log.h"

#include "common/append_all.h"
#include "common/make_folder.h"
#include "platform/paths.h"

#include <QFile>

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
    // Only ever a regular file: a pipe at the log's name (a kept line edited
    // to name one) must not hold the program up, nor a device take the line.
    const QByteArray native = QFile::encodeName(path);
    const int fd =
        ::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0)
        return {false, system_error(errno)};
    // Where this line begins: a write that stops half-way (the disk filled
    // up) is cut back to here, so the line can be written whole later.
    struct stat before {};
    if (::fstat(fd, &before) != 0 || !S_ISREG(before.st_mode)) {
        ::close(fd);
        return {false, QStringLiteral("not a regular file")};
    }
    const qint64 start = qint64(before.st_size);
    int err = 0;
    if (!appendAll(fd, start, line, &reason, &err)) {
        ::close(fd);
        return {false, reason, err == ENOSPC || err == EDQUOT};
    }
    // Handed to the system, not forced to the disk: the line outlives the
    // program however it ends, but not a power cut in the next seconds.
    // Forcing it (fdatasync) costs about half a millisecond per line as a
    // rule and tens to hundreds of milliseconds when the disk is busy, which
    // would stall the 5 ms tick that carries the controller link.
    if (::close(fd) != 0) {
        const int err = errno;
        return {false, system_error(err), err == ENOSPC || err == EDQUOT};
    }
    return {true, {}};
}

bool end_of_log(const QString &path, qint64 *at, QString *error)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        *at = st.st_size;
        return true;
    }
    // Not there yet: the append makes it (and its folder when it can).
    if (errno == ENOENT) {
        *at = 0;
        return true;
    }
    *error = system_error(errno);
    return false;
}

} // namespace daily_result_log
