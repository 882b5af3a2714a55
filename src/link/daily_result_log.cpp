#include "link/daily_result_log.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
    // O_APPEND: every line lands at the end even if someone else writes too;
    // the file is never truncated.
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return {false, QString::fromLocal8Bit(std::strerror(errno))};
    const char *data = line.constData();
    qsizetype left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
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

} // namespace daily_result_log
