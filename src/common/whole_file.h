#pragma once
// Files written whole: a reader never sees half a file, and a failed write
// leaves the old file as it was.
#include <QByteArray>
#include <QString>

// Writes data to path through a temporary file and a rename, making the
// file's folder first when it is missing. False when it failed, with the
// reason in *error.
bool writeWholeFile(const QString &path, const QByteArray &data, QString *error = nullptr);
