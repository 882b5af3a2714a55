// A curve sampled to its pixel columns through the block tree must give the
// very polylines of the walk over every point, for curves that go forward,
// go back, sit in one column, break at gaps and change colour, at any axis
// range, and while points keep arriving.
#include "results/curve_columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <random>

namespace {

// The walk over every point in arrival order, as the chart drew before the
// blocks: the reference the sampling must match point for point.
SampledCurve walkEveryPoint(const CurveSeries &s, double x0, double scale)
{
    SampledCurve out;
    const int n = s.count();
    if (n == 0)
        return out;
    const bool perPoint = s.color_each_point && s.colors.size() >= n;
    uint32_t runColor = perPoint ? s.colors[0] : curve_colors::kNoColor;
    std::vector<int> line;
    auto flush = [&] {
        if (!line.empty()) {
            const int begin = int(out.points.size());
            out.points.insert(out.points.end(), line.begin(), line.end());
            out.pieces.push_back(
                {perPoint ? runColor : curve_colors::kNoColor, begin, int(out.points.size())});
        }
        line.clear();
    };
    int first = -1, low = -1, high = -1, last = -1;
    long column = LONG_MIN;
    auto endRun = [&] {
        if (first < 0)
            return;
        int picks[4] = {first, low, high, last};
        std::sort(picks, picks + 4);
        for (int k = 0; k < 4; ++k)
            if (k == 0 || picks[k] != picks[k - 1])
                line.push_back(picks[k]);
        first = -1;
    };
    for (int i = 0; i < n; ++i) {
        const double x = s.xs[i], y = s.ys[i];
        if (!std::isfinite(x) || !std::isfinite(y)) {
            endRun();
            flush();
            column = LONG_MIN;
            continue;
        }
        if (perPoint && s.colors[i] != runColor) {
            endRun();
            const int from = line.empty() ? i : line.back();
            flush();
            runColor = s.colors[i];
            line.push_back(from);
            column = LONG_MIN;
        }
        const long c = curvePixelColumn(x0, scale, x);
        if (c != column) {
            endRun();
            column = c;
            first = low = high = i;
        } else if (y < s.ys[low]) {
            low = i;
        } else if (y > s.ys[high]) {
            high = i;
        }
        last = i;
    }
    endRun();
    flush();
    return out;
}

struct Map {
    double x0, scale;
};

// Axis maps over [lo, hi]: the whole range at several widths, a zoom into
// the middle, a reversed axis and a scale that pushes points past the clamp.
std::vector<Map> mapsFor(double lo, double hi)
{
    const double span = hi > lo ? hi - lo : 1;
    std::vector<Map> maps;
    for (double width : {1.0, 37.0, 800.0, 1913.0})
        maps.push_back({60 - lo * width / span, width / span});
    const double zlo = lo + span * 0.4, zspan = span * 0.05;
    maps.push_back({60 - zlo * 800 / zspan, 800 / zspan});
    maps.push_back({860 + lo * 800 / span, -800 / span});
    maps.push_back({-lo * 1e9 / span, 1e9 / span});
    return maps;
}

void expectSameAsWalk(const CurveSeries &s, const CurveColumns &columns, const char *what)
{
    double lo = 0, hi = 0;
    if (!s.isEmpty()) {
        lo = s.minX();
        hi = s.maxX();
    }
    for (const Map &m : mapsFor(lo, hi)) {
        SampledCurve got;
        columns.sample(s, m.x0, m.scale, got);
        const SampledCurve want = walkEveryPoint(s, m.x0, m.scale);
        SCOPED_TRACE(testing::Message() << what << ", map " << m.x0 << " + " << m.scale << " x");
        ASSERT_EQ(got.points, want.points);
        ASSERT_EQ(got.pieces.size(), want.pieces.size());
        for (size_t k = 0; k < want.pieces.size(); ++k) {
            EXPECT_EQ(got.pieces[k].color, want.pieces[k].color) << k;
            EXPECT_EQ(got.pieces[k].begin, want.pieces[k].begin) << k;
            EXPECT_EQ(got.pieces[k].end, want.pieces[k].end) << k;
        }
    }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct CurveCase {
    const char *name;
    int points;
    bool colored; // a torque curve with a colour per point
    // x and y of point i, and its step (the colour alternates with the step).
    double (*x)(int, std::mt19937 &);
    double (*y)(int, std::mt19937 &);
    int (*step)(int);
};

double noise(std::mt19937 &r)
{
    return std::uniform_real_distribution<double>(-1, 1)(r);
}

const CurveCase kCases[] = {
    {"torque over time", 30000, true, [](int i, std::mt19937 &) { return i * 0.0005; },
     [](int i, std::mt19937 &r) { return 10 * std::sin(i * 0.001) + 0.3 * noise(r); },
     [](int i) { return i / 7000; }},
    {"torque over an angle that goes back", 30000, true,
     [](int i, std::mt19937 &r) { return i * 0.01 - 40 * std::sin(i * 0.0004) + 0.05 * noise(r); },
     [](int i, std::mt19937 &r) { return 5 + std::cos(i * 0.002) + 0.1 * noise(r); },
     [](int i) { return i / 4000; }},
    {"points in random order of x", 5000, true, [](int, std::mt19937 &r) { return 100 * noise(r); },
     [](int, std::mt19937 &r) { return noise(r); }, [](int i) { return (i / 700) % 3; }},
    {"all points in one column", 9000, true, [](int i, std::mt19937 &) { return 2.0 + (i % 5) * 1e-12; },
     [](int i, std::mt19937 &r) { return std::sin(i * 0.01) + noise(r); }, [](int i) { return i / 3000; }},
    {"flat stretches (equal lows and highs)", 12000, true, [](int i, std::mt19937 &) { return i * 0.001; },
     [](int i, std::mt19937 &) { return double((i / 50) % 4); }, [](int) { return 0; }},
    {"gaps that are not numbers", 12000, true,
     [](int i, std::mt19937 &) { return i % 997 == 5 ? kNaN : i * 0.001; },
     [](int i, std::mt19937 &r) { return i % 1499 == 7 ? INFINITY : noise(r); },
     [](int i) { return i / 2500; }},
    {"speed over time (one colour)", 30000, false, [](int i, std::mt19937 &) { return i * 0.0005; },
     [](int i, std::mt19937 &r) { return 600 + i % 50 + noise(r); }, nullptr},
    {"a single point", 1, true, [](int, std::mt19937 &) { return 3.0; },
     [](int, std::mt19937 &) { return 4.0; }, [](int) { return 0; }},
};

void appendPoint(CurveSeries &s, const CurveCase &c, int i, std::mt19937 &r)
{
    const double x = c.x(i, r), y = c.y(i, r);
    if (!c.colored) {
        s.append(x, y);
        return;
    }
    const int step = c.step(i);
    s.append(x, y, stepLabel(step), step % 2 ? curve_colors::actual_odd : curve_colors::actual_even);
}

TEST(CurveColumns, SameAsTheWalkOverEveryPoint)
{
    for (const CurveCase &c : kCases) {
        CurveSeries s;
        std::mt19937 r(7);
        for (int i = 0; i < c.points; ++i)
            appendPoint(s, c, i, r);
        CurveColumns columns;
        columns.sync(s);
        expectSameAsWalk(s, columns, c.name);
    }
}

TEST(CurveColumns, FollowsArrivingPointsAndChangesOfTheSeries)
{
    // Points arrive in bunches of every size, the blocks follow them and
    // stay equal to the walk after each bunch.
    const CurveCase &c = kCases[1];
    CurveSeries s;
    std::mt19937 r(11);
    CurveColumns columns;
    int i = 0;
    for (int bunch : {1, 1, 6, 1, 8, 9, 63, 64, 65, 511, 513, 4096, 3, 20000}) {
        for (int k = 0; k < bunch; ++k, ++i)
            appendPoint(s, c, i, r);
        columns.sync(s);
        expectSameAsWalk(s, columns, "after a bunch");
    }

    // Cleared and refilled, copied over, recoloured in place: the same
    // number of points or fewer, all of them new.
    s.clear();
    for (int k = 0; k < 300; ++k)
        s.append(k, -k, stepLabel(0), curve_colors::actual_even);
    columns.sync(s);
    expectSameAsWalk(s, columns, "cleared and refilled");

    CurveSets sets;
    for (int k = 0; k < 300; ++k)
        sets.series(1).append(k, k % 17, stepLabel(k / 100),
                              k / 100 % 2 ? curve_colors::actual_odd : curve_colors::actual_even);
    for (int k = 0; k < 300; ++k)
        sets.series(3).append(k, 50 - k % 23, stepLabel(0), curve_colors::reference_even);
    CurveColumns reference;
    reference.sync(sets.series(3));
    sets.copyActualToReference();
    reference.sync(sets.series(3));
    expectSameAsWalk(sets.series(3), reference, "copied to the reference");

    // Plain points first, coloured ones after: the early points count as
    // uncoloured both ways.
    CurveSeries mixed;
    mixed.color_each_point = true;
    CurveColumns m;
    for (int k = 0; k < 100; ++k)
        mixed.append(k, k % 9);
    m.sync(mixed);
    expectSameAsWalk(mixed, m, "plain points");
    for (int k = 100; k < 200; ++k)
        mixed.append(k, k % 9, stepLabel(1), curve_colors::actual_odd);
    m.sync(mixed);
    expectSameAsWalk(mixed, m, "coloured after plain");
}

} // namespace
