// Calls of the main window into subsystems whose work lives elsewhere. Each
// does nothing until its owner defines it in its own file; then delete the
// definition here. One block per subsystem, to keep edits apart.
#include "app/ui/unit_main.h"

// ---- Settings, languages, branding ----


// ---- I/O box ----

void TForm1::bitcheck_tick() {}

// ---- Parameters and units ----

void TForm1::number_step_tab_order() {}

void TForm1::create_step_sheets() {}

void TForm1::Timer3Timer() {}

// ---- Results, chart, exports ----


void TForm1::show_value_items() {}

void TForm1::init_export_dialogs() {}

void TForm1::btnexportClick() {}

void TForm1::btnqdasClick() {}

// ---- Controls of the pages, one builder per subsystem ----


void TForm1::build_sequencer_controls() {}
