/*
 * Holds the chart page's view logic without widgets. Numbered curve series are switched on and off
 * in groups: the time view uses 2 and 4, the angle view 1 and 3, and each quantity button has a
 * pair for each view (5–6 and 7–8, 9–10 and 11–12, 14–16 and 13–15). The three quantity buttons
 * exclude each other by clearing the others' flags and calling their handlers, and every handler
 * ends in follow_right_axis so that the right axis title matches what is shown. Free helpers
 * compute axis ranges, label steps and number text, the tolerance window rectangle and the page's
 * layout cells.
 */
#include "results/chart_logic.h"

#include "common/number_format.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

// Available when calib_param4 exists and gives a positive value, or else when series 3 has points
// whose maxX differs from its maxY.
bool ChartViewLogic::angleMeasurementAvailable() const
{
    if (calib_param4 && calib_param4() > 0)
        return true;
    const CurveSeries &s3 = sets.series(3);
    return !s3.isEmpty() && s3.maxX() != s3.maxY();
}

void ChartViewLogic::show(std::initializer_list<int> ids, bool active)
{
    for (int n : ids)
        sets.series(n).active = active;
}

// The button of the active view is disabled and the other enabled, so only a switch to the other
// view can be asked for.
void ChartViewLogic::btngraphtimeClick()
{
    title = messages(80);
    show({2, 4}, true);
    show({1, 3}, false);
    show({5, 6}, buttons.btngraphspeed_down);
    show({9, 10}, buttons.btngraphpower_down);
    show({14, 16}, buttons.btnGraphvarenta_down);
    show({7, 8, 11, 12, 13, 15}, false);
    buttons.btngraphtime_enabled = false;
    buttons.btngraphangle_enabled = true;
    // A quantity whose button stayed down without showing anything (no
    // angle measurement then) may come into view here.
    follow_right_axis();
}

// The series change only when angle measurement is available; the title and the buttons change
// either way.
void ChartViewLogic::btngraphangleClick()
{
    title = messages(81);
    if (angleMeasurementAvailable()) {
        show({1, 3}, true);
        show({2, 4}, false);
        show({7, 8}, buttons.btngraphspeed_down);
        show({11, 12}, buttons.btngraphpower_down);
        show({13, 15}, buttons.btnGraphvarenta_down);
        show({5, 6, 9, 10, 14, 16}, false);
    }
    buttons.btngraphangle_enabled = false;
    buttons.btngraphtime_enabled = true;
    follow_right_axis();
}

// The view is read from series 2. Clearing the other two flags before calling their handlers makes
// those calls take their hiding branch, so the handlers do not call each other in a loop.
void ChartViewLogic::btngraphspeedClick()
{
    if (buttons.btngraphspeed_down) {
        // Without angle measurement the press returns before anything else changes, including the
        // right axis title.
        if (!angleMeasurementAvailable())
            return;
        const bool time = sets.series(2).active;
        show({5, 6}, time);
        show({7, 8}, !time);
        buttons.btngraphpower_down = false;
        buttons.btnGraphvarenta_down = false;
        btngraphpowerClick();
        btnGraphvarentaClick();
    } else {
        show({5, 6, 7, 8}, false);
    }
    follow_right_axis();
}

void ChartViewLogic::btngraphpowerClick()
{
    if (buttons.btngraphpower_down) {
        if (angleMeasurementAvailable()) {
            const bool time = sets.series(2).active;
            show({9, 10}, time);
            show({11, 12}, !time);
        }
        buttons.btngraphspeed_down = false;
        buttons.btnGraphvarenta_down = false;
        btngraphspeedClick();
        btnGraphvarentaClick();
    } else {
        show({9, 10, 11, 12}, false);
    }
    follow_right_axis();
}

void ChartViewLogic::btnGraphvarentaClick()
{
    if (buttons.btnGraphvarenta_down) {
        const bool time = sets.series(2).active;
        show({14, 16}, time);
        show({13, 15}, !time);
        buttons.btngraphspeed_down = false;
        buttons.btngraphpower_down = false;
        btngraphspeedClick();
        btngraphpowerClick();
    } else {
        show({13, 14, 15, 16}, false);
    }
    follow_right_axis();
}

// Bounds are inclusive; true as soon as one series in the range is active.
bool ChartViewLogic::shown(int first, int last) const
{
    for (int n = first; n <= last; ++n)
        if (sets.series(n).active)
            return true;
    return false;
}

bool ChartViewLogic::rightAxisShown() const
{
    return shown(5, 16);
}

// The checks run in order, so a speed series shown wins over power, and power over the 13–16
// group, whose title depends on ext_tf.
void ChartViewLogic::follow_right_axis()
{
    // The title names what the axis shows; with nothing on it, it is back
    // to the title it starts with (a switched-off view leaves no stale name).
    if (shown(5, 8))
        right_title = messages(40);
    else if (shown(9, 12))
        right_title = messages(41);
    else if (shown(13, 16) && ext_tf == 'I')
        right_title = messages(46) + QStringLiteral(" [A]");
    else if (shown(13, 16) && ext_tf == 'T')
        right_title = messages(44) + QStringLiteral(" [") + ext_unit_string + u']';
    else if (shown(13, 16))
        right_title = messages(45) + QStringLiteral(" [") + ext_unit_string + u']';
    else
        right_title = kRestingRightTitle;
}

QString ChartViewLogic::bottomTitle() const
{
    return (sets.series(2).active || sets.series(4).active) ? messages(42) : messages(43);
}

