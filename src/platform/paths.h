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

// The folder that a folder setting stands for: the setting itself, or the
// documents folder when it is empty or only blanks. Every folder key
// defaults to the documents folder, and a safe start leaves them all empty;
// a file name built on "" would land in the root folder. Every file name and
// every dialog's start folder built on a folder setting goes through here.
QString folderInUse(const QString &folder);

// name in folder, with one '/' between them whatever the folder ends in:
// "/a" and "/a/" give "/a/name", "/" gives "/name". An empty name gives the
// folder with its closing '/'. An empty or blank folder is the documents
// folder (folderInUse), never the root.
QString inFolder(const QString &folder, const QString &name);

// Finds relativePath below folder, matching each component without regard
// to case, as Windows would. Returns the real path of an existing entry, or
// folder + "/" + relativePath when nothing matches. An empty or blank
// folder is the documents folder, as in inFolder.
QString findCaseInsensitive(const QString &folder, const QString &relativePath);
// The same, below the program folder.
QString findInProgramFolder(const QString &relativePath);

} // namespace paths
