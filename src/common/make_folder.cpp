#include "common/make_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

bool isFolder(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool fail(const QString &folder, int err, QString *error)
{
    if (error)
        *error = QStringLiteral("The folder \"%1\" cannot be created: %2")
                     .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(std::strerror(err)));
    return false;
}

} // namespace

bool makeFolder(const QString &folder, QString *error)
{
    if (folder.isEmpty())
        return true; // the current folder
    const QString clean = QDir::cleanPath(folder);
    if (isFolder(clean))
        return true;
    // The missing folders from the first one that is there down to this one,
    // made one by one, so the error names the system's reason (a parent that
    // is a file, no permission, a full or read-only medium).
    QStringList missing;
    for (QString at = clean; !QFileInfo::exists(at) && !QFileInfo(at).isSymLink();) {
        missing.prepend(at);
        const QString up = QFileInfo(at).path();
        if (up == at)
            break;
        at = up;
    }
    for (const QString &dir : missing) {
        // Another program may make it at the same moment: that is as good.
        if (::mkdir(QFile::encodeName(dir).constData(), 0777) != 0 && errno != EEXIST)
            return fail(dir, errno, error);
    }
    if (isFolder(clean))
        return true;
    return fail(clean, ENOTDIR, error);
}

bool makeFolderFor(const QString &path, QString *error)
{
    return makeFolder(QFileInfo(path).path(), error);
}
