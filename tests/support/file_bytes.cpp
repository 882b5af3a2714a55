/*
 * Reads a file's whole contents; an unopenable file gives empty bytes.
 */
#include "file_bytes.h"

#include <QFile>

QByteArray readFileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