QString ChartViewLogic::leftTitle(int unit_type, const QString &unit_string) const
{
    return (unit_type == 0 ? messages(44) : messages(45)) + QStringLiteral(" [") + unit_string + u']';
}

// Only active, non-empty series count. Each end is widened by a tenth of the span: 0 to 50 becomes
// -5 to 55. Equal min and max give no margin.
AxisRange autoAxisRange(const CurveSets &sets, int first, int last)
{
    AxisRange r;
    for (int n = first; n <= last; ++n) {
        const CurveSeries &s = sets.series(n);
        if (!s.active || s.isEmpty())
            continue;
        r.min = std::min(r.min, s.minY());
        r.max = std::max(r.max, s.maxY());
    }
    const double margin = (r.max - r.min) * 0.1;
    r.min -= margin;
    r.max += margin;
    return r;
}

// The increment is a tenth of the span in display units, rounded half-even to global_digits
// decimals and turned back into raw units. A span of 2.5 with factor 1 and 1 digit gives 0.25,
// then 2.5, rounded to 2, so 0.2. When the rounding fails, the unrounded value stays.
double labelIncrement(double min, double max, double unit_factor, int global_digits)
{
    if (unit_factor == 0)
        return 0;
    double r = (max - min) * unit_factor / 10;
    if (global_digits < 200) {
        const double scale = std::pow(10.0, global_digits);
        bool ok = true;
        const int64_t rounded = roundHalfEven(r * scale, &ok);
        if (ok)
            r = double(rounded) / scale;
    }
    return r / unit_factor;
}

// Non-zero magnitudes from 1e15 up or under 1e-9 use exponent form with trailing zeros removed:
// 2e20 becomes "2.00000000000000E+20", then "2.E+20", then "2E+20". Other values use 9 decimals
// with trailing zeros and the dot dropped (1.5 becomes "1.5"), and a negative zero prints as "0".
QString chartNumber(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    const double a = std::fabs(value);
    if (a != 0 && (a >= 1e15 || a < 1e-9))
        return QString::number(value, 'E', 14)
            .replace(QRegularExpression(QStringLiteral("0+E")), QStringLiteral("E"))
            .replace(QStringLiteral(".E"), QStringLiteral("E"));
    QString s = QString::number(value, 'f', 9);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    if (s == u"-0")
        s = QStringLiteral("0");
    return s;
}

// Keeps about three significant digits of the step: step 0.5 gives floor(log10) = -1 and so 3
// decimals, turning 1.23456 into 1.235. Step 250 gives 0 decimals. A step that is not positive or
// not finite leaves the value unrounded.
QString roundedAxisLabel(double value, double step)
{
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(value))
        return chartNumber(value);
    const int decimals = std::clamp(2 - int(std::floor(std::log10(step))), 0, 9);
    const double scale = std::pow(10.0, decimals);
    return chartNumber(std::round(value * scale) / scale);
}

// Drops every dot but the last: "1.2.3" becomes "12.3".
QString keepLastDot(const QString &text)
{
    const qsizetype last = text.lastIndexOf(u'.');
    if (last < 0)
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] != u'.' || i == last)
            out += text[i];
    return out;
}

// Only a window with used equal to 2 is drawn, and an absent lower limit is drawn from 0. After
// clipping to the plot, an edge can still lie outside only when the window lies wholly beyond the
// plot or a coordinate is NaN; then nothing is drawn.
bool toleranceWindowRect(const step_t &w, bool timeView, const std::function<double(double)> &x,
                         const std::function<double(double)> &y, const QRectF &plot, QRectF &out)
{
    if (w.used != 2)
        return false;
    const double x1 = x(timeView ? w.min_time : w.min_angle);
    const double x2 = x(timeView ? w.max_time : w.max_angle);
    const double yu = y(w.upper);
    const double yl = y(w.lower == kNoLimit ? 0.0 : w.lower);
    double left = std::min(x1, x2), right = std::max(x1, x2);
    double top = std::min(yu, yl), bottom = std::max(yu, yl);
    right = std::min(right, plot.right());
    left = std::max(left, plot.left());
    top = std::max(top, plot.top());
    bottom = std::min(bottom, plot.bottom());
    auto insideX = [&](double v) { return v >= plot.left() && v <= plot.right(); };
    auto insideY = [&](double v) { return v >= plot.top() && v <= plot.bottom(); };
    if (!insideX(left) || !insideX(right) || !insideY(top) || !insideY(bottom))
        return false;
    out = QRectF(QPointF(left, top), QPointF(right, bottom));
    return true;
}

// Counts down only from 1 to 11: 0 stays 0, and values above 11 or below 0 are left as they are.
void countDownPanningDefeat(int &panning_defeat)
{
    if (panning_defeat >= 1 && panning_defeat <= 11)
        --panning_defeat;
}

// Leaving is allowed while no sequence runs, or at supervisor level 2 or above.
bool may_leave_sequencer_page(bool seq_started, int supervisor)
{
    return !seq_started || supervisor >= 2;
}

// For an 800×600 page, the chart starts at (3,3) and is 514×585, and the values column starts at x
// 517 and is 283 wide. Widths and heights stop at 0 on small pages.
GraphPageCells graph_page_cells(int width, int height)
{
    GraphPageCells c;
    c.chart = QRect(3, 3, std::max(0, width - 286), std::max(0, height - 15));
    const int left = c.chart.x() + c.chart.width();
    c.values = QRect(left, 3, std::max(0, width - left), c.chart.height());
    return c;
}
