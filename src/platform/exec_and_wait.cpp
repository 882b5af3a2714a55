#include "platform/exec_and_wait.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

int ExecAndWait(const QString &program, const QStringList &args, const QString &working_folder)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setWorkingDirectory(working_folder);
    process.start(program, args);
    if (!process.waitForStarted())
        return -1;
    // The event loop may notice the end first; then the state tells.
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(0)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(50);
    }
    // A tool that was killed or crashed did not succeed.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
