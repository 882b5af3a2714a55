#pragma once
// The chart's sixteen curves in two sets (actual and reference), kept apart
// from any widget so that the live-sample parser, the curve files and the
// exports work on them without a window. Points stay in arrival order.
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>

// Colours as #RRGGBB. kNoColor marks a point without a colour of its own.
namespace curve_colors {
constexpr uint32_t kNoColor = 0xFFFFFFFFu;
constexpr uint32_t actual_even = 0x4466A3;
constexpr uint32_t actual_odd = 0x00E0E0;
constexpr uint32_t reference_even = 0xF00000;
constexpr uint32_t reference_odd = 0xF000E0;
constexpr uint32_t crosshair = 0x9E53D2;
} // namespace curve_colors

// "No limit" in the step windows and the live torque limits.
constexpr double kNoLimit = 987654321.0;

class CurveSeries {
public:
    void clear();
    void reserve(int n);
    void append(double x, double y);
    // Torque series: a point with its step label and colour.
    void append(double x, double y, const QString &label, uint32_t color);
    int count() const { return int(xs.size()); }
    bool isEmpty() const { return xs.isEmpty(); }
    // Copy of the points, labels and per-point colours (not the look).
    void copyPointsFrom(const CurveSeries &other);

    // Extremes over the finite values, valid when count() > 0.
    double minX() const { return min_x; }
    double maxX() const { return max_x; }
    double minY() const { return min_y; }
    double maxY() const { return max_y; }

    QVector<double> xs, ys;
    QVector<QString> labels;  // torque series only
    QVector<uint32_t> colors; // torque series only
    bool color_each_point = false;
    uint32_t color = 0x4466A3; // the series' own colour
    bool active = false;
    bool right_axis = false;
    // Bumped by every change that is not an append, so a view can tell a
    // grown series from a replaced one.
    uint64_t generation = 0;

private:
    void widen(double x, double y);
    double min_x = 0, max_x = 0, min_y = 0, max_y = 0;
    bool has_extremes = false;
};

// Roles of the series, in the order the two sets pair them.
enum class CurveRole {
    TorqueAngle,
    TorqueTime,
    SpeedTime,
    SpeedAngle,
    PowerTime,
    PowerAngle,
    SecondAngle,
    SecondTime
};

class CurveSets {
public:
    static constexpr std::array<int, 8> kActual = {1, 2, 5, 7, 9, 11, 13, 14};
    static constexpr std::array<int, 8> kReference = {3, 4, 6, 8, 10, 12, 15, 16};

    CurveSets();
    // Series1 .. Series16; any other number gives an empty dummy that
    // swallows writes, so an outside index never reaches past the table.
    CurveSeries &series(int n);
    const CurveSeries &series(int n) const;
    CurveSeries &actual(CurveRole role) { return series(kActual[int(role)]); }
    CurveSeries &reference(CurveRole role) { return series(kReference[int(role)]); }

    void clearActual();
    void clearReference();
    // At a rundown start with "Rotate Graph to Reference" down: the actual
    // curves become the reference curves, torque points recoloured.
    void copyActualToReference();
    // Bumped on every change; the chart repaints when it moved.
    uint64_t revision = 0;

private:
    std::array<CurveSeries, 17> all;
    CurveSeries dummy;
};

// One program step's tolerance window, as drawn on the chart.
struct step_t {
    double upper = kNoLimit, lower = kNoLimit;
    double min_time = 0, max_time = 0, min_angle = 0, max_angle = 0;
    int used = 0; // 0 no sample yet, 1 first sample seen, 2 window set
};

constexpr int kStepWindows = 32;

// Recording state shared by the live samples, the chart and the curve save.
struct CurveRecording {
    bool graph_on = false;
    int global_step_no = -1;
    std::array<step_t, 33> step{};
    int tim1 = 0;
    int err_count = 0;
    bool angle_triggered = false;
    bool datadrop_shown = false;
    double trq_upper = kNoLimit, trq_lower = kNoLimit;

    void resetStepWindows()
    {
        for (int i = 0; i < kStepWindows; ++i)
            step[i].used = 0;
    }
};

// Label text for a step number, shared so that a long curve holds no copies.
QString stepLabel(int step);
