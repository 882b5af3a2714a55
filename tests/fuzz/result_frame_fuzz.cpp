// One result frame: its record, the result-table row and the daily-log line.
// Whatever the frame holds, the line is 39 fields and one line.
#include "fuzz_link.h"

#include <QDateTime>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzLink f;
    const QByteArray frame = fuzz_bytes(data, size);
    f.parse_result_dataset(frame);
    if (f.table.result_count() > 1000)
        f.table.clear_results();

    const result_record rec = parse_result_record(frame);
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    const result_header hdr{rec.serial, rec.serial, QString(), rec.serial};
    const QByteArray line = make_daily_log_line(rec, when, hdr, fuzz_formats(f.params.units));
    FUZZ_CHECK(line.count(';') == 39);
    FUZZ_CHECK(line.count('\n') == 1 && line.count('\r') == 1 && line.endsWith("\r\n"));
    return 0;
}
