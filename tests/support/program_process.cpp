/*
 * Starts the program binary with a private home and private XDG folders, learns from its open
 * descriptors under /proc whether its kernel timer exists, and sends it signals. The timer checks
 * and the signal use the process id that the start in startProgramIn gives.
 */
#include "program_process.h"

#include "wait.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <csignal>
#include <unistd.h>

namespace testing_support {

void startProgramIn(QProcess &proc, const QString &home, const QStringList &args, const QString &display,
                    QProcess::ProcessChannelMode channels, const QStringList &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_CONFIG_DIRS", home + "/etc-xdg");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_RUNTIME_DIR", home);
    env.insert("QT_QPA_PLATFORM", display.isEmpty() ? "offscreen" : "xcb");
    if (!display.isEmpty())
        env.insert("DISPLAY", display);
    // Each name=value entry overrides the defaults above; everything after the first '=' is the
    // value.
    for (const QString &entry : environment)
        env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
    proc.setProcessEnvironment(env);
    proc.setProcessChannelMode(channels);
    proc.start(QStringLiteral(SPINDORA_BIN_DIR "/spindora_QX"), args);
}

bool programTimersRunning(const QProcess &proc)
{
    // The kernel timer that drives the three ticks.
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(proc.processId()));
    for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        // readlink writes no terminating zero; the zeroed buffer and the size less one keep target
        // terminated.
        if (::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target - 1) > 0 &&
            QByteArray(target) == "anon_inode:[timerfd]")
            return true;
    }
    return false;
}

bool waitForProgramTimers(const QProcess &proc, int timeout_ms)
{
    // Events are handled meanwhile: a simulated controller in this process
    // keeps answering. A process still starting is waited for too.
    waitFor([&] { return proc.state() == QProcess::NotRunning || programTimersRunning(proc); }, timeout_ms);
    // The wait also ends when the process has stopped, so the state is checked again here.
    return proc.state() == QProcess::Running && programTimersRunning(proc);
}

void signalProgram(const QProcess &proc, int sig)
{
    const qint64 pid = proc.processId();
    // Without a started process the id is 0, which kill would treat as this whole process group.
    if (pid > 0)
        ::kill(pid_t(pid), sig);
}

} // namespace testing_support
