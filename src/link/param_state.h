#pragma once
// The parameter tables of the connected controller, the program names, the
// display units and the offset calibration; owned by the main window.
#include "link/offset_calibration.h"
#include "link/param_model.h"
#include "link/poller_state.h"
#include "link/units.h"

#include <QByteArray>
#include <array>
#include <functional>

struct ParamState {
    ParamState() { units.calib = &calib_params; }
    ParamState(const ParamState &) = delete;
    ParamState &operator=(const ParamState &) = delete;

    ParamTable program_params;                      // of the edited program
    std::array<ParamTable, STEP_COUNT> step_params; // its steps 0..15
    ParamTable calib_params;
    ParamTable basic_params;
    std::array<QString, MAX_PROGRAM_NAMES> program_names;

    UnitState units;
    OffsetCalibration offset;

    // Connect-time loader and cyclic generator.
    LoaderState loader;
    GeneratorState generator;
    PollerConfig config;
    ParamHooks hooks;

    bool refresh_required = false; // parameter pages show the tables anew at the next 100 ms tick
    bool refresh_running = false;  // the pages are being filled: their change events are no edits

    // Program p got a name from the controller: entry p of both program
    // selectors becomes program_selector_text(p, name).
    std::function<void(int p)> program_name_changed;

    // Every value, limit and flag as before a first load (at connect).
    void reset_tables();

    const ParamTable *table(ParamKind kind, int step = 0) const;
    ParamTable *table(ParamKind kind, int step = 0);
};

// "3: name" for program index 2.
QString program_selector_text(int p, const QString &name);
