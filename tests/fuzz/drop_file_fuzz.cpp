// The drop files another program leaves in the documents folder: the same
// bytes as scan file, digital-input file and parameter file, exchanged once.
#include "fuzz_link.h"
#include "link/drop_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QByteArray bytes = fuzz_bytes(data, size);
    for (const char *name : {"sp_scan.str", "sp_din_trig.str", "sp_param.spa"}) {
        QFile f(QDir(dir.path()).filePath(QLatin1String(name)));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    DropFileIo io;
    io.digital_out = size > 0 ? data[0] : 0;
    QString scanned;
    exchange_drop_files(dir.path(), io, [&scanned](const QString &line) { scanned = line; });
    dropFileNumber(QString::fromLatin1(bytes));
    return 0;
}
