// Starts the real program offscreen in a throw-away home folder, waits until
// its timers run (FormShow has passed their start), ends it with SIGTERM or
// SIGINT and expects the orderly shut-down: settings written, exit status 0.
#include "support/program_process.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

namespace {

// The one thread that drives the three ticks.
bool timersRunning(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + "/comm"));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "mmtimers")
            return true;
    }
    return false;
}

} // namespace

TEST(Smoke, StartsOffscreenAndEndsCleanlyOnSigterm)
{
    for (int sig : {SIGTERM, SIGINT}) {
        QTemporaryDir home;
        QProcess proc;
        testing_support::startProgramIn(proc, home.path(), {"/i:smoke"});
        ASSERT_TRUE(proc.waitForStarted(10000));
        QDeadlineTimer deadline(20000);
        while (!timersRunning(proc.processId()) && !deadline.hasExpired() &&
               proc.state() == QProcess::Running)
            QThread::msleep(10);
        ASSERT_TRUE(timersRunning(proc.processId()));
        testing_support::signalProgram(proc, sig);
        ASSERT_TRUE(proc.waitForFinished(20000));
        EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit) << sig;
        EXPECT_EQ(proc.exitCode(), 0) << sig;
        // The shut-down wrote the instance's settings file.
        EXPECT_TRUE(QFile::exists(home.path() + "/.config/spindora_QX/spindora_QXsmoke.ini")) << sig;
    }
}
