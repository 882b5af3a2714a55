#include "common/saturate.h"
#include "sequencer/sequencer_ports.h"

#include <algorithm>
#include <cmath>

int seq_arm_distance(int x, int y, int target_x, int target_y)
{
    const double dx = std::abs(double(x) - target_x);
    const double dy = std::abs(double(y) - target_y);
    // A target far out of the box's range (a hand-edited file) stays far:
    // a distance beyond int must not wrap into one inside the tolerance.
    return saturate_int(std::sqrt(dx * dx + dy * dy));
}

seq_circle_box seq_circle_geometry(const seq_circle &c, int width, int height)
{
    const double sx = width / 600.0;
    const double sy = height / 244.0;
    // Size and place come from the sequence file: computed wide, so an
    // absurd value draws off the picture instead of wrapping onto it.
    const double h = c.size / 2;
    seq_circle_box b;
    b.pen = saturate_int(c.size * sx / 10);
    b.left = saturate_int(sx * (c.x - h));
    b.top = saturate_int(sy * (c.y - h));
    b.right = saturate_int(sx * (c.x + h));
    b.bottom = saturate_int(sy * (c.y + h));
    return b;
}
