#pragma once
// Calls that connecting, disconnecting and the ticks make into other parts
// of the program. Their owners set them when they build their controls; an
// unset call does nothing (a query answers false / the default).
#include <QByteArray>
#include <QString>

#include <functional>

struct LinkCalls {
    // Connect.
    std::function<void()> reset_iobox;      // I/O box state and its receive buffer cleared
    std::function<void()> reset_on_connect; // restore_running, footswitch_triggered, global_step_no,
                                            // firmware_update_shown
    std::function<bool(const QString &port)> open_scanner; // true when the scanner port is open
    std::function<void()> reset_live_samples;             // Series1 hidden, speed history zeroed, err_count 0
    std::function<void()> reset_params;                   // parameter tables, refresh_running false
    std::function<void()> seq_stop_request;               // a running sequence stops
    std::function<void(const QByteArray &)> midi_message; // foot switch MIDI input

    // Both.
    std::function<void()> check_password;
    std::function<int()> supervisor;

    // Ticks.
    std::function<void()> joystick;            // when the foot switch is "sq-PEDAL"
    std::function<void()> manage_sequencer;    // every 11th 5 ms tick
    std::function<void()> refresh_values;      // parameter pages
    std::function<void()> panning_defeat_tick; // chart
    std::function<QString()> io_status_line;   // status panel 6
};
