// The real program on a real X server (Xvfb, which scripts/deps.sh installs),
// set up as the demo sets it up: connected over LAN to the simulated
// controller with automatic connect and every result and curve saved. A
// rundown must leave its daily log line, the log's workbook and a curve file
// in the documents folder, and SIGTERM must end the program cleanly.
#include "support/lan_settings.h"
#include "support/program_process.h"
#include "support/sim_controller.h"
#include "support/sim_params.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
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

QStringList files_in(const QString &folder, const QString &pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files);
}

} // namespace

TEST(X11Demo, RundownLeavesLogWorkbookAndCurveFile)
{
    QProcess xvfb;
    const QString display = start_xvfb(xvfb);
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not start (scripts/deps.sh installs it)";

    SimController sim;
    SimParams store(sim.programs, sim.steps);
    sim.answer_hook = [&](const QByteArray &cmd) { return store.answer(cmd); };
    sim.controller_version = "V2.14.05";
    ASSERT_TRUE(sim.listenTcp());
    sim.runScript("wait 1500\nstatus 0\nlive 200 12.5 200\nstatus 1 12.5\nresult 1 12.5 720 0.8\nidle\n"
                  "wait 1500\n",
                  true);

    QTemporaryDir home;
    const QString config = home.path() + "/.config/spindora_QX", documents = home.path() + "/Documents";
    ASSERT_TRUE(QDir().mkpath(config));
    ASSERT_TRUE(QDir().mkpath(documents));
    QFile ini(config + "/spindora_QXdemo.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[connection]\nconnect_type=1\nip1=127\nip2=0\nip3=0\nip4=1\nport=%1\n"
                             "lan_graph=1\nlan_graph_port=%2\nlan_results=1\nlan_results_port=%3\n"
                             "[options]\nauto_connect=1\nauto_save_results=1\nauto_save_2nd=1\n"
                             "auto_save_graph=1\n")
                  .arg(sim.tcpPort())
                  .arg(freeUdpPort())
                  .arg(freeUdpPort())
                  .toLatin1());
    ini.close();

    QProcess proc;
    testing_support::startProgramIn(proc, home.path(), {"/i:demo"}, ":" + display);
    ASSERT_TRUE(proc.waitForStarted(10000));
    const bool saved = waitFor(
        [&] {
            return !files_in(documents, "*.txt").isEmpty() && !files_in(documents, "*.xlsx").isEmpty() &&
                   !files_in(documents, "*.spg").isEmpty();
        },
        60000);
    testing_support::signalProgram(proc, SIGTERM);
    EXPECT_TRUE(waitFor([&] { return proc.state() == QProcess::NotRunning; }, 20000));
    xvfb.terminate();
    xvfb.waitForFinished(5000);
    EXPECT_TRUE(saved) << QDir(documents).entryList(QDir::Files).join(' ').toStdString();
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc.exitCode(), 0);
}
