#pragma once
// QR field layouts for tests.
#include "sequencer/qr_config.h"

// Every row: length 1, mask "*", no function.
inline qr_config_t qr_layout(int typ, const QString &delimiter, int fields)
{
    qr_config_t cfg;
    cfg.typ = typ;
    cfg.delimiter = delimiter;
    cfg.fields = fields;
    for (int i = 1; i <= qr_config_t::max_fields; ++i) {
        cfg.length[i] = 1;
        cfg.mask[i] = QStringLiteral("*");
        cfg.func[i] = 0;
    }
    return cfg;
}

// The settings' default: one field delimited by ";" that names the sequence.
inline qr_config_t default_qr_layout()
{
    qr_config_t cfg = qr_layout(1, QStringLiteral(";"), 1);
    cfg.func[1] = 1;
    return cfg;
}
