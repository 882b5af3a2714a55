#pragma once
// Live samples: the controller streams one frame per measurement while a
// rundown runs; each frame becomes points of the actual curve set.
#include "results/curve_sets.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>

struct LiveSampleState {
    // Inputs (settings and the rotate toggle).
    int auto_save_graph = 0;
    int rot_speed_samples = 2;
    bool btnrotate = false;

    bool triggered = false;
    bool last_triggered = false;
    QString trqtest_errorstring;
    int last_index = 0;
    double rot_speed = 0;
    bool rot_speed_present = false;
    bool rot_speed_valid = false;
    int rot_speed_started = 0;
    int rot_speed_started_count = 0;
    std::array<double, 100> angle_values{};
    bool save_graph_required = false;

    // Values of the last torque frame (an error frame keeps them).
    double torque = 0;
    double second = 0;
    double power = 0;

    // What a connect resets.
    void resetOnConnect(CurveRecording &rec);
};

// The speed estimate's span, kept inside the 100 angles we remember so the
// estimate never divides by zero nor reads before the history.
int effectiveSpeedSamples(int rot_speed_samples);

// Handles one complete frame, start byte to end byte. rundownEnded is called
// when a rundown ends (the chart shows the finished curve at once).
void parse_live_sample(const QString &frame, LiveSampleState &st, CurveRecording &rec, CurveSets &sets,
                       const std::function<void()> &rundownEnded = {});
void parse_live_sample(const QByteArray &frame, LiveSampleState &st, CurveRecording &rec, CurveSets &sets,
                       const std::function<void()> &rundownEnded = {});
