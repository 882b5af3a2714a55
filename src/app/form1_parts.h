#pragma once
// The parts of the program that the main window calls and that are built
// in their own files, each behind its interface. The wiring (src/app/ui/
// form1_wiring.cpp) sets every pointer once at construction; a part not
// built yet points at Unwired. Tests put recording fakes here.
class AccessLevel;
class CursorAndValues;
class Exports;
class FootSwitch;
class IoBox;
class ParameterFiles;
class ParameterPages;
class Scanner;
class SequenceEditor;
class Sequencer;
class SequencerScans;

struct Form1Parts {
    AccessLevel *access = nullptr;         // supervisor, check_password
    Sequencer *sequencer = nullptr;        // manage_sequencer, seq_started, ...
    SequenceEditor *editor = nullptr;      // showlefty
    Scanner *scanner = nullptr;            // open_scanner, scan_line, barcode, scan_code
    IoBox *iobox = nullptr;                // reset_iobox, bitcheck_tick, io_status_line
    FootSwitch *footswitch = nullptr;      // midi_message, joystick, reset_on_connect
    ParameterPages *pages = nullptr;       // refresh_values, step sheets, designed boxes
    ParameterFiles *param_files = nullptr; // Timer3Timer, read_params_request
    CursorAndValues *cursor = nullptr;     // Chart1ClickSeries, unit_changed, show_value_items
    Exports *exports = nullptr;            // init_export_dialogs, btnexportClick, btnqdasClick

    // What a scan asks of the sequencer: prompts and buttons shown, answers.
    SequencerScans *sequencer_scans = nullptr;
};
