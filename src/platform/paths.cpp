/*
 * Finds the program's own folders and files and the user's folders on Linux through Qt. Folder
 * settings pass through folderInUse, which turns an empty one into the documents folder; inFolder
 * joins a name to a folder, and findCaseInsensitive uses both to walk a relative path entry by
 * entry without regard to case.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace paths {

QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without a Qt application object the path comes from the /proc link to the running
    // executable.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

QString programBaseName()
{
    QString name = QCoreApplication::instance()
                       ? QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                       : QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
    // Only a real extension goes; "spindora_QX" has none.
    const qsizetype dot = name.lastIndexOf(u'.');
    // Example: "tool.bin" becomes "tool"; a name whose part after the last dot is over four
    // characters, has '_' in it, or that starts with its only dot keeps that part.
    if (dot > 0 && name.size() - dot <= 5 && !name.mid(dot + 1).contains(u'_'))
        name.truncate(dot);
    return name;
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString userAppDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString globalAppDataFolder()
{
    const QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    const QStringList list = dirs.split(u':', Qt::SkipEmptyParts);
    // An unset or empty variable gives the XDG default.
    if (list.isEmpty())
        return QStringLiteral("/etc/xdg");
    QString last = list.last();
    // Closing slashes go, but a lone "/" stays.
    while (last.size() > 1 && last.endsWith(u'/'))
        last.chop(1);
    return last;
}

QString folderInUse(const QString &folder)
{
    return folder.trimmed().isEmpty() ? documentsFolder() : folder;
}

QString inFolder(const QString &folder, const QString &name)
{
    QString base = folderInUse(folder);
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + u'/' + name;
}

QString findCaseInsensitive(const QString &folder, const QString &relativePath)
{
    QString rel = relativePath;
    rel.replace(u'\\', u'/');
    const QStringList parts = rel.split(u'/', Qt::SkipEmptyParts);
    const QString base = folderInUse(folder);
    QString current = base;
    for (const QString &part : parts) {
        const QString exact = inFolder(current, part);
        // An exact match is tried first, so a path already right in case costs no folder listing.
        if (QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        QString found;
        const QStringList entries =
            QDir(current).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QString &entry : entries)
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                found = entry;
                break;
            }
        if (found.isEmpty())
            return inFolder(base, parts.join(u'/'));
        current = inFolder(current, found);
    }
    return current;
}

QString findInProgramFolder(const QString &relativePath)
{
    return findCaseInsensitive(programFolder(), relativePath);
}

} // namespace paths
