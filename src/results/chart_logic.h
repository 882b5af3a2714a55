#pragma once
// What the chart shows, computed without a window: which series each view
// button shows, the titles, the automatic axis ranges, the label increments
// and texts, and where a step's tolerance window lies.
#include "results/curve_sets.h"

#include <QRect>
#include <QRectF>
#include <QString>

#include <functional>

struct ChartButtons {
    bool btngraphtime_enabled = false; // the active view's button is disabled
    bool btngraphangle_enabled = true;
    bool btngraphspeed_down = false;
    bool btngraphpower_down = false;
    bool btnGraphvarenta_down = false;
};

class ChartViewLogic {
public:
    // messages: Messages[index] of the main window.
    ChartViewLogic(CurveSets &sets, std::function<QString(int)> messages)
        : sets(sets), messages(std::move(messages))
    {
    }

    // Inputs read by the buttons.
    std::function<int()> calib_param4; // encoder resolution; > 0: angle measured
    char ext_tf = 0;                   // second channel: 'I' current, 'T' torque, else force
    QString ext_unit_string;

    ChartButtons buttons;
    QString title;
    // The right axis' title while no speed, power or second channel is shown.
    static inline const QString kRestingRightTitle = QStringLiteral("rpm");
    QString right_title = kRestingRightTitle;

    bool angleMeasurementAvailable() const;
    void btngraphtimeClick();
    void btngraphangleClick();
    void btngraphspeedClick();
    void btngraphpowerClick();
    void btnGraphvarentaClick();

    // The right axis is drawn while a curve is shown on it: speed, power or
    // the second channel.
    bool rightAxisShown() const;

    // Bottom title by the active torque series; left title by the sensor kind.
    QString bottomTitle() const;
    QString leftTitle(int unit_type, const QString &unit_string) const;

private:
    void show(std::initializer_list<int> ids, bool active);
    bool shown(int first, int last) const;
    // The right axis' title from the series shown on it.
    void follow_right_axis();
    CurveSets &sets;
    std::function<QString(int)> messages;
};

struct AxisRange {
    double min = 0, max = 0;
};
// Automatic range over the active series first..last with points: zero is
// always inside, and 10 % of the span stays free above and below.
AxisRange autoAxisRange(const CurveSets &sets, int first, int last);

// Label step of both vertical axes (in stored units) for the left axis'
// range, rounded to the display unit's decimals (global_digits < 200).
double labelIncrement(double min, double max, double unit_factor, int global_digits);

// Axis value in the chart's format "0.#########".
QString chartNumber(double value);
// A right-axis label for ticks `step` apart: the value to three significant
// digits of the step, so that a step of the left axis' raw tenth
// (0.960371083) labels 0.96, 1.92, ...
QString roundedAxisLabel(double value, double step);
// Only the last '.' of a label text stays.
QString keepLastDot(const QString &text);

// Pixel rectangle of a tolerance window, or false when it is not drawn.
// x/y turn a value into a pixel; plot is the plot area in pixels.
bool toleranceWindowRect(const step_t &w, bool timeView, const std::function<double(double)> &x,
                         const std::function<double(double)> &y, const QRectF &plot, QRectF &out);

// A change away from the Sequencer page is refused while a sequence runs
// and the access level is below 2.
bool may_leave_sequencer_page(bool seq_started, int supervisor);

// The 100 ms tick counts the scaling pause down between 1 and 11.
void countDownPanningDefeat(int &panning_defeat);

// The Graph page's chart area of the given size: the chart at (3, 3), its
// width less 286 and its height less 15; the value boxes in the 283 pixels
// right of the chart, as high as the chart.
struct GraphPageCells {
    QRect chart;
    QRect values;
};
GraphPageCells graph_page_cells(int width, int height);
