// The cursor's reading of the curves, the value panels' layout and where the
// values window first opens.
#include "link/units.h"
#include "results/cursor_logic.h"
#include "results/value_panels.h"
#include "results/values_window_place.h"

#include <gtest/gtest.h>

namespace {

// n torque points every 0.5 s (angle 10 per point) into the actual or the
// reference set; speed and power from point `speedFrom` on.
void fill(CurveSets &sets, bool reference, int n, int speedFrom = 0, double t0 = 0)
{
    CurveSeries &angle = sets.series(reference ? 3 : 1), &time = sets.series(reference ? 4 : 2);
    CurveSeries &speed = sets.series(reference ? 6 : 5), &power = sets.series(reference ? 10 : 9);
    for (CurveSeries *s : {&angle, &time, &speed, &power})
        s->clear();
    for (int i = 0; i < n; ++i) {
        const double t = t0 + 0.5 * i;
        angle.append(10.0 * i, 100.0 + i, QStringLiteral("0"), curve_colors::actual_even);
        time.append(t, 100.0 + i, QStringLiteral("0"), curve_colors::actual_even);
        if (i >= speedFrom) {
            speed.append(t, 1000.0 + i);
            power.append(t, 2000.0 + i);
        }
    }
}

TEST(CursorMapping, LastTargetPointNotRightOfX)
{
    CurveSeries target;
    for (double x : {1.0, 2.0, 3.0})
        target.append(x, 0);
    const struct {
        double x;
        int index;
    } cases[] = {
        {0.5, 0}, // every point lies right of x: the first point, never -1
        {1.0, 0}, {2.0, 1}, {2.5, 1}, {3.0, 2}, {9.0, 2}, // past the end: the last point
    };
    for (const auto &c : cases)
        EXPECT_EQ(cursor_map_index(target, c.x), c.index) << c.x;
    EXPECT_EQ(cursor_map_index(CurveSeries(), 1.0), 0) << "an empty target";
}

TEST(CursorModel, SwitchingCurvesKeepsTheCursorAtItsTime)
{
    CurveSets sets;
    sets.series(2).active = true; // time view
    sets.series(4).active = true;
    fill(sets, false, 10);        // actual: 0, 0.5, 1.0, 1.5 ...
    fill(sets, true, 10, 0, 0.2); // stored: 0.2, 0.7, 1.2, 1.7 ...
    CursorModel m(sets);
    m.v.index = 2;
    ASSERT_TRUE(m.get_values());
    EXPECT_DOUBLE_EQ(m.v.x_time, 1.0);
    EXPECT_TRUE(m.v.xtime);

    ASSERT_TRUE(m.switchCurve(true));
    EXPECT_TRUE(m.stored);
    EXPECT_EQ(m.v.index, 1) << "the last stored point at or before 1.0 s is 0.7 s";
    ASSERT_TRUE(m.get_values());
    EXPECT_DOUBLE_EQ(m.v.x, 0.7);

    // Back to the actual curve with every actual point right of the stored one.
    fill(sets, false, 10, 0, 5.0);
    ASSERT_TRUE(m.switchCurve(false));
    EXPECT_FALSE(m.stored);
    EXPECT_EQ(m.v.index, 0);
}

TEST(CursorModel, OnlyACurveWithPointsCanBeFollowed)
{
    CurveSets sets;
    fill(sets, true, 5);
    CursorModel m(sets);
    m.stored = true;
    m.v.index = 3;
    // Unchecking while no actual curve exists checks the box again, index kept.
    ASSERT_TRUE(m.switchCurve(false));
    EXPECT_TRUE(m.stored);
    EXPECT_EQ(m.v.index, 3);

    sets.clearReference();
    EXPECT_FALSE(m.switchCurve(false)) << "no curve at all closes the window";
}

TEST(CursorModel, StepsStayInsideAndAStaleIndexIsClampedAtEveryRead)
{
    CurveSets sets;
    fill(sets, false, 4);
    CursorModel m(sets);
    m.stepBack();
    EXPECT_EQ(m.v.index, 0);
    for (int i = 0; i < 6; ++i)
        m.stepForward();
    EXPECT_EQ(m.v.index, 3) << "the last point stays the last";

    m.v.index = 50;
    fill(sets, false, 10); // a new rundown, shorter than the index
    ASSERT_TRUE(m.get_values());
    EXPECT_EQ(m.v.index, 9);
    EXPECT_DOUBLE_EQ(m.v.y, 109);

    m.v.index = -1; // what an unmapped search once gave
    ASSERT_TRUE(m.get_values());
    EXPECT_EQ(m.v.index, 0);

    sets.clearActual();
    EXPECT_FALSE(m.get_values()) << "an empty curve closes the window";
}

TEST(CursorModel, SpeedAndPowerBelongToTheTorqueSample)
{
    for (bool stored : {false, true}) {
        CurveSets sets;
        fill(sets, stored, 20, 9); // speed and power from the tenth point
        CursorModel m(sets);
        m.stored = stored;
        m.v.index = 8;
        ASSERT_TRUE(m.get_values());
        EXPECT_EQ(m.v.speed, 0) << stored;
        EXPECT_EQ(m.v.power, 0) << stored;
        m.v.index = 9;
        ASSERT_TRUE(m.get_values());
        EXPECT_EQ(m.v.speed, 1009) << stored;
        EXPECT_EQ(m.v.power, 2009) << stored;
        m.v.index = 19;
        ASSERT_TRUE(m.get_values());
        EXPECT_EQ(m.v.power, 2019) << stored;
    }
}

TEST(CursorModel, ClicksCountOnTheFollowedCurveOnly)
{
    CurveSets sets;
    CursorModel m(sets);
    EXPECT_TRUE(m.clickSeries(1, 7));
    EXPECT_EQ(m.v.index, 7);
    EXPECT_FALSE(m.clickSeries(4, 2));
    EXPECT_FALSE(m.clickSeries(5, 2));
    m.stored = true;
    EXPECT_TRUE(m.clickSeries(4, 2));
    EXPECT_EQ(m.v.index, 2);
}

TEST(CursorLabels, FixedUnitsBesideTheTorqueInTheDisplayUnit)
{
    UnitState units;
    units.select_unit(1); // mNm
    CursorValues v;
    v.y = 1.23456;
    v.x_time = 1.25;
    v.x_angle = 90;
    v.speed = 0;
    v.power = 12.5;
    const CursorLabels l = cursor_labels(v, true, units);
    EXPECT_EQ(l.y, QStringLiteral("1234.56 mNm"));
    EXPECT_EQ(l.time, QStringLiteral("1.25 s"));
    EXPECT_EQ(l.angle, QStringLiteral("90 \u00B0"));
    EXPECT_EQ(l.speed, QStringLiteral("0.00 rpm"));
    EXPECT_EQ(l.power, QStringLiteral("12.50 W"));
}

TEST(ValuePanels, StackedByTheMask)
{
    const struct {
        uint64_t mask;
        int shown, height;
    } cases[] = {{0, 0, 6}, {0x3FE0, 9, 456}, {0x3FFFFFFFFFF, 42, 2106}, {0xFFFFFFFFFFFFFFFF, 42, 2106}};
    for (const auto &c : cases) {
        const ValuePanelLayout l = value_panel_layout(c.mask);
        EXPECT_EQ(l.shown, c.shown) << c.mask;
        EXPECT_EQ(l.client_height(), c.height) << c.mask;
    }
    const ValuePanelLayout l = value_panel_layout(0x3FE0);
    EXPECT_FALSE(l.visible[4]);
    EXPECT_TRUE(l.visible[5]);
    EXPECT_EQ(l.top[5], 1);
    EXPECT_EQ(l.top[13], 401);
}

// Beside the main window where the work area has room (right first), else
// over its right edge below the menu and the connect buttons; always in the
// work area where it fits.
TEST(ValuesWindowPlace, BesideTheMainWindowElseAtTheWorkAreasRightEdge)
{
    const QRect work(0, 0, 1600, 960);
    const QSize frame(284, 481);
    const struct {
        const char *name;
        QRect main;
        int keep_clear_bottom;
        QPoint at;
    } cases[] = {
        {"room right", QRect(100, 50, 1000, 700), 120, QPoint(1100, 50)},
        {"room left only", QRect(400, 50, 1200, 700), 120, QPoint(116, 50)},
        {"no room: over the right edge, below the header", QRect(117, 116, 1366, 728), 200,
         QPoint(1316, 201)},
        {"no room, header low: foot kept in the work area", QRect(0, 0, 1600, 960), 700, QPoint(1316, 479)},
        {"beside, main window low: foot kept in the work area", QRect(0, 600, 1000, 300), 650,
         QPoint(1000, 479)},
        {"main window above the screen: top in the work area", QRect(0, -300, 1000, 300), -200,
         QPoint(1000, 0)},
    };
    for (const auto &c : cases) {
        const QRect r = valuesWindowFirstFrame(c.main, c.keep_clear_bottom, work, frame);
        EXPECT_EQ(r.topLeft(), c.at) << c.name;
        EXPECT_EQ(r.size(), frame) << c.name;
        EXPECT_TRUE(work.contains(r)) << c.name;
    }
    // A work area lower than the window: its top stays in sight.
    EXPECT_EQ(valuesWindowFirstFrame(QRect(0, 0, 1366, 400), 80, QRect(0, 0, 1366, 400), frame).top(), 0);
}

} // namespace
