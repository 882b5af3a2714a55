#pragma once
// The operator's tool commands and the controller clock setting, as queued
// on the command ring.
#include "link/link_state.h"

#include <QByteArray>
#include <QDateTime>

namespace tool_cmd {
constexpr char START[] = "G1";
constexpr char UNSCREW[] = "G2";
constexpr char ZERO[] = "RO";
} // namespace tool_cmd

// kind + the program number (0-based item index of the chooser) as four
// upper-case hex digits; false and nothing queued while no program is chosen
// (index -1, before the controller's program list arrived).
bool queue_tool_command(LinkState &s, const char *kind, int program_index);

// "TS" + t as yymmddhhnnss (24-hour).
QByteArray set_clock_command(const QDateTime &t);

// The clock is set within 10 ms after a whole second of the PC clock. One
// try: inside that window it queues "TS" + the time, then "TR", and returns
// 0; otherwise it queues nothing and returns the milliseconds to wait before
// the next try.
constexpr int SET_CLOCK_WINDOW_MS = 10;
int set_clock_try(LinkState &s);
