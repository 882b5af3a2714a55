#pragma once
// The three periodic timers of the main window (5 ms, 100 ms, 10 ms) and
// their busy flags.
#include "platform/mm_timer.h"

#include <atomic>

struct TickTimers {
    MMTimer mmTimer;
    MMTimer refreshTimer;
    MMTimer bitcheckTimer;
    // Busy flags: a timer posts its message only while its flag is clear.
    // Written only on the GUI thread, read by the timer threads.
    std::atomic<bool> mm_timer_running{false};
    std::atomic<bool> refresh_timer_running{false};
    std::atomic<bool> bitcheck_timer_running{false};
    // Guard of the 5 ms tick's work; set for good when the window closes.
    bool timer_running = false;
};
