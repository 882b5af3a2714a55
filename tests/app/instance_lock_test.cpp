// One program per instance, with the real program started twice in one
// home folder: the second start of a running instance is refused with a
// word and leaves the first alone, another instance name starts beside it,
// and the lock of a killed program does not block the next start.
#include "support/program_process.h"
#include "support/wait.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

using namespace testing_support;

namespace {

void endWithSigterm(QProcess &proc, int exitCode)
{
    signalProgram(proc, SIGTERM);
    ASSERT_TRUE(proc.waitForFinished(20000));
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc.exitCode(), exitCode);
}

} // namespace

TEST(OneInstance, SecondStartOfARunningInstanceIsRefused)
{
    struct Case {
        QStringList args;
        const char *named; // how the refusal names the instance
        const char *settings;
    };
    const Case cases[] = {
        {{"/i:line2"}, "already running as instance \"line2\"", "spindora_QXline2.ini"},
        {{}, "already running without an instance name", "spindora_QX.ini"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.named);
        QTemporaryDir home;
        const QString settings = home.path() + "/.config/spindora_QX/" + c.settings;
        QProcess first;
        startProgramIn(first, home.path(), c.args);
        ASSERT_TRUE(waitForProgramTimers(first));

        QProcess second;
        startProgramIn(second, home.path(), c.args, QString(), QProcess::SeparateChannels);
        QByteArray said;
        ASSERT_TRUE(waitFor(
            [&] {
                said += second.readAllStandardError();
                return said.contains("/i:<name>") || second.state() == QProcess::NotRunning;
            },
            20000))
            << said.toStdString();
        EXPECT_TRUE(said.contains(c.named)) << said.toStdString();
        EXPECT_TRUE(said.contains(c.settings)) << said.toStdString();
        // It got no further than its word: no windows, no timers; its box
        // waits for OK, and a stop signal closes it.
        EXPECT_FALSE(programTimersRunning(second));
        endWithSigterm(second, 1);
        EXPECT_FALSE(QFile::exists(settings)); // the refused start wrote nothing

        // Another instance name is another station.
        QProcess other;
        startProgramIn(other, home.path(), {"/i:other"});
        ASSERT_TRUE(waitForProgramTimers(other));
        endWithSigterm(other, 0);

        // The first ran on untouched and closes as ever.
        ASSERT_EQ(first.state(), QProcess::Running);
        EXPECT_TRUE(programTimersRunning(first));
        endWithSigterm(first, 0);
        EXPECT_TRUE(QFile::exists(settings));
    }
}

TEST(OneInstance, LockOfAKilledProgramDoesNotBlockTheNextStart)
{
    QTemporaryDir home;
    QProcess crashed;
    startProgramIn(crashed, home.path(), {"/i:line2"});
    ASSERT_TRUE(waitForProgramTimers(crashed));
    signalProgram(crashed, SIGKILL);
    ASSERT_TRUE(crashed.waitForFinished(20000));
    // Its lock file stays behind; the lock itself went with the process.
    EXPECT_TRUE(QFile::exists(home.path() + "/.config/spindora_QX/spindora_QXline2.ini.lock"));

    QProcess next;
    startProgramIn(next, home.path(), {"/i:line2"});
    ASSERT_TRUE(waitForProgramTimers(next));
    endWithSigterm(next, 0);
}
