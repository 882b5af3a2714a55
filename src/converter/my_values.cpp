/*
 * Gives each of the 41 slots of a row its reading kind and its template column name, both in slot
 * order. The log reader looks up a slot's kind by the same index that names its column, so the two
 * tables must stay the same length and in the same order.
 */
#include "converter/my_values.h"

namespace logconv {

const int log_field_types[kValueCount] = {0, 1, 2, 3, 3, 3, 3, 3, 3, 0, 0, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                          4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};

const QStringList &TMyValues::columnNames()
{
    static const QStringList names = [] {
        QStringList n{
            QStringLiteral("Count"),       QStringLiteral("Date"),       QStringLiteral("Time"),
            QStringLiteral("Serial"),      QStringLiteral("Toolno"),     QStringLiteral("Toolname"),
            QStringLiteral("Batch"),       QStringLiteral("Comment"),    QStringLiteral("_Program"),
            QStringLiteral("Result"),      QStringLiteral("Step"),       QStringLiteral("_Unit"),
            QStringLiteral("TotalTorque"), QStringLiteral("TotalAngle"), QStringLiteral("TotalTime")};
        // After the 15 fixed names come 24 step columns, Step1Torque, Step1Angle, Step1Time up to
        // Step8Time, and then the two target torques: 15 + 24 + 2 = 41, which is kValueCount.
        for (int step = 1; step <= 8; ++step)
            for (const char *what : {"Torque", "Angle", "Time"})
                n << QStringLiteral("Step%1%2").arg(step).arg(QLatin1String(what));
        n << QStringLiteral("MinTargetTorque") << QStringLiteral("MaxTargetTorque");
        return n;
    }();
    return names;
}

} // namespace logconv
