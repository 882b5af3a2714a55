/*
 * The cursor window's values are read from the followed torque curve (series 2 or 4 over time, 1
 * or 3 over angle), with speed from series 5 or 6 and power from series 9 or 10. get_values clamps
 * the index, then reads speed and power at the sample aligned to the torque point, switchCurve
 * moves the cursor to the same X on the other curve, and cursor_labels turns the values into
 * texts.
 */
#include "results/cursor_logic.h"

#include "common/number_format.h"
#include "link/units.h"
#include "results/speed_power_align.h"

#include <algorithm>

namespace {

double xAt(const CurveSeries &s, int i)
{
    // An index outside the series reads 0, so a missing speed or power sample shows as 0.
    return i >= 0 && i < s.count() ? s.xs[i] : 0.0;
}

double yAt(const CurveSeries &s, int i)
{
    return i >= 0 && i < s.count() ? s.ys[i] : 0.0;
}

} // namespace

int CursorModel::pointCount() const
{
    return torqueTime(stored).count();
}

bool CursorModel::get_values()
{
    const int n = pointCount();
    if (n == 0)
        return false;
    v.index = std::clamp(v.index, 0, n - 1);
    const int i = v.index;
    const CurveSeries &time = torqueTime(stored);
    const CurveSeries &speed = sets.series(stored ? 6 : 5);
    const CurveSeries &power = sets.series(stored ? 10 : 9);
    // The time axis is used while the actual time curve is active, or the stored one while it is
    // followed.
    v.xtime = sets.series(2).active || (stored && sets.series(4).active);
    v.x_time = xAt(time, i);
    v.x_angle = xAt(torqueAngle(stored), i);
    v.y = yAt(time, i);
    const SpeedPowerAlign align = speed_power_align(time, speed, power);
    // A negative aligned index means no speed sample for this point, and yAt then gives 0.
    v.speed = yAt(speed, align.speedIndex(i));
    v.power = yAt(power, align.powerIndex(i));
    v.x = v.xtime ? v.x_time : v.x_angle;
    return true;
}

void CursorModel::stepBack()
{
    // max(0, ...) keeps clamp's upper bound at or above its lower bound when the curve is empty.
    v.index = std::clamp(v.index - 1, 0, std::max(0, pointCount() - 1));
}

void CursorModel::stepForward()
{
    v.index = std::clamp(v.index + 1, 0, std::max(0, pointCount() - 1));
}

bool CursorModel::switchCurve(bool checked)
{
    const bool before = !checked;
    const int remembered = v.index;
    if (sets.series(2).isEmpty() && sets.series(4).isEmpty())
        return false;
    // Only a curve with points can be followed.
    if (checked && sets.series(4).isEmpty())
        checked = false;
    else if (!checked && sets.series(2).isEmpty())
        checked = true;
    stored = checked;
    v.index = 0;
    // The choice was turned back to its old state, so the cursor keeps its point.
    if (checked == before) {
        v.index = remembered;
        return true;
    }
    // Same X on the other curve: time in the time view, angle otherwise.
    const bool timeView = torqueTime(before).active;
    const CurveSeries &left = timeView ? torqueTime(before) : torqueAngle(before);
    const CurveSeries &target = timeView ? torqueTime(checked) : torqueAngle(checked);
    if (left.isEmpty())
        return true;
    // Example: remembered 1 on left X {0, 0.5, 1.0} gives x 0.5; on target X {0, 0.4, 0.8} the
    // index becomes 1.
    v.index = cursor_map_index(target, left.xs[std::clamp(remembered, 0, left.count() - 1)]);
    return true;
}

bool CursorModel::clickSeries(int n, int index)
{
    const bool taken = stored ? (n == 3 || n == 4) : (n == 1 || n == 2);
    if (taken)
        v.index = index;
    return taken;
}

int cursor_map_index(const CurveSeries &target, double x)
{
    int i = target.count() - 1;
    while (i >= 0 && target.xs[i] > x)
        --i;
    // An empty target leaves i at -1, which becomes 0.
    return std::max(i, 0);
}

CursorLabels cursor_labels(const CursorValues &v, bool stored, UnitState &units)
{
    CursorLabels l;
    const QString torque =
        stored ? units.get_torque_string_value_loaded(v.y) : units.get_torque_string_value(v.y);
    l.y = torque + u' ' + units.unit_string;
    l.time = floatToStr(v.x_time) + QStringLiteral(" s");
    l.angle = floatToStr(v.x_angle) + QStringLiteral(" \u00B0");
    l.speed = formatFixed(v.speed, 5, 2) + QStringLiteral(" rpm");
    l.power = formatFixed(v.power, 5, 2) + QStringLiteral(" W");
    return l;
}
