#pragma once
// Where the speed and power curves stand against the torque curve. Speed and
// power may begin later than torque (their first value needs a few samples),
// so point i of the torque/time curve is not point i of the speed curve. The
// curve file, the cursor and the curve export all line them up this way.
#include "results/curve_sets.h"

struct SpeedPowerAlign {
    // Torque/time point at which the power curve begins.
    int offset = 0;
    // Speed points in front of the first power point: a speed estimated from
    // the angle is drawn back to the rundown start.
    int lead = 0;
    int speed_count = 0, power_count = 0;

    // Index into the speed / power curve for torque point i, or -1 when the
    // curve has no value there.
    int speedIndex(int i) const;
    int powerIndex(int i) const;
};

// torqueTime, speed and power of one set (Series2, Series5, Series9 for the
// actual curve; Series4, Series6, Series10 for the reference). The offset is
// 0 while the speed curve is empty, else the first torque/time point whose
// time equals the first power time (the first speed time without power).
SpeedPowerAlign speed_power_align(const CurveSeries &torqueTime, const CurveSeries &speed,
                                  const CurveSeries &power);
