#include "common/new_file.h"

#include "common/temp_names.h"
#include "common/whole_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far more than one second's rundowns: a folder that has them all taken is
// not one to go on counting in.
constexpr int kMostNumbers = 10000;

enum class Claim { done, taken, failed };

// Gives the written file its name, unless a file has that name already;
// the system's reason in *err when it failed.
Claim claimName(const QByteArray &written, const QByteArray &name, int *err)
{
    // A second link to the written file fails when the name exists, so no
    // moment comes in which another file could be replaced.
    if (::link(written.constData(), name.constData()) == 0) {
        ::unlink(written.constData());
        return Claim::done;
    }
    *err = errno;
    if (*err == EEXIST)
        return Claim::taken;
    // Media without links (FAT, some network shares): a look, then the rename.
    if (*err == EPERM || *err == EOPNOTSUPP || *err == ENOSYS) {
        struct stat st {};
        if (::lstat(name.constData(), &st) == 0)
            return Claim::taken;
        if (errno == ENOENT && ::rename(written.constData(), name.constData()) == 0)
            return Claim::done;
        *err = errno;
    }
    return Claim::failed;
}

} // namespace

QString numberedFileName(const QString &path, int number)
{
    const QString suffix = QFileInfo(path).suffix();
    const QString stem = suffix.isEmpty() ? path : path.chopped(suffix.size() + 1);
    return stem + u'_' + QString::number(number) + (suffix.isEmpty() ? QString() : u'.' + suffix);
}

QString writeNewFile(const QString &path, const QByteArray &data, QString *error)
{
    // The whole file first goes under a hidden name of this process beside
    // its place (a half-written file never carries the real name), then
    // takes the first free name.
    const QString written = tempNameFor(path, QStringLiteral("new"));
    if (!writeWholeFile(written, data, error))
        return {};
    const QByteArray from = QFile::encodeName(written);
    for (int number = 1; number <= kMostNumbers; ++number) {
        const QString name = number == 1 ? path : numberedFileName(path, number);
        int err = 0;
        switch (claimName(from, QFile::encodeName(name), &err)) {
        case Claim::done:
            // The new name is on the medium too, as writeWholeFile's would be.
            return syncFolderOf(name, error) ? name : QString();
        case Claim::taken:
            continue;
        case Claim::failed:
            if (error)
                *error = QString::fromLocal8Bit(std::strerror(err));
            QFile::remove(written);
            return {};
        }
    }
    if (error)
        *error = QStringLiteral("no free name beside %1").arg(path);
    QFile::remove(written);
    return {};
}
