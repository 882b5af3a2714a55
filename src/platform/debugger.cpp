#include "platform/debugger.h"

#include <QFile>

bool underDebugger()
{
    // A tracing debugger shows as a non-zero TracerPid.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed() != "0";
    return false;
}
