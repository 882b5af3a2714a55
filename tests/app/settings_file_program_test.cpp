// The settings file as the real program meets it on the disk: something at
// its name that is not a file neither holds the start nor the close, and a
// close on a full disk keeps the file that was there; what a killed write
// left beside the settings and in the documents folder goes at the start.
#include "support/file_bytes.h"
#include "support/program_process.h"
#include "support/small_disk.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testing_support;

namespace {

// Ends the program with SIGTERM and returns what it said on stderr.
QByteArray closeWithSigterm(QProcess &proc)
{
    signalProgram(proc, SIGTERM);
    EXPECT_TRUE(waitFor([&] { return proc.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc.exitCode(), 0);
    return proc.readAllStandardError();
}

} // namespace

TEST(SettingsFileOnDisk, NamedPipeAtItsNameIsSetAsideAndTold)
{
    QTemporaryDir home;
    const QString folder = home.path() + "/.config/spindora_QX";
    const QString settings = folder + "/spindora_QX.ini";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::mkfifo(QFile::encodeName(settings).constData(), 0644), 0);

    QProcess proc;
    startProgramIn(proc, home.path(), {}, QString(), QProcess::SeparateChannels);
    ASSERT_TRUE(waitForProgramTimers(proc));
    QByteArray said;
    EXPECT_TRUE(waitFor(
        [&] {
            said += proc.readAllStandardError();
            return said.contains("named pipe");
        },
        20000))
        << said.toStdString();
    EXPECT_TRUE(said.contains("spindora_QX.ini.not-a-file")) << said.toStdString();

    // The close is not held either, and writes the file in its place.
    closeWithSigterm(proc);
    ASSERT_TRUE(QFileInfo(settings).isFile()); // else reading it would wait
    EXPECT_TRUE(readFileBytes(settings).contains("[connection]"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(settings + ".not-a-file").constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(SettingsFileOnDisk, CloseOnAFullDiskKeepsTheFileAndSaysSo)
{
    QTemporaryDir home;
    const QString folder = home.path() + "/.config/spindora_QX";
    ASSERT_TRUE(QDir().mkpath(folder));
    SmallDisk disk(folder);
    if (!disk.ready())
        GTEST_SKIP() << disk.why_not().toStdString();
    const QString settings = folder + "/spindora_QX.ini";
    const QByteArray old =
        "[connection]\r\nconnect_type=1\r\nport=10002\r\n[Security]\r\nallow_supervisor=1\r\n";
    {
        QFile f(settings);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    ASSERT_TRUE(disk.fill());

    QProcess proc;
    startProgramIn(proc, home.path(), {}, QString(), QProcess::SeparateChannels);
    ASSERT_TRUE(waitForProgramTimers(proc));
    const QByteArray said = closeWithSigterm(proc);
    EXPECT_TRUE(said.contains("Unable to write to")) << said.toStdString();
    EXPECT_EQ(readFileBytes(settings).toStdString(), old.toStdString());
}

// A copy killed while it wrote a file whole left its temporary file: the
// next start removes it, but not one that a running writer still writes,
// nor any file of another name.
TEST(SettingsFileOnDisk, LeftoverTemporaryFilesGoAtStart)
{
    QTemporaryDir home;
    const QString folder = home.path() + "/.config/spindora_QX", documents = home.path() + "/Documents";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(documents));
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const QString ended = QString::number(child), living = QString::number(::getpid());
    const QString left = folder + "/.spindora_QX_waiting_results.txt.whole-" + ended + "-q1.spindora-tmp",
                  curve = documents + "/.SN1_2026-12-13_12-00-00.spg.new-" + ended + "-x.spindora-tmp",
                  writing = folder + "/.spindora_QX.ini.whole-" + living + "-q2.spindora-tmp",
                  other = folder + "/spindora_QX.ini.bak";
    for (const QString &path : {left, curve, writing, other}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    QProcess proc;
    startProgramIn(proc, home.path(), {});
    ASSERT_TRUE(waitForProgramTimers(proc));
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_FALSE(QFile::exists(curve));
    EXPECT_TRUE(QFile::exists(writing));
    EXPECT_TRUE(QFile::exists(other));
    closeWithSigterm(proc);
}
