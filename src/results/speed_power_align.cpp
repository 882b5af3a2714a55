/*
 * Finds where the speed and power curves start against the torque/time curve, then maps a torque
 * point to a speed or power index, or -1 where that curve has no point.
 */
#include "results/speed_power_align.h"

#include <algorithm>

SpeedPowerAlign speed_power_align(const CurveSeries &torqueTime, const CurveSeries &speed,
                                  const CurveSeries &power)
{
    SpeedPowerAlign a;
    a.speed_count = speed.count();
    a.power_count = power.count();
    if (speed.isEmpty())
        return a;
    // When no torque time equals this value exactly, offset stays 0.
    const double first = power.isEmpty() ? speed.xs[0] : power.xs[0];
    for (int i = 0; i < torqueTime.count(); ++i) {
        if (torqueTime.xs[i] == first) {
            a.offset = i;
            break;
        }
    }
    // Example: offset 3 with 10 speed and 8 power points gives lead 2, so torque point 3 maps to
    // speed 2 and power 0, and point 11 maps to neither.
    a.lead = std::max(0, speed.count() - power.count());
    return a;
}

int SpeedPowerAlign::speedIndex(int i) const
{
    const int k = i - offset;
    if (speed_count == 0 || k < 0 || k + lead >= speed_count)
        return -1;
    return k + lead;
}

int SpeedPowerAlign::powerIndex(int i) const
{
    const int k = i - offset;
    if (speed_count == 0 || k < 0 || k >= power_count)
        return -1;
    return k;
}
