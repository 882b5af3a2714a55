#pragma once
// Where the program finds its own files and keeps the user's, on Linux.
#include <QString>

namespace paths {

// Folder of the running executable; assets/ is copied beside it.
QString programFolder();
// Executable file name without a real extension ("spindora_QX").
QString programBaseName();
// The user's documents folder (drop files, default export and log folders).
QString documentsFolder();
// Per-user application-data folder (~/.config normally).
QString userAppDataFolder();
// All-users application-data folder: the last entry of XDG_CONFIG_DIRS.
QString globalAppDataFolder();

// name in folder, with one '/' between them whatever the folder ends in:
// "/a" and "/a/" give "/a/name", "/" gives "/name". An empty name gives the
// folder with its closing '/'.
QString inFolder(const QString &folder, const QString &name);

// Finds relativePath below folder, matching each component without regard
// to case, as Windows would. Returns the real path of an existing entry, or
// folder + "/" + relativePath when nothing matches.
QString findCaseInsensitive(const QString &folder, const QString &relativePath);
// The same, below the program folder.
QString findInProgramFolder(const QString &relativePath);

} // namespace paths
