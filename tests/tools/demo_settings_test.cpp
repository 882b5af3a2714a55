// scripts/run.sh --demo points the demo's settings file at the simulated
// controller on every start: only the link and the connect at start change,
// so what the user set in the demo (sequencer mode, window, saves, a key of
// another version) is still there at the next --demo. While the demo runs,
// a second --demo sees it through the program's instance lock.
#include "app/instance_lock.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs scripts/demo_settings.py with args; its exit status.
int demo_settings(const QStringList &args)
{
    QProcess script;
    script.start(QStringLiteral("python3"),
                 QStringList{QStringLiteral(SPINDORA_SOURCE_DIR "/scripts/demo_settings.py")} + args);
    if (!script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit)
        return -1;
    return script.exitCode();
}

QByteArray bytes_of(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

TEST(DemoSettings, FirstStartSwitchesTheSavesOnLaterStartsKeepTheUsersOwn)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("spindora_QXdemo.ini"));

    ASSERT_EQ(demo_settings({ini, "40001", "40002", "40003"}), 0);
    EXPECT_EQ(bytes_of(ini),
              QByteArray("[connection]\r\nconnect_type=1\r\nip1=127\r\nip2=0\r\nip3=0\r\nip4=1\r\n"
                         "port=40001\r\nlan_graph=1\r\nlan_graph_port=40002\r\nlan_results=1\r\n"
                         "lan_results_port=40003\r\n[options]\r\nauto_connect=1\r\n"
                         "auto_save_results=1\r\nauto_save_2nd=1\r\nauto_save_graph=1\r\n"));

    // As the program wrote it at the close, after the user changed it; keys
    // and sections in any case, a Windows-1252 text, a key it does not know.
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Connection]\r\nconnect_type=0\r\nPort=40001\r\nip1=192\r\nlan_graph=0\r\n\r\n"
               "[options]\r\nauto_save_results=0\r\nauto_save_graph=0\r\nbatch=Lot St\xfc"
               "ck\r\nunknown_key=7\r\n[sequencer]\r\nEnabled=1\r\n[window]\r\nleft=0\r\nwidth=1366\r\n");
    file.close();
    ASSERT_EQ(demo_settings({ini, "40011", "40012", "40013"}), 0);
    EXPECT_EQ(bytes_of(ini),
              QByteArray("[Connection]\r\nconnect_type=1\r\nPort=40011\r\nip1=127\r\nlan_graph=1\r\n"
                         "ip2=0\r\nip3=0\r\nip4=1\r\nlan_graph_port=40012\r\nlan_results=1\r\n"
                         "lan_results_port=40013\r\n\r\n"
                         "[options]\r\nauto_save_results=0\r\nauto_save_graph=0\r\nbatch=Lot St\xfc"
                         "ck\r\nunknown_key=7\r\nauto_connect=1\r\n[sequencer]\r\nEnabled=1\r\n"
                         "[window]\r\nleft=0\r\nwidth=1366\r\n"));

    EXPECT_NE(demo_settings({ini, "40011"}), 0); // a wrong call leaves the file alone
    EXPECT_EQ(bytes_of(ini).count("40011"), 1);
}

TEST(DemoSettings, ARunningDemoIsSeenThroughItsInstanceLock)
{
    QString demo_ini;
    {
        const InstanceLock demo(QStringList{QStringLiteral("/i:demo")});
        ASSERT_FALSE(demo.refused());
        ASSERT_FALSE(demo.lock_folder().isEmpty());
        demo_ini = demo.settings_file();
        EXPECT_EQ(demo_settings({"--running", demo_ini}), 0);
        // Another instance shares the folder, not the lock.
        const QString other =
            QString(demo_ini).replace(QStringLiteral("demo.ini"), QStringLiteral("line2.ini"));
        EXPECT_EQ(demo_settings({"--running", other}), 1);
    }
    EXPECT_EQ(demo_settings({"--running", demo_ini}), 1); // ended: the lock went with it
}
