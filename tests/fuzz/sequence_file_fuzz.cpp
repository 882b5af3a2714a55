// A sequence file as the sequencer and the editor load it.
#include "fuzz_link.h"
#include "sequencer/seq_model.h"
#include "sequencer/sequence_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz_file(QStringLiteral("fuzz.sps"), data, size);
    if (path.isEmpty())
        return 0;
    seq_type seq;
    QString folder, error;
    load_sequence_file(path, seq, folder, &error);
    return 0;
}
