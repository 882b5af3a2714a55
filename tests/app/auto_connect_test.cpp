// Starts the real program offscreen with automatic connect against the
// simulated controller and checks what reaches the controller first: the
// ticks posted before the automatic connect have run when it comes, and the
// connect empties the command ring, so their "DS0000" never goes out ahead
// of the connect-time load.
#include "support/program_process.h"
#include "support/sim_controller.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

TEST(AutoConnect, FirstFrameIsTheLoadNotTheStartUpInhibit)
{
    SimController sim;
    ASSERT_TRUE(sim.listenTcp());
    QTemporaryDir home;
    const QString config = home.path() + "/.config/spindora_QX";
    ASSERT_TRUE(QDir().mkpath(config));
    QFile ini(config + "/spindora_QXauto.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[connection]\nconnect_type=1\nip1=127\nip2=0\nip3=0\nip4=1\n"
                             "port=%1\n[options]\nauto_connect=1\n")
                  .arg(sim.tcpPort())
                  .toLatin1());
    ini.close();

    QProcess proc;
    testing_support::startProgramIn(proc, home.path(), {"/i:auto"});
    ASSERT_TRUE(proc.waitForStarted(10000));

    const bool got = waitFor([&] { return sim.commands().contains("VG"); }, 20000);
    testing_support::signalProgram(proc, SIGTERM);
    EXPECT_TRUE(waitFor([&] { return proc.state() == QProcess::NotRunning; }, 20000));
    ASSERT_TRUE(got) << sim.commands().join(' ').toStdString();
    const QList<QByteArray> cmds = sim.commands();
    // Over LAN the load first announces the UDP ports ("SP", sent directly),
    // then asks for the version.
    const qsizetype vg = cmds.indexOf("VG");
    ASSERT_GE(vg, 0) << cmds.join(' ').toStdString();
    EXPECT_FALSE(cmds.mid(0, vg).contains("DS0000")) << cmds.join(' ').toStdString();
    EXPECT_EQ(proc.exitCode(), 0);
}
