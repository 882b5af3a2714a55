#pragma once
// SIGTERM, SIGINT and SIGHUP (a session ending, Ctrl+C, a service manager,
// a closed terminal) close the program the way its close box does, whatever
// it is doing: the main window's shut-down runs (disconnect, timers stopped,
// settings written, waiting result lines kept) and the program ends.
//
// A modal box or dialog would otherwise hold the shut-down up until someone
// clicks it: every one open at the signal is closed (as Cancel would, so it
// confirms nothing: the controller error window asks for no clear), and so
// is every one that opens afterwards, the boxes of the shut-down itself
// included. The text of a box closed that way, and of every notice that is
// open or opens after the signal (they are not modal), goes to the error
// output, so nothing they said is lost. When the signal comes during
// the start-up sequence or the 5 ms tick's work, the shut-down runs as soon
// as that has finished (TForm1::request_close).
#include "platform/termination_signals.h"

#include <QObject>

class SignalClose : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; create it before anything can ask the user.
    explicit SignalClose(QObject *parent = nullptr);
    ~SignalClose() override;

    // A signal has come.
    bool requested() const { return requested_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void on_signal();

    TerminationSignals signals_;
    bool requested_ = false;
};
