#pragma once
// Waits while the program keeps handling its events (ticks, sockets, input).
#include <functional>

// Returns true when done() became true, false when timeout_ms passed first
// or the program is ending.
bool pump_until(const std::function<bool()> &done, int timeout_ms);

// Set once the main window has run its shut-down: whatever a wait still
// waits for will not come, and the program should end rather than wait out
// a deadline (a wait around the shut-down, a loop of waits such as the
// firmware update's). A new main window clears it.
void set_program_ending(bool ending);
bool program_ending();
