// A language file: its lines applied to the message table, the step group
// captions and windows that have every component the file names.
#include "app/language_file.h"
#include "app/messages.h"
#include "fuzz_link.h"

namespace {

// A target where every window exists and every caption, combo and check list is reported Applied.
struct AnyWindow : LanguageTarget {
    bool hasWindow(const QString &) override { return true; }
    Outcome setWindowCaption(const QString &, const QString &) override { return Applied; }
    Outcome setCaption(const QString &, const QString &, const QString &) override { return Applied; }
    Outcome setRadioGroup(const QString &, const QString &, const QString &,
                          const QStringList &items) override
    {
        // A radio group with more than eight items is reported Missing, so the lines also meet
        // that outcome; up to eight is Applied.
        return items.size() > 8 ? Missing : Applied;
    }
    Outcome setComboItems(const QString &, const QString &, const QStringList &) override { return Applied; }
    Outcome setCheckListItems(const QString &, const QString &, const QStringList &) override
    {
        return Applied;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = languageFileLines(fuzz_bytes(data, size));
    // Static, so the message table and step group captions keep what earlier inputs applied.
    static MessageTable messages;
    static GbHeaders headers;
    AnyWindow windows;
    QString failed;
    // The same lines are applied once for unit type 0 and once for unit type 1; what failed is
    // gathered but not checked.
    for (int unit_type : {0, 1})
        applyLanguageLines(lines, unit_type, messages, headers, windows, &failed);
    for (const QString &line : lines)
        languageLineKey(line);
    return 0;
}
