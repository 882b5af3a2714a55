#pragma once
// The up and down buttons of a parameter: one step per click and, while a
// mouse button is held, more steps on a schedule that speeds up.
#include "link/param_edit.h"

// One step of the parameter up or down: torques (codes 1 and 8) move until
// the shown text changes (one digit of its last decimal), bounded by max
// and min; every other value by one. Requests a refresh. Runs also while
// the pages are being refreshed.
void step_param(ParamState &s, const ParamAddress &a, bool up);

// Auto-repeat: the wait after the given number of steps made (from 1):
// 300 ms after each of the first four, then halved after each step while
// above 2 ms (150, 75, 37, 18, 9, 4, 2, 2, ...).
int repeat_wait_ms(int steps_made);
