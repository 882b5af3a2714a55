/*
 * Builds a result_formats with a fixed torque formatter, fixed unit lookups and an English message
 * table, so result tests can compare against known strings.
 */
#pragma once
// The English message texts and a 20 N·m sensor shown in Nm, as the result
// tests format with them.
#include "common/number_format.h"
#include "link/result_formats.h"

#include <QHash>

inline result_formats test_result_formats()
{
    // Static, so the message lambda can use it without a capture; it is built once, on the first
    // call.
    static const QHash<int, QString> texts = {
        {101, "User parameter structure fault! Loading default values!"},
        {200, "Calibration parameter error!"},
        {201, "Sensor offset error!"},
        {202, "Rotor data communication error!"},
        {232, "Spindle communication error!"},
        {600, "Running"},
        {601, "OK"},
        {602, "Break"},
        {610, "Total Time exceeded"},
        {611, "Min. Total Time not reached"},
        {620, "Angle too High in Step"},
        {623, "Torque too Low in Step"},
        {629, "Turnback Angle exceeded"},
        {680, "Motor blocked in Step"},
    };
    result_formats f;
    f.torque = [](double v) { return formatFixed(v, 6, 3); };
    f.unit_string = QStringLiteral("Nm");
    f.torque_unit = [](int i) {
        // Index 3 picks the whole unit with factor 1; every other index picks the milli unit with
        // factor 1000.
        return i == 3 ? unit_entry{QStringLiteral("Nm"), 1} : unit_entry{QStringLiteral("mNm"), 1000};
    };
    f.force_unit = [](int i) {
        return i == 3 ? unit_entry{QStringLiteral("N"), 1} : unit_entry{QStringLiteral("mN"), 1000};
    };
    // Codes missing from the table give QHash::value's default, an empty QString.
    f.message = [](int i) { return texts.value(i); };
    return f;
}
