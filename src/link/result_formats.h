#pragma once
// What the status and result parsers need from the rest of the program to
// turn numbers into texts: the torque formats and unit names of the chosen
// unit, the unit tables and the message table. The main window fills it from
// its own state before each frame; tests fill it directly.
#include "common/number_format.h"

#include <QString>

#include <functional>
#include <optional>

using message_lookup = std::function<QString(int index)>;

struct unit_entry {
    QString name;
    double factor = 1;
};

// How torque texts are written: the value times the unit's factor, rounded
// to six significant digits and the given decimals.
struct torque_text_format {
    long double factor = 1;
    int digits = 3;

    QString text(double value) const { return formatFixed((long double)value * factor, 6, digits); }
    bool operator==(const torque_text_format &o) const { return factor == o.factor && digits == o.digits; }
    bool operator!=(const torque_text_format &o) const { return !(*this == o); }
};

struct result_formats {
    // Torque in newton-metres (newtons) to text in the chosen unit, no unit name.
    std::function<QString(double)> torque;
    // The same as data, when the caller has it. The status answers then write
    // their torque texts with it and keep the texts of fields that did not
    // change while it, the unit names and the second channel's unit choice
    // stay the same; so with it, ext_torque, torque_unit and force_unit must
    // depend on nothing but their arguments.
    std::optional<torque_text_format> torque_format;
    // Second-channel value to text (unit factor and decimals of the channel).
    std::function<QString(double)> ext_torque;
    QString unit_string;
    QString angle_unit_string = QStringLiteral("°");
    QString speed_unit_string = QStringLiteral("rpm");
    // Unit tables, 1-based: torque units 1..8, force units 1..6.
    std::function<unit_entry(int)> torque_unit;
    std::function<unit_entry(int)> force_unit;
    // Message table; an index outside it gives the empty text.
    message_lookup message;

    QString msg(int index) const { return message ? message(index) : QString(); }
};
