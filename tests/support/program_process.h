#pragma once
// The real main program run as a child process for end-to-end tests.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testing_support {

// Starts spindora_QX offscreen with HOME and the XDG folders pointed into
// home, so it reads and writes nothing outside it; its stderr goes to ours
// (with SeparateChannels the test reads it). A display (":N") runs it on
// that X server instead. environment: "NAME=value" entries that replace
// those above (another runtime folder, say).
void startProgramIn(QProcess &proc, const QString &home, const QStringList &args,
                    const QString &display = QString(),
                    QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel,
                    const QStringList &environment = {});

// The program's timers run: its start-up has passed them.
bool programTimersRunning(const QProcess &proc);
// Waits, handling events, until the program's timers run (its start-up has
// passed them), or it ended, or the deadline passed; true when they run.
bool waitForProgramTimers(const QProcess &proc, int timeout_ms = 20000);

// Sends sig to the program if it still runs. A process that has already
// ended has no id; kill() with 0 would signal the whole process group, the
// test runner included.
void signalProgram(const QProcess &proc, int sig);

} // namespace testing_support
