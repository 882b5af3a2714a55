#pragma once
// Appending to a log-like file: what is added is there whole or not at all,
// so a reader never finds part of a record at the end.
#include <QByteArray>
#include <QString>

// Writes bytes at the end of the open file fd (opened with O_APPEND), whose
// size was start before (-1: not known). A write that stops half-way (the
// disk filled up) is cut back to start, so the file never ends in part of
// them. False, with the system's reason in *error (and its number in *err),
// when not all went in.
bool appendAll(int fd, qint64 start, const QByteArray &bytes, QString *error, int *err = nullptr);
