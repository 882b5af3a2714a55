#pragma once
// Turns SIGTERM, SIGINT and SIGHUP (a session ending, Ctrl+C, the terminal
// that started the program closing) into a Qt signal on the GUI thread,
// through a self-pipe, so the program can close the same way as through its
// close button.
#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; only one instance may exist.
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    void terminationRequested(int signalNumber);

private:
    void readPipe();
    QSocketNotifier *notifier_ = nullptr;
    bool hangup_handled_ = false;
};
