// The kept file of waiting daily-log lines as a start reads it (cut short,
// edited by hand, or not ours at all): read, written anew in this version's
// form and read again, it says the same.
#include "fuzz_link.h"
#include "link/kept_log_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString name = fuzz_file(QStringLiteral("kept.txt"), data, size);
    if (name.isEmpty())
        return 0;
    const auto read = daily_result_log::read_kept_lines(name);
    const QByteArray text = daily_result_log::kept_text(read.lines);
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return 0;
    f.close();
    const auto again = daily_result_log::read_kept_lines(name);
    FUZZ_CHECK(again.error.isEmpty());
    FUZZ_CHECK(daily_result_log::kept_text(again.lines) == text);
    // What a start copies or moves aside is not kept between runs.
    const QDir dir = QFileInfo(name).dir();
    for (const QString &aside : dir.entryList({QStringLiteral("kept.txt.unreadable*")}, QDir::Files))
        QFile::remove(dir.filePath(aside));
    return 0;
}
