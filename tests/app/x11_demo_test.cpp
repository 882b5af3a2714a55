// The real program on a real X server (Xvfb, which scripts/deps.sh installs),
// set up as the demo sets it up: connected over LAN to the simulated
// controller with automatic connect and every result and curve saved. A
// rundown must leave its daily log line, the log's workbook and a curve file
// in the documents folder, and SIGTERM must end the program cleanly. Under a
// window manager (openbox) that frames the window, the main window opens
// where it was closed.
#include "platform/ini_file.h"
#include "support/demo_program.h"
#include "support/program_process.h"
#include "support/wait.h"
#include "support/x11_desktop.h"

#include <QDir>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>

TEST(X11Demo, RundownLeavesLogWorkbookAndCurveFile)
{
    X11Desktop desktop;
    ASSERT_TRUE(desktop.startServer(QSize(1600, 1000))) << desktop.error().toStdString();

    DemoController demo;
    ASSERT_TRUE(demo.listening());
    demo.rundowns();
    QTemporaryDir home;
    const QString documents = home.path() + "/Documents";
    ASSERT_TRUE(QDir().mkpath(documents));
    ASSERT_TRUE(writeDemoSettings(home.path(), demo.sim.tcpPort()));

    QProcess proc;
    testing_support::startProgramIn(proc, home.path(), {"/i:demo"}, desktop.display());
    ASSERT_TRUE(proc.waitForStarted(10000));
    const bool saved = waitFor([&] { return demoRundownSaved(documents); }, 60000);
    testing_support::signalProgram(proc, SIGTERM);
    EXPECT_TRUE(waitFor([&] { return proc.state() == QProcess::NotRunning; }, 20000));
    EXPECT_TRUE(saved) << QDir(documents).entryList(QDir::Files).join(' ').toStdString();
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc.exitCode(), 0);
}

// The settings keep the frame's position, and the frame opens there again:
// the window does not creep up by its title bar at every start.
TEST(X11Demo, MainWindowOpensWhereItWasClosed)
{
    X11Desktop desktop;
    QTemporaryDir home;
    ASSERT_TRUE(desktop.startServer(QSize(1600, 1000)) && desktop.startWindowManager(home.path()))
        << desktop.error().toStdString();
    const QString display = desktop.display();

    DemoController demo;
    ASSERT_TRUE(demo.listening());
    ASSERT_TRUE(writeProgramSettings(home.path(), "win", demo.sim.tcpPort(), {}, {},
                                     "[window]\nleft=100\ntop=80\nwidth=1366\nheight=719\n"));
    QProcess proc;
    testing_support::startProgramIn(proc, home.path(), {"/i:win"}, display);
    ASSERT_TRUE(proc.waitForStarted(10000));
    // Stopped the moment the frame stands there: the program may not yet
    // have heard where the window manager put its window in the frame.
    std::optional<QPoint> frame;
    const bool placed = waitFor(
        [&] {
            frame = desktop.frameOf("Instance: win");
            return frame == QPoint(100, 80);
        },
        20000);
    testing_support::signalProgram(proc, SIGTERM);
    EXPECT_TRUE(waitFor([&] { return proc.state() == QProcess::NotRunning; }, 20000));
    EXPECT_TRUE(placed) << (frame ? QStringLiteral("frame at %1,%2").arg(frame->x()).arg(frame->y())
                                  : QStringLiteral("never framed"))
                               .toStdString();
    // Ended by its own shut-down, which wrote the settings anew.
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc.exitCode(), 0);
    const IniFile ini(home.path() + "/.config/spindora_QX/spindora_QXwin.ini");
    EXPECT_EQ(ini.readInteger("window", "maximized", -1), 0);
    EXPECT_EQ(ini.readInteger("window", "left", -1), 100);
    EXPECT_EQ(ini.readInteger("window", "top", -1), 80);
}
