#pragma once
// Whether two names lead to one file. A program that writes one file from
// others must not write over its own input: the names alone do not tell,
// since "./log.txt", a symbolic link or a hard link all lead to the same
// bytes.
#include <QString>

// True when both name existing files and they are one file: the same
// canonical path (symbolic links and "." or ".." resolved) or the same
// device and inode (a hard link). False when either does not exist.
bool sameFile(const QString &a, const QString &b);
