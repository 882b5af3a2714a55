// The real program, started and ended from outside, never loses a result:
// on a fresh account without a documents folder the first rundown leaves its
// daily log, workbook and curve file; results that cannot reach their log
// folder are kept at the close and written once each, in order, after a
// later start that can write there.
#include "link/daily_result_log.h"
#include "link/kept_log_lines.h"

#include "support/demo_program.h"
#include "support/file_bytes.h"
#include "support/program_process.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>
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

// Three results while the log folder cannot be made (a file stands in its
// way); the program ends. A start that still cannot write keeps them again;
// once the way is clear, the next start writes them, once each, in order,
// and the kept file goes.
TEST(NoResultLost, ResultsKeptOverRestartsReachTheLogOnceTheFolderCanBeWritten)
{
    DemoController demo;
    SimController &sim = demo.sim;
    ASSERT_TRUE(demo.listening());
    QUdpSocket sibling; // every result is forwarded before its log line is tried
    ASSERT_TRUE(sibling.bind(QHostAddress::LocalHost, 0));

    QTemporaryDir home;
    const QString blocker = home.path() + "/share", logs = blocker + "/logs";
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(writeProgramSettings(
        home.path(), "keep", sim.tcpPort(), {}, "auto_save_results=1\nauto_save_results_path=" + logs + "\n",
        QStringLiteral("[zorvo]\nenabled=1\nip1=127\nip2=0\nip3=0\nip4=1\nport=%1\n")
            .arg(sibling.localPort())));
    const QString kept = home.path() + "/.config/spindora_QX/spindora_QXkeep_waiting_results.txt";

    // Run 1: connected and polled, the three results come over the command
    // channel and are forwarded; none reaches the log.
    int forwarded = 0;
    bool pushed = false;
    EXPECT_TRUE(run_until(home.path(), "keep", [&] {
        if (!pushed && sim.commands().contains("RR")) {
            for (double torque : {11.0, 12.0, 13.0})
                sim.push(SimController::Channel::Command, sim.resultFrame(0, 1, torque, 90, 0.5));
            pushed = true;
        }
        while (sibling.hasPendingDatagrams()) {
            sibling.receiveDatagram();
            ++forwarded;
        }
        return forwarded == 3;
    }));
    const auto first = daily_result_log::read_kept_lines(kept);
    ASSERT_EQ(first.lines.size(), 3u) << first.error.toStdString();
    QByteArray expected;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(first.lines[size_t(i)].path.startsWith(logs + "/SENSOR000001_"));
        EXPECT_EQ(first.lines[size_t(i)].line.split(';')[10].trimmed().toDouble(), 11.0 + i);
        expected += first.lines[size_t(i)].line;
    }
    const QByteArray kept_bytes = readFileBytes(kept);

    // Run 2: still in the way: kept again, unchanged.
    EXPECT_TRUE(run_until(home.path(), "keep", [] { return true; }));
    EXPECT_EQ(readFileBytes(kept), kept_bytes);

    // Run 3: the way is clear; written at the start, the kept file gone.
    ASSERT_TRUE(QFile::remove(blocker));
    const QString log = first.lines[0].path;
    EXPECT_TRUE(run_until(home.path(), "keep", [&] { return !QFile::exists(kept); }));
    EXPECT_EQ(readFileBytes(log), expected);
    EXPECT_FALSE(QFile::exists(kept));
}
