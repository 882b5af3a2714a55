#pragma once
// The main window's curve state: both curve sets, the recording state, the
// live-sample parser's state and the drop-file exchange.
#include "link/drop_files.h"
#include "link/live_samples.h"
#include "link/units.h"
#include "results/curve_sets.h"

struct CurveState {
    CurveSets sets;
    CurveRecording rec;
    LiveSampleState live;
    DropFileIo drop_io;
    // Set by the automatic curve save, read and cleared by the sequencer.
    bool seq_graph_saved = false;

    // Display unit and sensor kind; points at the parameters' unit state
    // once that exists, at a local one before.
    UnitState own_units;
    UnitState *units = &own_units;
};
