#pragma once
// What one scanned line does. Every scan, from the scanner or from the scan
// drop file, is cleaned up, checked for a command word and then either
// answers the sequencer or, without the sequencer, clears the result table,
// asks for a parameter file and fills the result header fields. The window
// gathers what is visible, asks here what to do, and carries it out.
#include "sequencer/scan_fields.h"

#include <QString>

// CR and LF taken out everywhere, then blanks and control characters (codes
// up to 32) cut from both ends. The result may be empty; an empty scan takes
// the same road as any other.
QString clean_scan(const QString &data);

enum class ScanAction {
    PressEnter,    // "ENTER" / "CR": Return in the dialog in front
    Export,        // "EXPORT": workbook export of the result table
    QsExport,      // "QSEXPORT": Q-DAS export
    SeqNg,         // "NG" while the N.G. button is shown
    SeqConfirmOk,  // "OK" while the remove-part acknowledgement is shown
    SeqOk,         // "OK" while the OK button is shown
    IdInput,       // the scan is the identifier the prompt waits for
    CountInput,    // the scan is the production quantity
    ScanStep,      // a Scan step takes the scan
    StartSequence, // no sequence runs: load and start the one the fields name
    Ignore,        // nothing at all
    Standalone,    // without the sequencer: see plan_standalone
};

// What the sequencer shows at the moment of the scan.
struct SequencerView {
    bool ng_visible = false;       // the N.G. button of an Other step
    bool ok_visible = false;       // the OK button of an Other step
    bool confirm_visible = false;  // the remove-part acknowledgement
    bool id_input_visible = false; // the identifier prompt
    bool count_visible = false;    // the quantity prompt
    bool scan_required = false;    // a Scan step waits
    bool idle = false;             // the load button is enabled and the stop button is not
};

// The first test that holds decides: command words in either mode, then the
// sequencer's answers in their order, else the scan outside the sequencer.
ScanAction decide_scan(const QString &scan, bool sequencer_enabled, const SequencerView &view);

// Scans are handled while a message box of an earlier scan waits, which is how
// a scanned "ENTER" answers it; each such box holds the handling of its scan
// open, one inside the other. Beyond this many, a further scan is refused, so
// that a device flooding the line with lines cannot pile up boxes until the
// program runs out of stack.
constexpr int kMaxWaitingScans = 8;
// Whether a scan is handled while `waiting` earlier scans are still being
// handled: command words always (they open nothing and answer those boxes),
// any other scan only below kMaxWaitingScans.
bool scan_may_nest(const QString &scan, int waiting);

// The sequence a scan names while no sequence runs: the fields with the
// functions 1 to 3 joined, plus ".sps". file is empty when the joined name
// could leave the sequence folder; such a name names no file.
struct SequencePlan {
    ParsedScan parsed;
    QString file;
};
SequencePlan plan_sequence_start(const QString &scan, const qr_config_t &cfg);

// The result header fields a scan fills; an empty text leaves its field as
// it is.
struct HeaderFields {
    QString partno;   // functions 2 and 4
    QString partname; // function 5
    QString batch;    // function 6
    QString comment;  // functions 3 and 7
};
HeaderFields header_fields(const ParsedScan &parsed, const qr_config_t &cfg);

struct StandaloneSettings {
    bool bc_clear = false;     // a scan first clears the result table
    bool bc_parameter = false; // a scan names a parameter file
    bool bc_unfound = false;   // a missing file makes the scan a part number
    QString bc_parameter_path;
    QString barcode_prefix;
    qr_config_t qr_config;
};

enum class ParamChoice {
    None,       // parameter files are not chosen by scans
    Request,    // load param_file; the scan becomes scan_code
    PartNumber, // no such file: the part number becomes unfound_partno
    NotFound,   // no such file: stop capture, "Parameter file not found!"
};

// A scan without the sequencer, in the order the window carries it out:
// clear the table, the parameter file, then the header fields (which replace
// a part number set by the parameter step).
struct StandalonePlan {
    ParsedScan parsed;
    bool clear_results = false;
    ParamChoice param = ParamChoice::None;
    QString param_file;     // Request
    QString unfound_partno; // PartNumber
    HeaderFields header;
};
// The parameter file is the whole scan plus ".sdp" in bc_parameter_path,
// found without regard to case; a scan that could leave that folder names
// no file.
StandalonePlan plan_standalone(const QString &scan, const StandaloneSettings &settings);
