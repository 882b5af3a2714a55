#pragma once
// Curve files (".spg"): text, one point per line. The writer produces only
// the newest version; the reader takes every version we ever wrote.
#include "results/curve_sets.h"

#include <QByteArray>
#include <QString>

// A number in the fixed 23-character scientific form of the curve files.
QByteArray formatSpgNumber(double value);

// The whole V1.5 file for the actual set (unit_type 0 torque, else force).
QByteArray buildCurveFile(const CurveSets &sets, int unit_type);
// Writes it whole (temporary file, then rename); false when it failed.
bool save_graphics(const QString &filename, const CurveSets &sets, int unit_type);

enum class CurveTarget { Reference, Actual };

struct CurveLoadResult {
    enum Status {
        Loaded,
        UnknownVersion, // nothing loaded, nothing shown
        CannotOpen,     // Messages[4]
        SensorMismatch, // Messages[2]
    };
    Status status = CannotOpen;
    int points = 0;
};

// Reads a curve file into the chosen set. connected: a controller is
// connected (the sensor kind then stays); otherwise unit_type follows the
// file's sensor line.
CurveLoadResult loadCurveData(const QByteArray &bytes, CurveSets &sets, CurveTarget target, bool connected,
                              int &unit_type);
CurveLoadResult loadCurveFile(const QString &filename, CurveSets &sets, CurveTarget target, bool connected,
                              int &unit_type);
