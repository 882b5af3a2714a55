#pragma once
// The names of this program's temporary files: a file written whole (or a
// curve, or a workbook) first goes under a hidden name beside its place,
// which tells the writer and its process, and takes its real name once it is
// complete. A program killed meanwhile leaves such a file; the next start
// removes those it finds in the folders it writes, and no other file.
#include <QString>
#include <QStringList>

// folder/.<name>.<writer>-<pid>-<random>.spindora-tmp for the file final;
// writer is a short lower-case word ("whole", "curve", "workbook").
QString tempNameFor(const QString &final, const QString &writer);

// Whether name (a file name without its folder) is one that tempNameFor
// gives; *pid is then the process that wrote it.
bool isTempName(const QString &name, qint64 *pid = nullptr);

// Removes the temporary files of this program in each folder (not in the
// folders below it) whose writer has ended, or that are older than an hour
// (the process number may be another program's by now). Only regular files
// with such names go; the names removed are returned.
QStringList removeLeftoverTempFiles(const QStringList &folders);
