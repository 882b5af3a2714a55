#pragma once
// The Q-DAS characteristic switches (on when > 0), kept in the settings file
// under [QS] "item_" + field name, in this order.
#include <array>

struct qs_config_t {
    int result = 0;
    int step = 0;
    std::array<int, 9> torque{}; // torque_0 (total) .. torque_8
    std::array<int, 9> angle{};  // angle_0 .. angle_8
    std::array<int, 9> time{};   // time_0 .. time_8
};

// Field n (0..28) in the record's order; nullptr outside.
int *qs_config_field(qs_config_t &config, int n);
const int *qs_config_field(const qs_config_t &config, int n);
// "result", "step", "torque_0" .. "time_8" for n = 0..28.
const char *qs_config_field_name(int n);
constexpr int qs_config_field_count = 29;
