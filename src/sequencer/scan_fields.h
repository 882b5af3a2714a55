#pragma once
// Cutting a scanned text into QR fields by the user's layout, and the two
// small languages of that layout: the delimiter escapes and the filter masks.
#include "sequencer/qr_config.h"

#include <QString>

#include <array>
#include <initializer_list>

// The fields of one parsed scan, indexed 1..20 like the layout (element 0 is
// unused). raw holds the cut fields, barcode the masked ones of the fields in
// use; entries above the field count stay empty.
struct ParsedScan {
    std::array<QString, qr_config_t::max_fields + 1> raw;
    std::array<QString, qr_config_t::max_fields + 1> barcode;
    int fields = 1; // the field count in use, always 1..20
};

// The layout's field count brought into 1..20 (a settings file may hold any
// number).
int fields_in_use(const qr_config_t &cfg);

// Decodes the delimiter setting: "\\" a backslash, "\xHH" a hexadecimal and
// "\DDD" a decimal character code; any other character replaces what was
// decoded so far, so the result is one plain character or a run of escapes
// behind at most one. A backslash that starts none of the escapes counts as
// a plain character. Codes are Windows-1252 bytes; one above 255 adds nothing.
QString parse_delimiter(const QString &setting);

// Applies one filter mask to one field: "?" copies, "." skips, the first "*"
// stands for as many "?" as the field needs, "{text}" inserts text, any other
// character replaces the field's character at that place.
QString mask_barcode(const QString &field, const QString &mask);

// Splits a scan by the layout and masks the fields in use. CR and LF are
// taken out first; nothing is trimmed.
ParsedScan parse_barcode(const QString &scan, const qr_config_t &cfg);

// The masked fields whose function code is one of funcs, joined in field
// order without a separator.
QString join_fields(const ParsedScan &parsed, const qr_config_t &cfg, std::initializer_list<int> funcs);
