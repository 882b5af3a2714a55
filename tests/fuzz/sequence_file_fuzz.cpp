// A sequence file as the sequencer and the editor load it.
#include "fuzz_link.h"
#include "sequencer/seq_model.h"
#include "sequencer/sequence_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("fuzz.sps"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(fuzz_bytes(data, size));
    }
    seq_type seq;
    QString folder, error;
    load_sequence_file(path, seq, folder, &error);
    return 0;
}
