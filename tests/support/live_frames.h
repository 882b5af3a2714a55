#pragma once
// Builds live-sample frames the way the controller lays them out.
#include <QString>

struct LiveFrame {
    QString torque = "0"; // "IDLE" or an "E..." text pass through as given
    QString second = "0";
    QString angle = "0";
    int code = 0; // sample interval code, 0..15
    int counter = 0;
    QString speed = "0";
    QString power = "0";
    QString step = "-1";
    QString upper = "----------";
    QString lower = "----------";
    int length = 88; // 45: no speed, 66: no step, 88: complete
};

QString buildLiveFrame(const LiveFrame &f);
