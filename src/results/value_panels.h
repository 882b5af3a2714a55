#pragma once
// Layout of the 42 value panels gb0..gb41 by a visibility mask (bit i for
// panel i): the shown panels stacked in order, 50 pixels apart from top 1.
#include <array>
#include <cstddef>
#include <cstdint>

constexpr int kValuePanels = 42;

struct ValuePanelLayout {
    std::array<bool, kValuePanels> visible{};
    std::array<int, kValuePanels> top{}; // of the shown panels
    int shown = 0;
    // Client height of the values window: the next free top plus 5.
    int client_height() const { return 50 * shown + 6; }
};

ValuePanelLayout value_panel_layout(uint64_t mask);
