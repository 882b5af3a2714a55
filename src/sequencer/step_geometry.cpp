#include "sequencer/sequencer_ports.h"

#include <algorithm>
#include <climits>
#include <cmath>

int seq_arm_distance(int x, int y, int target_x, int target_y)
{
    const double dx = std::abs(double(x) - target_x);
    const double dy = std::abs(double(y) - target_y);
    // A target far out of the box's range (a hand-edited file) stays far:
    // a distance beyond int must not wrap into one inside the tolerance.
    return int(std::lround(std::min(std::sqrt(dx * dx + dy * dy), double(INT_MAX))));
}

seq_circle_box seq_circle_geometry(const seq_circle &c, int width, int height)
{
    const double sx = width / 600.0;
    const double sy = height / 244.0;
    const int h = c.size / 2;
    seq_circle_box b;
    b.pen = int(std::lround(c.size * sx / 10));
    b.left = int(std::lround(sx * (c.x - h)));
    b.top = int(std::lround(sy * (c.y - h)));
    b.right = int(std::lround(sx * (c.x + h)));
    b.bottom = int(std::lround(sy * (c.y + h)));
    return b;
}
