#include "program_process.h"

#include <QProcessEnvironment>

#include <csignal>

namespace testing_support {

void startProgramIn(QProcess &proc, const QString &home, const QStringList &args, const QString &display)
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
    proc.setProcessEnvironment(env);
    proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proc.start(QStringLiteral(SPINDORA_BIN_DIR "/spindora_QX"), args);
}

void signalProgram(const QProcess &proc, int sig)
{
    const qint64 pid = proc.processId();
    if (pid > 0)
        ::kill(pid_t(pid), sig);
}

} // namespace testing_support
