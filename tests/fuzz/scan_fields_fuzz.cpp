// A scanned code split into its QR fields. The input's first line sets the
// layout (kind, field count, delimiter, lengths, masks); the rest is the scan.
#include "fuzz_link.h"
#include "sequencer/scan_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(fuzz_bytes(data, size));
    const qsizetype eol = text.indexOf(u'\n');
    const QStringList layout = text.left(eol < 0 ? 0 : eol).split(u'|');
    qr_config_t cfg;
    cfg.typ = layout.value(0).toInt();
    cfg.fields = layout.value(1).toInt();
    cfg.delimiter = layout.value(2);
    for (int i = 1; i <= qr_config_t::max_fields; ++i) {
        cfg.length[size_t(i)] = layout.value(2 + i).toInt();
        cfg.mask[size_t(i)] = layout.value(22 + i, QStringLiteral("*"));
        cfg.func[size_t(i)] = i;
    }
    const ParsedScan parsed = parse_barcode(text.mid(eol + 1), cfg);
    join_fields(parsed, cfg, {1, 2, 3});
    fields_in_use(cfg);
    return 0;
}
