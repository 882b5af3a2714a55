#pragma once
// Numbers from the controller, a file or the settings are computed wide and
// then held to int: a value beyond the range becomes the nearest end of it
// instead of wrapping into an unrelated (often plausible) number.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

inline int saturate_int(int64_t v)
{
    return int(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Rounded to the nearest whole number, halves away from zero.
inline int saturate_int(double v)
{
    return int(std::lround(
        std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()))));
}
