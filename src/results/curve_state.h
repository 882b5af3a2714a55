#pragma once
// The main window's curve state: both curve sets, the recording state, the
// live-sample parser's state and the drop-file exchange.
#include "link/curve_save_failures.h"
#include "link/drop_files.h"
#include "link/live_samples.h"
#include "link/units.h"
#include "results/curve_sets.h"

#include <QString>

struct CurveState {
    CurveSets sets;
    CurveRecording rec;
    LiveSampleState live;
    DropFileIo drop_io;
    // The drop files' folder (the documents folder), taken at each connect:
    // finding it reads a file, and the exchange runs 18 times a second.
    QString drop_folder;
    // Set by the automatic curve save, read and cleared by the sequencer.
    bool seq_graph_saved = false;
    // Curves the automatic save could not write, for its notice.
    CurveSaveFailures save_failures;

    // Display unit and sensor kind; points at the parameters' unit state
    // once that exists, at a local one before.
    UnitState own_units;
    UnitState *units = &own_units;
};
