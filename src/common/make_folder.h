#pragma once
// The folders the program writes into (the documents folder, the folders of
// the path settings, the settings folder) are made, with their parents, when
// they are missing: a fresh account need not have a documents folder, and a
// USB stick or share may come back empty. Every writer goes through here, so
// only a folder that cannot be made is an error.
#include <QString>

// Makes folder and its missing parents. False, with the reason in *error
// (naming the folder), when it cannot be made or is no folder.
bool makeFolder(const QString &folder, QString *error = nullptr);

// Makes the folder that the file at path goes into.
bool makeFolderFor(const QString &path, QString *error = nullptr);
