// The real program on a real X server (Xvfb, which scripts/deps.sh installs),
// set up as the demo sets it up: connected over LAN to the simulated
// controller with automatic connect and every result and curve saved. A
// rundown must leave its daily log line, the log's workbook and a curve file
// in the documents folder, and SIGTERM must end the program cleanly.
#include "support/demo_program.h"
#include "support/program_process.h"
#include "support/wait.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// Xvfb on a display it picks itself; the display ("N") or empty.
QString start_xvfb(QProcess &xvfb)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty())
        return QString();
    xvfb.start(program, {"-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"});
    if (!xvfb.waitForStarted(10000))
        return QString();
    waitFor([&] { return xvfb.canReadLine() || xvfb.state() != QProcess::Running; }, 20000);
    return QString::fromLatin1(xvfb.readLine().trimmed());
}

} // namespace

TEST(X11Demo, RundownLeavesLogWorkbookAndCurveFile)
{
    QProcess xvfb;
    const QString display = start_xvfb(xvfb);
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not start (scripts/deps.sh installs it)";

    DemoController demo;
    ASSERT_TRUE(demo.listening());
    demo.rundowns();
    QTemporaryDir home;
    const QString documents = home.path() + "/Documents";
    ASSERT_TRUE(QDir().mkpath(documents));
    ASSERT_TRUE(writeDemoSettings(home.path(), demo.sim.tcpPort()));

    QProcess proc;
    testing_support::startProgramIn(proc, home.path(), {"/i:demo"}, ":" + display);
    ASSERT_TRUE(proc.waitForStarted(10000));
    const bool saved = waitFor([&] { return demoRundownSaved(documents); }, 60000);
    testing_support::signalProgram(proc, SIGTERM);
    EXPECT_TRUE(waitFor([&] { return proc.state() == QProcess::NotRunning; }, 20000));
    xvfb.terminate();
    xvfb.waitForFinished(5000);
    EXPECT_TRUE(saved) << QDir(documents).entryList(QDir::Files).join(' ').toStdString();
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc.exitCode(), 0);
}
