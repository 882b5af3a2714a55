/*
 * Keeps the point data of the chart's sixteen series. Each series stores parallel x and y vectors,
 * and torque series also store per-point labels and colours, with running extremes widened on
 * every append. CurveSets holds the series in a 17-slot table addressed 1..16 and pairs them into
 * the actual and reference sets through kActual and kReference. It bumps revision on each set-wide
 * change, while each series bumps generation on any change other than an append. stepLabel hands
 * out shared label strings for the usual step range.
 */
#include "results/curve_sets.h"

#include <cmath>

// The extremes are reset too, so the next finite point starts them afresh; generation moves
// because the points are replaced rather than grown.
void CurveSeries::clear()
{
    xs.clear();
    ys.clear();
    labels.clear();
    colors.clear();
    has_extremes = false;
    min_x = max_x = min_y = max_y = 0;
    ++generation;
}

void CurveSeries::reserve(int n)
{
    xs.reserve(n);
    ys.reserve(n);
}

void CurveSeries::widen(double x, double y)
{
    // Non-finite points are still stored by the appends but never move the extremes, so a NaN
    // sample cannot spoil the axis range.
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    // The first finite point sets all four extremes; e.g. (2, 5) then (1, 7) gives min_x 1, max_x
    // 2, min_y 5, max_y 7.
    if (!has_extremes) {
        min_x = max_x = x;
        min_y = max_y = y;
        has_extremes = true;
        return;
    }
    if (x < min_x)
        min_x = x;
    if (x > max_x)
        max_x = x;
    if (y < min_y)
        min_y = y;
    if (y > max_y)
        max_y = y;
}

void CurveSeries::append(double x, double y)
{
    xs.append(x);
    ys.append(y);
    widen(x, y);
}

void CurveSeries::append(double x, double y, const QString &label, uint32_t c)
{
    // Keep labels and colours index-aligned with the points even when the
    // series got plain points before.
    if (labels.size() < xs.size())
        labels.resize(xs.size());
    // Example: after three plain appends, labels grows to three empty strings and colors to three
    // kNoColor entries, and the new point's label and colour land at index 3.
    if (colors.size() < xs.size())
        colors.resize(xs.size(), curve_colors::kNoColor);
    xs.append(x);
    ys.append(y);
    labels.append(label);
    colors.append(c);
    widen(x, y);
}

// The extremes are taken as they are instead of being recomputed; color, active, right_axis and
// color_each_point stay the receiver's own.
void CurveSeries::copyPointsFrom(const CurveSeries &other)
{
    xs = other.xs;
    ys = other.ys;
    labels = other.labels;
    colors = other.colors;
    has_extremes = other.has_extremes;
    min_x = other.min_x;
    max_x = other.max_x;
    min_y = other.min_y;
    max_y = other.max_y;
    ++generation;
}

CurveSets::CurveSets()
{
    // Series colours as designed: actual torque in the even-step blue, the
    // reference torque red, actual right-axis curves lime, reference green.
    series(1).color = 0x4466A3;
    series(2).color = 0x4466A3;
    series(3).color = 0xFF0000;
    series(4).color = 0xFF0000;
    for (int n = 5; n <= 16; ++n) {
        series(n).right_axis = true;
        series(n).color = 0x00FF00;
    }
    for (int n : {6, 8, 10, 12, 15, 16})
        series(n).color = 0x008000;
    series(1).color_each_point = true;
    series(2).color_each_point = true;
}

// An outside number clears dummy before returning it, so writes left by an earlier bad call never
// show through; series never hands out all[0].
CurveSeries &CurveSets::series(int n)
{
    if (n < 1 || n > 16) {
        dummy.clear();
        return dummy;
    }
    return all[n];
}

const CurveSeries &CurveSets::series(int n) const
{
    // The const overload cannot clear dummy, so it returns it as it stands.
    if (n < 1 || n > 16)
        return dummy;
    return all[n];
}

void CurveSets::clearActual()
{
    for (int n : kActual)
        all[n].clear();
    ++revision;
}

void CurveSets::clearReference()
{
    for (int n : kReference)
        all[n].clear();
    ++revision;
}

void CurveSets::copyActualToReference()
{
    // Pairs by position in the two tables: series 1 goes to 3, 2 to 4, and so on up to 14 going to
    // 16.
    for (int i = 0; i < 8; ++i)
        all[kReference[i]].copyPointsFrom(all[kActual[i]]);
    // Only the torque pair 3 and 4 carries per-point colours. The copied even and odd actual
    // colours are swapped for the reference ones, and any other colour stays as it is.
    for (int n : {3, 4}) {
        all[n].color_each_point = all[n - 2].color_each_point;
        for (uint32_t &c : all[n].colors) {
            if (c == curve_colors::actual_even)
                c = curve_colors::reference_even;
            else if (c == curve_colors::actual_odd)
                c = curve_colors::reference_odd;
        }
        ++all[n].generation; // recoloured in place
    }
    ++revision;
}

QString stepLabel(int step)
{
    // Built once on first use: slot i holds the text of step i - 1. For example, step 7 returns
    // cache[8], "7". Steps outside -1..100 get a new string on each call.
    static const std::array<QString, 102> cache = [] {
        std::array<QString, 102> a;
        for (int i = 0; i < 102; ++i)
            a[i] = QString::number(i - 1);
        return a;
    }();
    if (step >= -1 && step <= 100)
        return cache[step + 1];
    return QString::number(step);
}
