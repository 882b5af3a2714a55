#pragma once
// Result-table rows as the result parser writes them, for the export tests.
#include "link/result_frame.h"
#include "support/result_test_formats.h"

#include <QDateTime>

// Row `number` of a rundown with result code `result`: total torque
// 10 + number / 8 N·m, total angle 90 + number, time 0.5; step k torque k.
inline result_row sample_result_row(int number, int result = 1, bool valid = true,
                                    const result_header &header = {},
                                    const QDateTime &when = QDateTime(QDate(2024, 5, 17), QTime(9, 30, 1)))
{
    result_record rec;
    rec.serial = QStringLiteral("SN0000000042");
    rec.n = 3;
    rec.result = result;
    rec.step = 2;
    rec.torque[16] = 10 + number / 8.0;
    rec.angle[16] = 90 + number;
    rec.time[16] = 0.5;
    for (int k = 0; k < 8; ++k) {
        rec.torque[size_t(k)] = k + 1;
        rec.angle[size_t(k)] = 10 * (k + 1);
        rec.time[size_t(k)] = 0.1 * (k + 1);
    }
    rec.min_target = 9;
    rec.max_target = 11;
    return make_result_row(rec, number, when, header, test_result_formats(), {}, {}, !valid);
}
