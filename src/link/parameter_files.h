#pragma once
// Parameter files as the rest of the program asks for them: the deferred
// load that the scan dispatcher or the sequencer requests and the window
// timer Timer3 carries out, and the firmware update's backup and restore.
#include <QString>

class ParameterFiles {
public:
    virtual ~ParameterFiles() = default;

    // Timer3, every 100 ms: carries out a requested load.
    virtual void Timer3Timer() = 0;
    // read_params_request: the file is loaded into the controller at the
    // next Timer3 turn.
    virtual void read_params_request(const QString &filename) = 0;
    // Still requested (the sequencer waits until the load has run).
    virtual bool read_params_requested() const = 0;

    // The firmware update: every parameter of the connected controller into
    // a file, and that file back into the controller (read_calib with the
    // calibration parameters, ask_update with the questions, dialog with the
    // load options, load_program 0 for all programs). Each waits for the
    // link and is true only when it completed.
    virtual bool save_params(const QString &filename) = 0;
    virtual bool read_params(const QString &filename, bool read_calib, bool ask_update, bool dialog,
                             int load_program) = 0;
};
