// The one place where the subsystems are connected: every interface pointer
// of the core and of the main window gets its owner here, once, when the
// window is constructed. Only pointers are stored, so the order of the lines
// does not matter. A part that is not built yet points at Unwired, which
// does nothing; building it means implementing its interface and changing
// its line here.
#include "app/ui/unit_main.h"
#include "app/unwired.h"
#include "sequencer/ui/sequencer_part.h"

void TForm1::wire_subsystems()
{
    // The link core: where commands go and whom each frame is for.
    link_.ports = &link_transport_;
    link_.reports = this;           // LinkReports: src/link/ui/form1_link.cpp
    link_.param_answers = &params_; // ParamAnswers: src/link/param_state.cpp
    link_.results = this;           // StatusAndResults: src/link/ui/form1_status.cpp
    link_.curves = this;            // LiveCurves: src/results/ui/form1_curves.cpp

    // The converters that the logged results start tell their failures.
    results_.converters.reports = this; // ConverterReports: src/link/ui/form1_daily_log.cpp

    // The curves show torques in the parameters' display unit.
    curves_.units = &params_.units;

    // The loader and the cyclic generator.
    params_.ports = &link_transport_;
    params_.window = this;     // ParamReports: src/link/ui/form1_params.cpp
    params_.pages = &pages_;   // ParameterPages: src/link/ui/param_pages*.cpp
    params_.access = &access_; // access levels: src/app/ui/form1_access.cpp

    // The access level: the PIN dialog's text and the controls it opens.
    parts_.access = &access_;

    // The sequence editor's window: its learn buttons follow the box.
    parts_.editor = this; // SequenceEditor: src/sequencer/ui/form1_seq_edit.cpp

    // The cursor and values windows and the workbook and Q-DAS exports.
    parts_.cursor = &result_windows_;  // CursorAndValues: src/results/ui/result_windows.cpp
    parts_.exports = &result_windows_; // Exports: the same object

    // The sequencer: workpiece cycle and step execution, a child of the
    // window; scans answer its prompts.
    auto *sequencer = new SequencerPart(*this);
    parts_.sequencer = sequencer;
    parts_.sequencer_scans = sequencer;

    // The scanner port and the scan dispatcher: src/sequencer/ui/scan_dispatcher.cpp.
    parts_.scanner = &scanner_;

    // The parameter pages (src/link/ui/param_pages*.cpp) and files
    // (src/link/ui/form1_param_files.cpp).
    parts_.pages = &pages_;
    parts_.param_files = &param_files_part_;

    // The I/O box link (src/link/iobox_link.cpp; its keys and arm side reach
    // parts_.sequencer and parts_.editor) and the foot switch
    // (src/link/footswitch_input.cpp).
    parts_.iobox = &iobox_link_;
    parts_.footswitch = &footswitch_;
}
