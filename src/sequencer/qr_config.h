#pragma once
// Layout of the QR fields of a scan, kept in the settings file section "QR".
// The per-field arrays are indexed 1..20 like the field numbers; element 0
// is unused.
#include <QString>

#include <array>

struct qr_config_t {
    static constexpr int max_fields = 20;
    int typ = 0;       // 0 fixed field lengths, else delimited
    QString delimiter; // as typed, with escapes
    int fields = 0;    // fields in use, 1..20
    std::array<int, max_fields + 1> length{};
    std::array<QString, max_fields + 1> mask;
    std::array<int, max_fields + 1> func{};
};
