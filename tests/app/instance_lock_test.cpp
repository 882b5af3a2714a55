// One program per instance, with the real program started twice in one
// home folder: the second start of a running instance is refused with a
// word and leaves the first alone, another instance name starts beside it,
// the lock of a killed program does not block the next start, and what
// happens to the settings folder meanwhile does not free the instance.
#include "support/program_process.h"
#include "support/small_disk.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>

using namespace testing_support;

namespace {

void endWithSigterm(QProcess &proc, int exitCode)
{
    signalProgram(proc, SIGTERM);
    ASSERT_TRUE(proc.waitForFinished(20000));
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc.exitCode(), exitCode);
}

// Starts a second copy and returns what it said before it stopped or
// pointed to "/i:<name>".
QByteArray secondStartSays(QProcess &second, const QString &home, const QStringList &args,
                           const QStringList &environment = {})
{
    startProgramIn(second, home, args, QString(), QProcess::SeparateChannels, environment);
    QByteArray said;
    waitFor(
        [&] {
            said += second.readAllStandardError();
            return said.contains("/i:<name>") || second.state() == QProcess::NotRunning;
        },
        20000);
    return said;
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
        const QByteArray said = secondStartSays(second, home.path(), c.args);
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
    // Its lock went with the process.
    QProcess next;
    startProgramIn(next, home.path(), {"/i:line2"});
    ASSERT_TRUE(waitForProgramTimers(next));
    endWithSigterm(next, 0);
}

TEST(OneInstance, NothingDoneToTheSettingsFolderFreesARunningInstance)
{
    enum class Meanwhile { nothing, files_removed, turned_read_only, made_anew };
    struct Case {
        const char *name;
        bool readOnlyFromTheStart; // the folder is a file system of its own
        Meanwhile meanwhile;       // between the first start and the second
    };
    const Case cases[] = {
        {"every file of the settings folder removed", false, Meanwhile::files_removed},
        {"folder moved away and made anew", false, Meanwhile::made_anew},
        {"read-only folder", true, Meanwhile::nothing},
        {"folder turned read-only", false, Meanwhile::turned_read_only},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        const QString folder = home.path() + "/.config/spindora_QX";
        ASSERT_TRUE(QDir().mkpath(folder));
        std::optional<SmallDisk> disk;
        if (c.meanwhile != Meanwhile::files_removed && c.meanwhile != Meanwhile::made_anew) {
            disk.emplace(folder);
            if (!disk->ready())
                GTEST_SKIP() << disk->why_not().toStdString();
            QFile settings(folder + "/spindora_QXline2.ini");
            ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
            settings.write("[options]\r\nauto_connect=0\r\n");
        }
        if (c.readOnlyFromTheStart) {
            ASSERT_TRUE(disk->make_read_only());
        }
        // Each copy with a runtime folder of its own, as two sessions have
        // (private, or the system would not take it as one).
        for (const char *run : {"/run-a", "/run-b"}) {
            ASSERT_TRUE(QDir().mkpath(home.path() + run));
            ASSERT_TRUE(QFile::setPermissions(home.path() + run,
                                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }

        QProcess first;
        startProgramIn(first, home.path(), {"/i:line2"}, QString(), QProcess::ForwardedErrorChannel,
                       {"XDG_RUNTIME_DIR=" + home.path() + "/run-a"});
        ASSERT_TRUE(waitForProgramTimers(first));
        if (c.meanwhile == Meanwhile::files_removed) {
            for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
                ASSERT_TRUE(QFile::remove(folder + "/" + name)) << name.toStdString();
        }
        if (c.meanwhile == Meanwhile::turned_read_only) {
            ASSERT_TRUE(disk->make_read_only());
        }
        if (c.meanwhile == Meanwhile::made_anew) {
            ASSERT_TRUE(QDir().rename(folder, folder + ".moved"));
            ASSERT_TRUE(QDir().mkpath(folder));
        }

        QProcess second;
        const QByteArray said =
            secondStartSays(second, home.path(), {"/i:line2"}, {"XDG_RUNTIME_DIR=" + home.path() + "/run-b"});
        EXPECT_TRUE(said.contains("already running as instance \"line2\"")) << said.toStdString();
        EXPECT_FALSE(programTimersRunning(second));
        endWithSigterm(second, 1);
        ASSERT_EQ(first.state(), QProcess::Running);
        endWithSigterm(first, 0);
    }
}
