#pragma once
// Reading back what the program wrote.
#include <QByteArray>
#include <QString>

// A file's bytes; empty when it cannot be read.
QByteArray readFileBytes(const QString &path);
