#pragma once
// The cursor window's reading of the curves: which point it stands on, the
// values there, stepping, switching between the actual and the stored curve
// and the texts of its labels. The followed curve can be cleared or
// replaced while the window is open (a new rundown, a loaded file), so the
// index is brought back into the curve at every read.
#include "results/curve_sets.h"

#include <QString>

struct UnitState;

struct CursorValues {
    int index = 0;      // point of the followed curve
    double x_time = 0;  // seconds
    double x_angle = 0; // degrees
    double x = 0;       // cross-hair X: x_time or x_angle
    double y = 0;       // torque (N·m, or N for a force sensor)
    double speed = 0;   // 0 when the curve has none there
    double power = 0;   // 0 when the curve has none there
    bool xtime = false; // the cross-hair uses the time axis
};

class CursorModel {
public:
    explicit CursorModel(const CurveSets &sets) : sets(sets) {}

    // Checked "Stored Curve Cursor": the reference curve is followed.
    bool stored = false;
    CursorValues v;

    // Points of the followed torque/time curve.
    int pointCount() const;
    // Reads the values at v.index, first clamped into the followed curve.
    // False when that curve is empty (the window then closes).
    bool get_values();
    // One point back / forward, never past either end.
    void stepBack();
    void stepForward();

    // The box was switched to `checked`. Decides what is followed now and
    // where the cursor stands: an unusable choice is turned back (the box
    // shows *checked afterwards). False when neither curve has points.
    bool switchCurve(bool checked);

    // A click on point `index` of series n: taken when n is a torque series
    // of the followed curve (1 or 2 for actual, 3 or 4 for stored).
    bool clickSeries(int n, int index);

private:
    const CurveSeries &torqueTime(bool ofStored) const { return sets.series(ofStored ? 4 : 2); }
    const CurveSeries &torqueAngle(bool ofStored) const { return sets.series(ofStored ? 3 : 1); }
    const CurveSets &sets;
};

// Index of the last point of `target` whose X is at most x, searching from
// the end; the first point when every point lies right of x; 0 for an empty
// target.
int cursor_map_index(const CurveSeries &target, double x);

struct CursorLabels {
    QString y, time, angle, speed, power;
};
// Texts of the five value labels. The torque follows the display unit
// (loaded-curve format for the stored curve); time, angle, speed and power
// keep their own units whatever the sensor kind.
CursorLabels cursor_labels(const CursorValues &v, bool stored, UnitState &units);
