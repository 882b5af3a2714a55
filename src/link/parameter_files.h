#pragma once
// Parameter files as the rest of the program asks for them: the deferred
// load that the scan dispatcher or the sequencer requests and the window
// timer Timer3 carries out.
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
};
