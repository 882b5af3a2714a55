#pragma once
// Windows-1252, byte for byte as a Western Windows system reads and writes
// its 8-bit texts: wire texts, ini files, logs and every file format we keep.
#include <QByteArray>
#include <QString>

QString fromWin1252(const QByteArray &bytes);
QString fromWin1252(const char *data, qsizetype size);
// Characters that Windows-1252 cannot hold become '?'.
QByteArray toWin1252(const QString &text);

// A text file's contents: UTF-8 or UTF-16 (either order) after its byte order
// mark, else Windows-1252.
QString decodeTextFile(const QByteArray &bytes);
