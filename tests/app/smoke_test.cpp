// Starts the real program offscreen in a throw-away home folder, waits until
// its timers run (FormShow has passed their start), ends it with SIGTERM or
// SIGINT and expects the orderly shut-down: settings written, exit status 0.
#include "support/program_process.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

TEST(Smoke, StartsOffscreenAndEndsCleanlyOnSigterm)
{
    for (int sig : {SIGTERM, SIGINT}) {
        QTemporaryDir home;
        QProcess proc;
        testing_support::startProgramIn(proc, home.path(), {"/i:smoke"});
        ASSERT_TRUE(proc.waitForStarted(10000));
        ASSERT_TRUE(testing_support::waitForProgramTimers(proc));
        testing_support::signalProgram(proc, sig);
        ASSERT_TRUE(proc.waitForFinished(20000));
        EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit) << sig;
        EXPECT_EQ(proc.exitCode(), 0) << sig;
        // The shut-down wrote the instance's settings file.
        EXPECT_TRUE(QFile::exists(home.path() + "/.config/spindora_QX/spindora_QXsmoke.ini")) << sig;
    }
}
