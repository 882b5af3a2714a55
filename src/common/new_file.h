#pragma once
// Files that must never replace one written before, such as the curve of
// each rundown: a name that is taken gets a number instead.
#include <QByteArray>
#include <QString>

// path with "_" + number before the extension of its file name:
// ("a/SN_12-00-00.spg", 2) gives "a/SN_12-00-00_2.spg", ("a/b", 3) "a/b_3".
QString numberedFileName(const QString &path, int number);

// Writes data whole under path or, when a file of that name is there, under
// the first numbered name that is free ("_2", "_3", ...), making the folder
// when it is missing. No file is replaced, also not one that another program
// writes under the same name at the same moment. Returns the name written;
// empty when nothing was, with the reason in *error.
QString writeNewFile(const QString &path, const QByteArray &data, QString *error = nullptr);
