#pragma once
// What the status and result parsers need from the rest of the program to
// turn numbers into texts: the torque formats and unit names of the chosen
// unit, the unit tables and the message table. The main window fills it from
// its own state before each frame; tests fill it directly.
#include <QString>

#include <functional>

using message_lookup = std::function<QString(int index)>;

struct unit_entry {
    QString name;
    double factor = 1;
};

struct result_formats {
    // Torque in newton-metres (newtons) to text in the chosen unit, no unit name.
    std::function<QString(double)> torque;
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
