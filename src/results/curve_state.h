#pragma once
// The main window's curve state: both curve sets, the recording state, the
// live-sample parser's state and the drop-file exchange, with the few calls
// into parts of the program that other subsystems own.
#include "link/drop_files.h"
#include "link/live_samples.h"
#include "link/units.h"
#include "results/curve_sets.h"

#include <QString>

#include <functional>

struct CurveState {
    CurveSets sets;
    CurveRecording rec;
    LiveSampleState live;
    DropFileIo drop_io;
    bool seq_graph_saved = false;

    // Display unit and sensor kind; points at the parameters' unit state
    // once that exists, at a local one before.
    UnitState own_units;
    UnitState *units = &own_units;

    // Calls into other subsystems; unset ones do nothing.
    std::function<void(const QString &)> scan_line;          // scan dispatcher
    std::function<QString()> sensor_serial;                  // caption of xlb_serial
    std::function<void(AutoSaveContext &)> sequence_context; // seq_started, ids, step, time
    std::function<void()> discard_command_input;             // flushcomm
    std::function<void(const QString &)> message_box;        // modal, empty caption, OK
    std::function<bool()> may_leave_sequencer_page;          // seq_started / supervisor
    std::function<int()> digital_out;                        // controller outputs (status answer)
    std::function<char()> ext_tf;                            // second channel kind (status answer)
    std::function<QString()> ext_unit_string;                // second channel unit (status answer)
};
