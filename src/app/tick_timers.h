#pragma once
// The three periodic ticks of the main window (5 ms, 100 ms, 10 ms) and
// their busy flags. One kernel timer read on the window's thread drives all
// three on one grid, so the thread wakes 200 times a second and no other
// thread wakes with it.
#include "app/tick_questions.h"
#include "platform/busy_flag.h"
#include "platform/timerfd_ticks.h"

struct TickTimers {
    TimerFdTicks timers;
    // Busy flags: a tick that falls due while its flag is set is dropped.
    BusyFlag mm_timer_running;
    BusyFlag refresh_timer_running;
    BusyFlag bitcheck_timer_running;
    // Guard of the 5 ms tick's work; set for good when the window closes.
    bool timer_running = false;
    // What the 5 ms tick's work asks the operator, shown after it returned.
    TickQuestions questions{timer_running};
};
