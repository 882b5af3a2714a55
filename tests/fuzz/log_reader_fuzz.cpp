// A daily result log as the converter reads it: from a file, every row and
// every column asked for, in order, then the first row again (which reads
// the file anew from its start).
#include "converter/log_reader.h"
#include "fuzz_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString name = fuzz_file(QStringLiteral("log.txt"), data, size);
    if (name.isEmpty())
        return 0;
    logconv::LogRows rows;
    if (!rows.open(name))
        return 0;
    const int columns = int(rows.columnNames().size());
    for (int r = 0; r < rows.rowCount(); ++r)
        for (int c = 0; c < columns; ++c)
            rows.value(r, c);
    if (rows.rowCount() > 0)
        rows.value(0, 0);
    return 0;
}
