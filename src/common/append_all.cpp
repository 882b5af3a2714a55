/*
 * Calls write until every byte is in, since one call may take only part and a signal may interrupt
 * it; on a real error the file is cut back to start and errno is reported.
 */
#include "common/append_all.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

bool appendAll(int fd, qint64 start, const QByteArray &bytes, QString *error, int *err_out)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            if (err_out)
                *err_out = err;
            // Best effort; the error below is what the caller sees either way.
            [[maybe_unused]] const int cut = start >= 0 && left < bytes.size() ? ::ftruncate(fd, start) : 0;
            if (error)
                *error = QString::fromLocal8Bit(std::strerror(err));
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}
