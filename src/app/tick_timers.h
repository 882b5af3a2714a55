#pragma once
// The three periodic ticks of the main window (5 ms, 100 ms, 10 ms) and
// their busy flags. One timer thread drives all three: the periods share
// a grid, so the thread wakes 200 times a second instead of 310.
#include "platform/mm_timer.h"

#include <atomic>

struct TickTimers {
    MMTimer timers;
    // Busy flags: a timer posts its message only while its flag is clear.
    // Written only on the GUI thread, read by the timer thread.
    std::atomic<bool> mm_timer_running{false};
    std::atomic<bool> refresh_timer_running{false};
    std::atomic<bool> bitcheck_timer_running{false};
    // Guard of the 5 ms tick's work; set for good when the window closes.
    bool timer_running = false;
};
