/*
 * Builds the hidden temporary names and clears the ones left behind. tempNameFor puts the writing
 * process's number into each name, and isTempName reads it back. removeLeftoverTempFiles combines
 * that number with the file's modification time to decide whether the writer could still be at
 * work.
 */
#include "common/temp_names.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSuffix = QStringLiteral(".spindora-tmp");

// A file older than this is nobody's write any more.
constexpr qint64 kStaleSecs = 3600;

bool alive(qint64 pid)
{
    // A name allows up to ten pid digits, so a number above the positive pid_t range can appear;
    // it counts as ended.
    if (pid <= 0 || pid > 0x7fffffff)
        return false;
    if (pid == ::getpid())
        return true;
    // Signal 0 only tests whether the process exists. EPERM means it exists but belongs to another
    // user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

QString tempNameFor(const QString &final, const QString &writer)
{
    const QFileInfo info(final);
    // Forty-eight random bits written in base 36 keep two writes from one process apart.
    const QString random = QString::number(QRandomGenerator::global()->generate64() & 0xffffffffffffull, 36);
    return info.path() + QStringLiteral("/.") + info.fileName() + u'.' + writer + u'-' +
           QString::number(::getpid()) + u'-' + random + kSuffix;
}

bool isTempName(const QString &name, qint64 *pid)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\..+\\.[a-z]+-([0-9]{1,10})-[0-9a-z]+\\.spindora-tmp$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch())
        return false;
    if (pid)
        *pid = m.captured(1).toLongLong();
    return true;
}

QStringList removeLeftoverTempFiles(const QStringList &folders)
{
    QStringList removed;
    QStringList seen;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const QString &folder : folders) {
        // Folders are compared by canonical path, so a folder named twice, or reached through a
        // link, is scanned only once.
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (folder.isEmpty() || canonical.isEmpty() || seen.contains(canonical))
            continue;
        seen << canonical;
        const QDir dir(canonical);
        const QStringList names =
            dir.entryList({QStringLiteral(".*") + kSuffix}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &name : names) {
            qint64 pid = 0;
            if (!isTempName(name, &pid))
                continue;
            const QString path = dir.filePath(name);
            struct stat st {};
            // Never a link, a pipe or a folder, whatever its name.
            if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            // A file is kept only while its writer lives and it changed within the last hour. If
            // either condition fails, the file is removed.
            if (alive(pid) && now - qint64(st.st_mtime) < kStaleSecs)
                continue;
            if (::unlink(QFile::encodeName(path).constData()) == 0)
                removed << path;
        }
    }
    return removed;
}
