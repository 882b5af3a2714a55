#pragma once
// Waits while the program keeps handling its events (ticks, sockets, input).
#include <functional>

// Returns true when done() became true, false when timeout_ms passed first.
bool pump_until(const std::function<bool()> &done, int timeout_ms);
