// scripts/run.sh --demo points the demo's settings file at the simulated
// controller on every start: only the link and the connect at start change,
// so what the user set in the demo (sequencer mode, window, saves, a key of
// another version) is still there at the next --demo. While the demo runs,
// a second --demo sees it through the program's instance lock, also when
// both start at once.
#include "app/instance_lock.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <csignal>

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

// scripts/run.sh --no-build --demo on the programs of this build, in a
// process group of its own (the script, its simulator and its program),
// which it ends whole however the test ends. The test's home is a
// throw-away folder, and so is the demo's.
struct demo_run {
    QProcess script;
    QByteArray output;

    demo_run()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BUILD_DIR"),
                   QDir(QCoreApplication::applicationDirPath()).absolutePath() + QStringLiteral("/.."));
        env.remove(QStringLiteral("SPINDORA_SIM_LOG"));
        script.setProcessEnvironment(env);
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral("setsid"),
                     {QStringLiteral("bash"), QStringLiteral(SPINDORA_SOURCE_DIR "/scripts/run.sh"),
                      QStringLiteral("--no-build"), QStringLiteral("--demo")});
    }
    ~demo_run() { stop(SIGKILL); }

    bool started()
    {
        group = script.waitForStarted() ? script.processId() : 0;
        return group > 0;
    }
    QByteArray read()
    {
        output += script.readAll();
        return output;
    }
    // Every process of the group (a group id of 0 would be the test's own).
    void stop(int sig) const
    {
        if (group > 0)
            ::kill(-pid_t(group), sig);
    }
    qint64 group = 0;
};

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

// A file edited by hand may mix line ends: each line keeps its own, and a
// new line takes the end of the line above it.
TEST(DemoSettings, EachLineKeepsItsOwnLineEnd)
{
    struct Case {
        const char *name;
        QByteArray before, after;
    };
    const Case cases[] = {
        {"mixed, the last line without an end",
         "[connection]\r\nport=1\nip1=192\r\n[options]\r\nbatch=St\xfc"
         "ck\n[window]\nleft=0",
         "[connection]\r\nport=40021\nip1=127\r\nconnect_type=1\r\nip2=0\r\nip3=0\r\nip4=1\r\n"
         "lan_graph=1\r\nlan_graph_port=40022\r\nlan_results=1\r\nlan_results_port=40023\r\n"
         "[options]\r\nbatch=St\xfc"
         "ck\nauto_connect=1\n[window]\nleft=0"},
        {"LF only, a new section at the end",
         "[connection]\nport=1\nconnect_type=0\nip1=127\nip2=0\nip3=0\nip4=1\n",
         "[connection]\nport=40021\nconnect_type=1\nip1=127\nip2=0\nip3=0\nip4=1\nlan_graph=1\n"
         "lan_graph_port=40022\nlan_results=1\nlan_results_port=40023\n[options]\nauto_connect=1\n"},
        {"a last line without an end before a new section", "[window]\r\nleft=0",
         "[window]\r\nleft=0\r\n[connection]\r\nconnect_type=1\r\nip1=127\r\nip2=0\r\nip3=0\r\n"
         "ip4=1\r\nport=40021\r\nlan_graph=1\r\nlan_graph_port=40022\r\nlan_results=1\r\n"
         "lan_results_port=40023\r\n[options]\r\nauto_connect=1\r\n"},
    };
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("spindora_QXdemo.ini"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.before);
        file.close();
        ASSERT_EQ(demo_settings({ini, "40021", "40022", "40023"}), 0);
        EXPECT_EQ(bytes_of(ini), c.after);
    }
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

TEST(DemoSettings, TwoDemosStartedAtOnceRunOneSimulatorThatTheRunningOneUses)
{
    std::array<demo_run, 2> demos;
    for (demo_run &d : demos)
        ASSERT_TRUE(d.started());
    const QByteArray started = "Simulated controller on 127.0.0.1:";
    const QByteArray refused = "is already running as instance";
    ASSERT_TRUE(waitFor(
        [&] {
            const QByteArray both = demos[0].read() + demos[1].read();
            return both.contains(started) && both.contains(refused);
        },
        120000))
        << demos[0].output.toStdString() << demos[1].output.toStdString();
    const int running = demos[0].output.contains(started) ? 0 : 1;
    EXPECT_FALSE(demos[1 - running].output.contains(started)) << "a second simulator";
    EXPECT_TRUE(demos[1 - running].output.contains(refused));

    // The running demo's program was pointed at its own simulator.
    const QRegularExpressionMatch port = QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:(\\d+);"))
                                             .match(QString::fromUtf8(demos[running].output));
    ASSERT_TRUE(port.hasMatch());
    const QByteArray ini =
        bytes_of(QDir::homePath() + QStringLiteral("/.config/spindora_QX/spindora_QXdemo.ini"));
    EXPECT_TRUE(ini.contains("\r\nport=" + port.captured(1).toLatin1() + "\r\n")) << ini.toStdString();

    for (demo_run &d : demos)
        d.stop(SIGTERM);
    EXPECT_TRUE(waitFor(
        [&] {
            return demos[0].script.state() == QProcess::NotRunning &&
                   demos[1].script.state() == QProcess::NotRunning;
        },
        60000));
}
