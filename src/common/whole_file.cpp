#include "common/whole_file.h"

#include "common/make_folder.h"
#include "common/temp_names.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Why not QSaveFile: its write() buffers up to 16 KiB, and commit() does
// not see the failure of its own last flush, so on a full disk it renamed an
// empty or cut file over the old one and reported success. Here every
// write() is checked, and the file is synced before the rename and its
// folder after it, so success means the new content is on the medium.

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

bool fail(QString *error, int err)
{
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(err));
    return false;
}

// The name to replace: a link to an existing regular file is followed, as
// a user who linked the file elsewhere expects; a link to anything else (or
// to nothing) is replaced itself, so no write ever lands on a device.
QString finalName(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isFile() && !info.isSymLink() ? info.filePath() : path;
}

// A new file beside final, readable as the old one was (or as the user's
// file mask makes new files).
int createTemp(const QString &final, QString *temp, int *err)
{
    struct stat old {};
    const bool replacing = ::stat(native(final).constData(), &old) == 0 && S_ISREG(old.st_mode);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temp = tempNameFor(final, QStringLiteral("whole"));
        const int fd = ::open(native(*temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (replacing)
                ::fchmod(fd, old.st_mode & 07777);
            return fd;
        }
        if (errno != EEXIST) {
            *err = errno;
            return -1;
        }
    }
    *err = EEXIST;
    return -1;
}

bool writeAll(int fd, const QByteArray &data, int *err)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(std::min<qsizetype>(left, qsizetype(1) << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *err = n < 0 ? errno : ENOSPC;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

bool syncFile(int fd, int *err)
{
    if (::fsync(fd) == 0)
        return true;
    *err = errno;
    return false;
}

// Closing reports what a network file system could not write back.
bool closeFile(int fd, int *err)
{
    if (::close(fd) == 0 || errno == EINTR) // EINTR: closed all the same
        return true;
    *err = errno;
    return false;
}

bool moveIntoPlace(const QString &temp, const QString &final, WholeFileSync sync, QString *error)
{
    if (::rename(native(temp).constData(), native(final).constData()) != 0) {
        const int err = errno;
        ::unlink(native(temp).constData());
        return fail(error, err);
    }
    if (sync == WholeFileSync::durable)
        return syncFolderOf(final, error);
    return true;
}

} // namespace

bool writeWholeFile(const QString &path, const QByteArray &data, QString *error, WholeFileSync sync)
{
    if (!makeFolderFor(path, error))
        return false;
    const QString final = finalName(path);
    // A file its owner made read-only is not replaced behind their back.
    if (::access(native(final).constData(), F_OK) == 0 && ::access(native(final).constData(), W_OK) != 0)
        return fail(error, errno);
    QString temp;
    int err = 0;
    const int fd = createTemp(final, &temp, &err);
    if (fd < 0)
        return fail(error, err);
    bool written = writeAll(fd, data, &err) && (sync != WholeFileSync::durable || syncFile(fd, &err));
    int closeErr = 0;
    if (!closeFile(fd, &closeErr) && written) {
        written = false;
        err = closeErr;
    }
    if (!written) {
        ::unlink(native(temp).constData());
        return fail(error, err);
    }
    return moveIntoPlace(temp, final, sync, error);
}

bool syncFolderOf(const QString &path, QString *error)
{
    const int fd =
        ::open(native(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return fail(error, errno);
    // A file system that cannot sync a folder (EINVAL) keeps its entries by
    // other means.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int err = errno;
    ::close(fd);
    return synced || fail(error, err);
}

bool replaceWithWholeFile(const QString &temp, const QString &path, QString *error)
{
    // Syncing needs no write access: any descriptor of the file will do.
    const int fd = ::open(native(temp).constData(), O_RDONLY | O_CLOEXEC);
    int err = fd < 0 ? errno : 0;
    if (fd >= 0) {
        syncFile(fd, &err);
        ::close(fd);
    }
    if (err != 0) {
        ::unlink(native(temp).constData());
        return fail(error, err);
    }
    return moveIntoPlace(temp, path, WholeFileSync::durable, error);
}

bool readWholeFile(const QString &path, QByteArray *data, QString *error)
{
    data->clear();
    struct stat st {};
    if (::stat(native(path).constData(), &st) != 0)
        return fail(error, errno);
    if (!S_ISREG(st.st_mode)) {
        if (error)
            *error = QStringLiteral("not a file");
        return false;
    }
    // Not blocking and no controlling terminal, should the name have been
    // swapped for something else since the look above; checked again once
    // open.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(error, errno);
    int err = 0;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        err = EINVAL;
    QByteArray bytes;
    bytes.reserve(qsizetype(std::clamp<off_t>(st.st_size, 0, off_t(1) << 24)));
    char chunk[65536];
    while (err == 0) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0)
            bytes.append(chunk, n);
        else if (n == 0)
            break;
        else if (errno != EINTR)
            err = errno;
    }
    ::close(fd);
    if (err != 0)
        return fail(error, err);
    *data = std::move(bytes);
    return true;
}
