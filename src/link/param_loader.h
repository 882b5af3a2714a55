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

// The loader's states, kept in LoaderState::get_params_status. Their numbers
// are part of the contract: setting 0 (with get_params_request) starts a
// load, 255 means none runs.
namespace load {
enum State : int {
    start = 0,
    announce_ports = 2, // LAN: the UDP ports straight onto the socket
    ask_version = 3,
    version_answered = 4,
    version_known = 7,
    ask_program_count = 10,
    program_count_answered = 11,
    ask_program_name = 12,
    program_name_answered = 13,
    names_done = 14,
    ask_program_list = 15, // a program change starts here
    program_list_answered = 16,
    ask_step_list = 17,
    step_list_answered = 18,
    program_params = 20,
    ask_program_params = 22,
    program_params_answered = 23,
    next_step = 24,
    ask_step_params = 26,
    step_params_answered = 27,
    count_step = 28,
    tables_wanted = 29, // only a full load goes on with the basic and calibration tables
    ask_basic_list = 30,
    basic_list_answered = 31,
    list_basic_requests = 32,
    ask_basic_param = 33,
    basic_param_answered = 34,
    basic_params_done = 35,
    ask_calib_list = 40,
    calib_list_answered = 45,
    list_calib_requests = 50,
    ask_calib_param = 55,
    calib_param_answered = 60,
    ask_serial = 70,
    ask_clock_reference = 75,
    clock_reference_answered = 76,
    set_start_inhibit = 80,
    start_inhibit_sent = 85,
    finish = 90,
    done = 255,
};
} // namespace load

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
