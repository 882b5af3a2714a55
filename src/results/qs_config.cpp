/*
 * Maps a flat field number 0..28 to one int of a qs_config_t and to its name, so settings code can
 * walk every switch in one loop; both lookups share one numbering: result, step, then nine torque,
 * nine angle and nine time entries.
 */
#include "results/qs_config.h"

#include <array>

namespace {

constexpr std::array<const char *, qs_config_field_count> kNames = {
    "result",   "step",     "torque_0", "torque_1", "torque_2", "torque_3", "torque_4", "torque_5",
    "torque_6", "torque_7", "torque_8", "angle_0",  "angle_1",  "angle_2",  "angle_3",  "angle_4",
    "angle_5",  "angle_6",  "angle_7",  "angle_8",  "time_0",   "time_1",   "time_2",   "time_3",
    "time_4",   "time_5",   "time_6",   "time_7",   "time_8"};

} // namespace

int *qs_config_field(qs_config_t &config, int n)
{
    if (n == 0)
        return &config.result;
    if (n == 1)
        return &config.step;
    // Each array takes nine numbers from its base, so n = 13 gives angle[2].
    if (n >= 2 && n < 11)
        return &config.torque[n - 2];
    if (n >= 11 && n < 20)
        return &config.angle[n - 11];
    if (n >= 20 && n < 29)
        return &config.time[n - 20];
    return nullptr;
}

const int *qs_config_field(const qs_config_t &config, int n)
{
    return qs_config_field(const_cast<qs_config_t &>(config), n);
}

const char *qs_config_field_name(int n)
{
    return (n >= 0 && n < qs_config_field_count) ? kNames[n] : "";
}
