#pragma once
// The parameter tables of the connected controller, the program names, the
// display units and the offset calibration; owned by the main window.
#include "link/link_reports.h"
#include "link/offset_calibration.h"
#include "link/param_model.h"
#include "link/poller_state.h"
#include "link/units.h"

#include <QByteArray>
#include <array>

class AccessLevel;
class LinkPorts;
class ParamReports;
class ParameterPages;

// The tables take the link's parameter answers themselves.
struct ParamState : ParamAnswers {
    ParamState();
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

    // Where the loader and generator send, and whom they call; Unwired until
    // the wiring connects them (src/app/ui/form1_wiring.cpp).
    LinkPorts *ports;
    ParamReports *window;
    ParameterPages *pages;
    AccessLevel *access; // check_password at the end of a load

    bool refresh_required = false; // parameter pages show the tables anew at the next 100 ms tick
    // Set wherever a value or text of the tables is changed here (an edit, a
    // step, the offset calibration, a limit the pages enforce), as it may
    // then differ from the controller's. The write-back looks through the
    // 2,800 entries of the tables only while it is set, not on every tick;
    // it clears it once a look found nothing to send.
    bool write_back_due = true;
    int write_back_steps = -1;    // the steps that look covered
    bool refresh_running = false; // the pages are being filled: their change events are no edits

    // Every value, limit and flag as before a first load (at connect).
    void reset_tables();

    const ParamTable *table(ParamKind kind, int step = 0) const;
    ParamTable *table(ParamKind kind, int step = 0);

    // ParamAnswers: "PG", "CG" and "BG" into the tables.
    void param_answer(const QByteArray &frame, int act_edit_program) override;
    void calib_param_answer(const QByteArray &frame) override;
    void basic_param_answer(const QByteArray &frame) override;
};

// "3: name" for program index 2.
QString program_selector_text(int p, const QString &name);
