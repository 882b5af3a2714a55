// The real program, started and ended from outside, never loses a result:
// on a fresh account without a documents folder the first rundown leaves its
// daily log, workbook and curve file.
#include "support/demo_program.h"
#include "support/program_process.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// Runs the program until its start-up is through and done() holds, then
// ends it with SIGTERM; true when done() held and the program ended cleanly.
bool run_until(const QString &home, const QString &instance, const std::function<bool()> &done)
{
    QProcess proc;
    testing_support::startProgramIn(proc, home, {"/i:" + instance});
    if (!proc.waitForStarted(10000))
        return false;
    const bool reached = testing_support::waitForProgramTimers(proc) && waitFor(done, 60000);
    testing_support::signalProgram(proc, SIGTERM);
    waitFor([&] { return proc.state() == QProcess::NotRunning; }, 20000);
    return reached && proc.exitStatus() == QProcess::NormalExit && proc.exitCode() == 0;
}

} // namespace

TEST(NoResultLost, DemoOnAHomeWithoutDocumentsFolderSavesTheFirstRundown)
{
    DemoController demo;
    ASSERT_TRUE(demo.listening());
    demo.rundowns();
    QTemporaryDir home;
    ASSERT_TRUE(writeDemoSettings(home.path(), demo.sim.tcpPort()));
    const QString documents = home.path() + "/Documents";
    ASSERT_FALSE(QFile::exists(documents));

    EXPECT_TRUE(run_until(home.path(), "demo", [&] { return demoRundownSaved(documents); }))
        << QDir(documents).entryList(QDir::Files).join(' ').toStdString();
}
