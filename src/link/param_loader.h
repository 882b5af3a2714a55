#pragma once
// The connect-time loader: asks the controller, one command at a time, for
// its identity, programs and parameters, and finishes the load.
#include "link/link_state.h"
#include "link/param_state.h"

// Firmware thresholds of the load and the poll.
constexpr int FIRMWARE_CLOCK = 20100;         // "TR" at the end of a load, "TG" in the poll
constexpr int FIRMWARE_START_INHIBIT = 20300; // start inhibit re-sent after every load
constexpr int FIRMWARE_PROGRAM_NAMES = 20403; // program names asked for
constexpr int firmware_required = 21405;      // below: update notice

// A full load at connect (identity, names, every table) or a load of the
// edited program's parameters only. Restarts a running load.
void request_param_load(ParamState &p, bool full);

// What the connect routine does to this state: tables reset, a full load
// requested, the generator started.
void params_connect(ParamState &p);

// One state of the loader per call; false on the call that finishes.
bool get_params(LinkState &link, ParamState &p);

// The edited program was chosen: reload only its parameters; later program
// and step writes go to it.
void choose_edit_program(LinkState &link, ParamState &p, int program);
