// The one place where the subsystems are connected: every interface pointer
// of the core and of the main window gets its owner here, once, when the
// window is constructed. Only pointers are stored, so the order of the lines
// does not matter. A part that is not built yet points at Unwired, which
// does nothing; building it means implementing its interface and changing
// its line here.
#include "app/ui/unit_main.h"
#include "app/unwired.h"

void TForm1::wire_subsystems()
{
    // The link core: where commands go and whom each frame is for.
    link.ports = &link_transport;
    link.reports = this;          // LinkReports: src/link/ui/form1_link.cpp
    link.param_answers = &params; // ParamAnswers: src/link/param_state.cpp
    link.results = this;          // StatusAndResults: src/link/ui/form1_status.cpp
    link.curves = this;           // LiveCurves: src/results/ui/form1_curves.cpp

    // The loader and the cyclic generator.
    params.ports = &link_transport;
    params.window = this; // ParamReports: src/link/ui/form1_params.cpp
    params.pages = &unwired();
    params.access = &unwired();

    // Parts not built yet: their seams do nothing.
    parts.access = &unwired();      // access levels
    parts.sequencer = &unwired();   // workpiece cycle and step execution
    parts.editor = &unwired();      // sequence editor
    parts.scanner = &unwired();     // scanner port and scan dispatcher
    parts.iobox = &unwired();       // I/O box link
    parts.footswitch = &unwired();  // MIDI and joystick foot switch
    parts.pages = &unwired();       // parameter pages
    parts.param_files = &unwired(); // parameter files
    parts.cursor = &unwired();      // cursor and values windows
    parts.exports = &unwired();     // workbook and Q-DAS exports
}
