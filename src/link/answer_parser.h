#pragma once
// Dispatches one answer frame (STX .. ETX) and parses the link's own answers.
#include "link/link_state.h"

#include <QDateTime>

void parse_stx_dataset(LinkState &s, const QByteArray &frame);

// Parts of the version answer, from a version text such as "V2.03.00".
struct FirmwareVersion {
    int main = 0, sub = 0, sub_sub = 0;
    // main x 10000 + sub x 100 + sub-sub. The parts are whatever the
    // controller sent, so the sum is taken wide and held to the int range: a
    // number too large still compares as newer than every known version.
    int decimal() const;
};
FirmwareVersion parse_firmware_version(const QByteArray &text);

// Controller time from twelve digits yymmddhhnnss; invalid when impossible.
QDateTime controller_time(const QByteArray &digits);

// The zero date-time of the controller clock figures (an invalid time).
QDateTime zero_time();
