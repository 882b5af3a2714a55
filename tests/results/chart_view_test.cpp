// The chart under the offscreen platform: views, titles, automatic ranges,
// label texts, step windows and the bounded repaint rate.
#include "app/messages.h"
#include "link/units.h"
#include "results/ui/chart_plot.h"
#include "results/ui/chart_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSet>
#include <gtest/gtest.h>

namespace {

struct ChartRig {
    MessageTable messages;
    CurveSets sets;
    CurveRecording rec;
    UnitState units;
    ChartPlot plot;
    TChartView *view;
    int calib4 = 0;

    ChartRig()
    {
        messages.setDefaults();
        view = new TChartView(&plot, sets, rec, [this](int i) { return messages[i]; });
        view->units = &units;
        view->logic.calib_param4 = [this] { return calib4; };
        plot.resize(800, 500);
        view->logic.btngraphtimeClick();
    }
    void paint()
    {
        view->repaint();
        QApplication::processEvents();
    }
};

TEST(ChartView, EmptyChartAndTimeView)
{
    ChartRig r;
    r.paint();
    EXPECT_EQ(r.view->title(), "Torque / Time");
    EXPECT_EQ(r.plot.xAxis->label(), "Time [s]");
    EXPECT_EQ(r.plot.yAxis->label(), "Torque [Nm]");
    EXPECT_FALSE(r.plot.yAxis2->visible()); // no curve on it
    EXPECT_DOUBLE_EQ(r.view->left_range.min, 0);
    EXPECT_DOUBLE_EQ(r.view->left_range.max, 0);
    EXPECT_DOUBLE_EQ(r.view->right_range.min, 0);
    EXPECT_DOUBLE_EQ(r.view->right_range.max, 0);
    EXPECT_FALSE(r.plot.toPixmap().isNull());
}

// An empty chart's torque axis reads in the display unit, one distinct
// label per tick, before the first connect and while the connect-time load
// has not brought the calibration data yet; once it has, the labels carry
// the nominal's decimals.
TEST(ChartView, EmptyAxisLabelsReadInTheUnit)
{
    ParamTable calib;
    calib[5].Value = 20;
    calib[6].Value = 128;
    const struct {
        const char *what;
        bool connected, nominal;
        int unit; // 3: Nm, 1: mNm
        const char *half;
    } cases[] = {
        {"not connected", false, false, 3, "0.5"},
        {"not connected, mNm", false, false, 1, "500"},
        {"connected, loading", true, false, 3, "0.5"},
        {"connected, loaded", true, true, 3, "0.500"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ChartRig r;
        calib[5].implemented = calib[6].implemented = c.nominal;
        r.units.calib = &calib;
        r.units.select_unit(c.unit);
        r.view->connected = [&] { return c.connected; };
        r.paint();
        const QList<QString> labels = r.plot.yAxis->tickVectorLabels();
        ASSERT_GE(labels.size(), 5);
        EXPECT_EQ(QSet<QString>(labels.begin(), labels.end()).size(), labels.size())
            << labels.join(", ").toStdString();
        EXPECT_TRUE(labels.contains(QLatin1String(c.half))) << labels.join(", ").toStdString();
    }
}

TEST(ChartView, AutomaticRangesKeepZeroAndMargin)
{
    ChartRig r;
    for (int i = 0; i <= 10; ++i) {
        r.sets.series(2).append(i * 0.001, -2 + i, stepLabel(-1), curve_colors::actual_even);
        r.sets.series(5).append(i * 0.001, 60.0 * i);
    }
    r.view->logic.buttons.btngraphspeed_down = true;
    r.calib4 = 1;
    r.view->logic.btngraphspeedClick();
    r.paint();
    EXPECT_NEAR(r.plot.yAxis->range().lower, -3, 1e-12);
    EXPECT_NEAR(r.plot.yAxis->range().upper, 9, 1e-12);
    EXPECT_NEAR(r.plot.yAxis2->range().lower, -60, 1e-12);
    EXPECT_NEAR(r.plot.yAxis2->range().upper, 660, 1e-12);
    EXPECT_NEAR(r.plot.xAxis->range().upper, 0.01, 1e-12);
    EXPECT_EQ(r.plot.yAxis2->label(), "Speed [rpm]");

    // A zoom keeps the user's range while samples arrive; an undo-zoom
    // rests the scaling for a while, then it follows the data again.
    r.view->Chart1Zoom(QRect(200, 100, 200, 100));
    const QCPRange zoomed = r.plot.yAxis->range();
    r.sets.series(2).append(0.011, 50, stepLabel(-1), curve_colors::actual_even);
    r.paint();
    EXPECT_EQ(r.plot.yAxis->range(), zoomed);
    r.view->Chart1UndoZoom();
    EXPECT_EQ(r.view->panning_defeat, 10);
    for (int i = 0; i < 10; ++i)
        countDownPanningDefeat(r.view->panning_defeat);
    r.paint();
    EXPECT_NEAR(r.plot.yAxis->range().upper, 50 + 5.2, 1e-9);

    // After a scroll the scaling stays off until an undo-zoom.
    r.view->Chart1Scroll();
    for (int i = 0; i < 20; ++i)
        countDownPanningDefeat(r.view->panning_defeat);
    EXPECT_EQ(r.view->panning_defeat, 100);
}

// The right axis is drawn only while a curve is shown on it, titled by that
// curve: switching the second channel off leaves no stale title and no axis
// repeating the left axis' steps. Its labels are rounded though its step is
// the left axis' raw tenth.
TEST(ChartView, RightAxisOnlyForTheCurveOnItWithRoundedLabels)
{
    ChartRig r;
    for (int i = 0; i <= 10; ++i) {
        r.sets.series(2).append(i * 0.001, i * 0.800282569, stepLabel(-1), curve_colors::actual_even);
        r.sets.series(5).append(i * 0.001, 60.0 * i);
    }
    r.view->logic.ext_tf = 'I';
    r.view->logic.buttons.btnGraphvarenta_down = true;
    r.view->logic.btnGraphvarentaClick();
    r.paint();
    EXPECT_TRUE(r.plot.yAxis2->visible());
    EXPECT_EQ(r.plot.yAxis2->label(), "Current [A]");
    r.view->logic.buttons.btnGraphvarenta_down = false;
    r.view->logic.btnGraphvarentaClick();
    r.paint();
    EXPECT_FALSE(r.plot.yAxis2->visible());

    // Power pressed without an angle measurement shows nothing on the right.
    r.view->logic.buttons.btngraphpower_down = true;
    r.view->logic.btngraphpowerClick();
    r.paint();
    EXPECT_FALSE(r.plot.yAxis2->visible());

    r.calib4 = 1;
    r.view->logic.buttons.btngraphspeed_down = true;
    r.view->logic.btngraphspeedClick();
    r.paint();
    EXPECT_TRUE(r.plot.yAxis2->visible());
    EXPECT_EQ(r.plot.yAxis2->label(), "Speed [rpm]");
    const QVector<double> ticks = r.plot.yAxis2->tickVector();
    const QVector<QString> labels = r.plot.yAxis2->tickVectorLabels();
    ASSERT_FALSE(labels.isEmpty());
    for (int i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(labels[i].toStdString());
        const qsizetype dot = labels[i].indexOf(u'.');
        EXPECT_TRUE(dot < 0 || labels[i].size() - dot - 1 <= 3);
        EXPECT_NEAR(labels[i].toDouble(), ticks[i], 0.0005);
    }
}

// A quantity whose button stayed down without an angle measurement comes
// into view with a change of view; the title comes with it.
TEST(ChartView, RightAxisTitleFollowsAViewChange)
{
    struct Case {
        const char *name;
        void (*press)(ChartRig &);
        int series;
        const char *title;
    } cases[] = {
        {"power, then back to the time view",
         [](ChartRig &r) {
             r.view->logic.buttons.btngraphpower_down = true;
             r.view->logic.btngraphpowerClick();
             r.view->logic.btngraphangleClick();
             r.view->logic.btngraphtimeClick();
         },
         9, "Power [W]"},
        {"speed, a reference curve with angle loaded, the angle view",
         [](ChartRig &r) {
             r.view->logic.buttons.btngraphspeed_down = true;
             r.view->logic.btngraphspeedClick();
             r.sets.series(3).append(90, 2);
             r.view->logic.btngraphangleClick();
         },
         7, "Speed [rpm]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChartRig r;
        c.press(r);
        EXPECT_TRUE(r.sets.series(c.series).active);
        EXPECT_EQ(r.view->logic.right_title, QString(c.title));
        r.paint();
        EXPECT_EQ(r.plot.yAxis2->label(), QString(c.title));
    }
}

TEST(ChartView, ViewButtons)
{
    ChartRig r;
    auto active = [&](std::initializer_list<int> ids) {
        QList<int> out;
        for (int n = 1; n <= 16; ++n)
            if (r.sets.series(n).active)
                out << n;
        return out == QList<int>(ids);
    };
    EXPECT_TRUE(active({2, 4}));

    // No angle measurement: only the title and the buttons change.
    r.view->logic.btngraphangleClick();
    EXPECT_EQ(r.view->logic.title, "Torque / Angle");
    EXPECT_TRUE(active({2, 4}));
    EXPECT_FALSE(r.view->logic.buttons.btngraphangle_enabled);
    EXPECT_TRUE(r.view->logic.buttons.btngraphtime_enabled);

    r.calib4 = 1000;
    r.view->logic.btngraphangleClick();
    EXPECT_TRUE(active({1, 3}));
    r.view->logic.buttons.btngraphpower_down = true;
    r.view->logic.btngraphpowerClick();
    EXPECT_TRUE(active({1, 3, 11, 12}));
    EXPECT_EQ(r.view->logic.right_title, "Power [W]");
    // Speed pressed while power is down: power goes, speed of both sets shows.
    r.view->logic.buttons.btngraphspeed_down = true;
    r.view->logic.btngraphspeedClick();
    EXPECT_FALSE(r.view->logic.buttons.btngraphpower_down);
    EXPECT_TRUE(active({1, 3, 7, 8}));
    r.view->logic.buttons.btnGraphvarenta_down = true;
    r.view->logic.ext_tf = 'T';
    r.view->logic.ext_unit_string = "Nm";
    r.view->logic.btnGraphvarentaClick();
    EXPECT_TRUE(active({1, 3, 13, 15}));
    EXPECT_EQ(r.view->logic.right_title, "Torque [Nm]");
    r.paint();
    EXPECT_EQ(r.plot.xAxis->label(), QString::fromUtf8("Angle [\u00B0]"));
    r.view->logic.btngraphtimeClick();
    EXPECT_TRUE(active({2, 4, 14, 16}));

    // A reference curve with angle counts as an angle measurement.
    ChartRig r2;
    r2.sets.series(3).append(90, 2);
    EXPECT_TRUE(r2.view->logic.angleMeasurementAvailable());
}

TEST(ChartView, LabelsInDisplayUnit)
{
    EXPECT_DOUBLE_EQ(labelIncrement(-1.2, 13.2, 1000, 0), 1.44);
    EXPECT_DOUBLE_EQ(labelIncrement(0, 10, 1, 255), 1);
    EXPECT_EQ(keepLastDot("1.2.3"), "12.3");
    EXPECT_EQ(chartNumber(2.5), "2.5");
    EXPECT_EQ(chartNumber(-3), "-3");
    EXPECT_EQ(chartNumber(0.000000001), "0.000000001");

    ChartRig r;
    ParamTable calib;
    calib[5].implemented = calib[6].implemented = true;
    calib[5].Value = 20;
    calib[6].Value = 128;
    r.units.calib = &calib;
    r.units.unit_selected = 1;
    r.units.select_unit(0);
    bool connected = true;
    r.view->connected = [&] { return connected; };
    EXPECT_EQ(r.view->leftLabel(2.5), r.units.get_torque_string_value(2.5));
    EXPECT_EQ(r.units.unit_string, "mNm");
    EXPECT_EQ(r.view->leftLabel(2.5), "2500");
    connected = false;
    EXPECT_EQ(r.view->leftLabel(2.5), "2500");
}

TEST(ChartView, StepWindowsDrawn)
{
    auto px = [](double v) { return v * 10; };
    auto py = [](double v) { return 200 - v * 10; };
    const QRectF plot(0, 0, 200, 200);
    step_t w;
    w.used = 2;
    w.min_time = 2;
    w.max_time = 5;
    w.upper = 12;
    w.lower = kNoLimit;
    QRectF out;
    ASSERT_TRUE(toleranceWindowRect(w, true, px, py, plot, out));
    EXPECT_EQ(out, QRectF(QPointF(20, 80), QPointF(50, 200))); // down to the zero line
    w.upper = kNoLimit;
    ASSERT_TRUE(toleranceWindowRect(w, true, px, py, plot, out));
    EXPECT_EQ(out, QRectF(QPointF(20, 0), QPointF(50, 200))); // from the top
    w.min_time = -8;
    w.max_time = -1; // ends left of the axis
    EXPECT_FALSE(toleranceWindowRect(w, true, px, py, plot, out));
    w.used = 1;
    w.min_time = 2;
    EXPECT_FALSE(toleranceWindowRect(w, true, px, py, plot, out));

    // On the chart: the window shades the plot, outside it stays white.
    ChartRig r;
    for (int i = 0; i <= 100; ++i)
        r.sets.series(2).append(i * 0.01, i * 0.1, stepLabel(1), curve_colors::actual_odd);
    step_t &s = r.rec.step[1];
    s.used = 2;
    s.min_time = 0.2;
    s.max_time = 0.4;
    s.upper = 8;
    s.lower = 6;
    r.paint();
    const QImage img = r.plot.toPixmap(800, 500).toImage();
    const int x = int(r.plot.xAxis->coordToPixel(0.3)), xOut = int(r.plot.xAxis->coordToPixel(0.8));
    const int y = int(r.plot.yAxis->coordToPixel(7.5));
    EXPECT_LT(qGray(img.pixel(x, y)), 250);
    EXPECT_EQ(qGray(img.pixel(xOut, y)), 255);
}

TEST(ChartView, CrossHairFollowsTheCursor)
{
    ChartRig r;
    for (int i = 0; i <= 10; ++i)
        r.sets.series(2).append(i * 0.1, i, stepLabel(-1), curve_colors::actual_even);
    r.view->show_cursor = true;
    r.view->cursor_x = 0.55;
    r.view->cursor_y = 4.5;
    r.paint();
    const QImage img = r.plot.toPixmap(800, 500).toImage();
    const int x = int(std::lround(r.plot.xAxis->coordToPixel(0.55)));
    const int y = int(std::lround(r.plot.yAxis->coordToPixel(4.5)));
    const QColor line(0x9E, 0x53, 0xD2);
    EXPECT_EQ(QColor(img.pixel(x, y - 40)), line); // vertical line
    EXPECT_EQ(QColor(img.pixel(x - 60, y)), line); // horizontal line
    // A cursor outside the visible range draws no line of its own.
    r.view->cursor_x = 99;
    r.paint();
    const QImage off = r.plot.toPixmap(800, 500).toImage();
    EXPECT_NE(QColor(off.pixel(x, y - 40)), line);
}

TEST(ChartView, OneOpaqueBufferPaintsWhatQCustomPlotPaints)
{
    // The same chart in the program's widget and in a plain QCustomPlot:
    // curves in step colours on both axes, a shaded step window, the
    // cross-hair and the anti-aliased texts of title and axes.
    ChartRig r;
    QCustomPlot plain;
    plain.resize(r.plot.size());
    TChartView plainView(&plain, r.sets, r.rec, [&](int i) { return r.messages[i]; });
    plainView.units = &r.units;
    plainView.logic.btngraphtimeClick();
    for (int i = 0; i <= 400; ++i) {
        const int step = i / 100;
        r.sets.series(2).append(i * 0.01, 5 * std::sin(i * 0.05) + step, stepLabel(step),
                                step % 2 ? curve_colors::actual_odd : curve_colors::actual_even);
        r.sets.series(4).append(i * 0.01, 4 * std::cos(i * 0.03), stepLabel(step),
                                curve_colors::reference_even);
        r.sets.series(14).append(i * 0.01, 100 + i % 37);
    }
    r.sets.series(14).active = true;
    step_t &s = r.rec.step[1];
    s.used = 2;
    s.min_time = 1.2;
    s.max_time = 2.4;
    s.upper = 6;
    s.lower = 2;
    for (TChartView *v : {r.view, &plainView}) {
        v->show_cursor = true;
        v->cursor_x = 2.05;
        v->cursor_y = 1.5;
        v->repaint();
    }
    const QImage ours = r.plot.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage theirs = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(ours.size(), theirs.size());
    EXPECT_TRUE(ours == theirs);
    // Not a blank picture: both step colours and the cross-hair are on it.
    auto shows = [&](QRgb colour) {
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x)
                if (ours.pixel(x, y) == colour)
                    return true;
        return false;
    };
    EXPECT_TRUE(shows(0xFF4466A3));
    EXPECT_TRUE(shows(0xFF00E0E0));
    EXPECT_TRUE(shows(0xFF9E53D2));
}

TEST(ChartView, RepaintRateIsBounded)
{
    ChartRig r;
    r.plot.show();
    int paints = 0;
    QObject::connect(&r.plot, &QCustomPlot::afterReplot, [&] { ++paints; });
    QElapsedTimer t;
    t.start();
    int i = 0, rounds = 0;
    // Two changes between two looks at the events: however slowly a loaded
    // machine runs the rounds, a paint per change would show.
    while ((t.elapsed() < 400 || paints == 0) && t.elapsed() < 60000) {
        for (int k = 0; k < 2; ++k, ++i) {
            r.sets.series(2).append(i * 0.0005, i % 7, stepLabel(-1), curve_colors::actual_even);
            ++r.sets.revision;
        }
        QApplication::processEvents();
        ++rounds;
    }
    EXPECT_GT(paints, 0);
    // The bound holds on a slow machine too: the repaint waits at least its
    // interval, never less.
    EXPECT_LE(paints, t.elapsed() / TChartView::kRepaintMs + 2);
    EXPECT_LE(paints, rounds); // many changes share one paint
}

} // namespace
