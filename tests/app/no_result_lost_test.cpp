// The real program, started and ended from outside, never loses a result:
// on a fresh account without a documents folder the first rundown leaves its
// daily log, workbook and curve file; results that cannot reach their log
// folder are in the kept file the moment they wait, whether the program is
// then closed, hung up on or killed, and a later start that can write there
// writes them once each, in order; a log that cannot be written holds back
// no other log. In-process: a result that comes during the connect-time
// load, before the serial answer, goes to that sensor's log in its number
// format; a blank serial answer names a log too; results whose answer never
// came go under their frame's serial when the link ends.
#include "link/daily_result_log.h"
#include "link/kept_log_lines.h"

#include "support/connected_window.h"
#include "support/demo_program.h"
#include "support/file_bytes.h"
#include "support/program_process.h"
#include "support/wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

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

QString kept_file(const QString &home, const QString &instance)
{
    return home + "/.config/spindora_QX/spindora_QX" + instance + "_waiting_results.txt";
}

// The lines the kept file says still wait.
std::vector<daily_result_log::waiting_line> kept_lines(const QString &kept)
{
    std::vector<daily_result_log::waiting_line> out;
    for (const daily_result_log::kept_line &k : daily_result_log::read_kept_lines(kept).lines)
        out.push_back(k.line);
    return out;
}

// The total torque of each line of a daily log.
QList<double> totals(const QByteArray &log)
{
    QList<double> out;
    for (const QByteArray &line : log.split('\n')) {
        const QList<QByteArray> fields = line.split(';');
        if (!line.isEmpty())
            out << (fields.size() > 10 ? fields[10].trimmed().toDouble() : -1);
    }
    return out;
}

void make_file(const QString &path, const QByteArray &bytes = {})
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// How many decimals each field of each line of a daily log carries, from the
// program field on: the sensor's number format.
QList<QList<qsizetype>> decimals(const QByteArray &log)
{
    QList<QList<qsizetype>> out;
    for (const QByteArray &line : log.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        QList<qsizetype> per_field;
        const QList<QByteArray> fields = line.split(';');
        for (qsizetype i = 6; i < fields.size(); ++i) {
            const QByteArray f = fields[i].trimmed();
            per_field << (f.contains('.') ? f.size() - f.indexOf('.') - 1 : 0);
        }
        out << per_field;
    }
    return out;
}

// A daily-log line as the program writes it, its total torque n.
QByteArray log_line(int n)
{
    QByteArray header;
    for (int field = 0; field < 4; ++field)
        header += QByteArray(40, ' ') + ';';
    return "2026-12-13  10:00:00;SENSOR000001;" + header + "   P1;    1;    1;        Nm;" +
           QByteArray::number(n).rightJustified(15) + ";\r\n";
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

// Results while the log folder cannot be made (a file stands in its way)
// are in the kept file as soon as they are forwarded. However the program
// ends then (closed, its terminal hung up, killed), a start that still
// cannot write keeps them as they are; once the way is clear, the next
// start writes them, once each, in order, and the kept file goes.
TEST(NoResultLost, ResultsWaitingOnDiskReachTheLogOnceTheFolderCanBeWritten)
{
    const struct {
        const char *name;
        int sig;
        bool closes; // the shut-down runs and the program ends cleanly
    } cases[] = {{"closed", SIGTERM, true}, {"hung up", SIGHUP, true}, {"killed", SIGKILL, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DemoController demo;
        SimController &sim = demo.sim;
        ASSERT_TRUE(demo.listening());
        QUdpSocket sibling; // every result is forwarded before its log line is tried
        ASSERT_TRUE(sibling.bind(QHostAddress::LocalHost, 0));

        QTemporaryDir home;
        const QString blocker = home.path() + "/share", logs = blocker + "/logs";
        make_file(blocker);
        const QString settings = home.path() + "/.config/spindora_QX/spindora_QXkeep.ini";
        ASSERT_TRUE(
            writeProgramSettings(home.path(), "keep", sim.tcpPort(), {},
                                 "auto_save_results=1\nauto_save_results_path=" + logs + "\n",
                                 QStringLiteral("[zorvo]\nenabled=1\nip1=127\nip2=0\nip3=0\nip4=1\nport=%1\n")
                                     .arg(sibling.localPort())));
        const qint64 settings_size = QFileInfo(settings).size();
        const QString kept = kept_file(home.path(), "keep");

        // Run 1: connected and polled, three results come over the command
        // channel and are forwarded; none reaches the log, all are on disk.
        QProcess proc;
        // Started as from a terminal, even when these tests run where the
        // hang-up is ignored (nohup), which the program would keep ignoring.
        proc.setChildProcessModifier([] { ::signal(SIGHUP, SIG_DFL); });
        testing_support::startProgramIn(proc, home.path(), {"/i:keep"});
        ASSERT_TRUE(testing_support::waitForProgramTimers(proc));
        ASSERT_TRUE(waitFor([&] { return sim.commands().contains("RR"); }, 30000));
        for (double torque : {11.0, 12.0, 13.0})
            sim.push(SimController::Channel::Command, sim.resultFrame(0, 1, torque, 90, 0.5));
        int forwarded = 0;
        ASSERT_TRUE(waitFor(
            [&] {
                while (sibling.hasPendingDatagrams()) {
                    sibling.receiveDatagram();
                    ++forwarded;
                }
                return forwarded == 3;
            },
            30000));
        EXPECT_TRUE(waitFor([&] { return kept_lines(kept).size() == 3; }, 20000));
        testing_support::signalProgram(proc, c.sig);
        ASSERT_TRUE(waitFor([&] { return proc.state() == QProcess::NotRunning; }, 20000));
        if (c.closes) { // the shut-down ran: the settings were written
            EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(proc.exitCode(), 0);
            EXPECT_NE(QFileInfo(settings).size(), settings_size);
        }
        const auto first = kept_lines(kept);
        ASSERT_EQ(first.size(), 3u);
        QByteArray expected;
        for (const auto &w : first) {
            EXPECT_TRUE(w.path.startsWith(logs + "/SENSOR000001_")) << w.path.toStdString();
            expected += w.line;
        }
        EXPECT_EQ(totals(expected), QList<double>({11, 12, 13}));
        const QByteArray kept_bytes = readFileBytes(kept);

        // Run 2: still in the way: kept as they were.
        EXPECT_TRUE(run_until(home.path(), "keep", [] { return true; }));
        EXPECT_EQ(readFileBytes(kept), kept_bytes);

        // Run 3: the way is clear; written at the start, the kept file gone.
        ASSERT_TRUE(QFile::remove(blocker));
        EXPECT_TRUE(run_until(home.path(), "keep", [&] { return !QFile::exists(kept); }));
        EXPECT_EQ(readFileBytes(first[0].path), expected);
    }
}

// Lines kept from an earlier run for a folder that is gone (a stick pulled)
// wait for it alone: the new results go to the documents folder's log at
// once. A line an earlier version kept for a log in "/" (its folder setting
// was empty) goes to the documents folder's log of that name. A pipe at the
// kept file's name would have held up the start for good: it is moved aside.
TEST(NoResultLost, KeptLinesForAGoneFolderHoldBackNoOtherLog)
{
    DemoController demo;
    SimController &sim = demo.sim;
    ASSERT_TRUE(demo.listening());
    QTemporaryDir home;
    const QString documents = home.path() + "/Documents";
    ASSERT_TRUE(QDir().mkpath(documents));
    const QString stick = home.path() + "/stick";
    make_file(stick); // the folder cannot be made
    ASSERT_TRUE(writeProgramSettings(home.path(), "gone", sim.tcpPort(), {},
                                     "auto_save_results=1\nauto_save_results_path=" + documents + "\n"));
    const QString kept = kept_file(home.path(), "gone");
    // A name of its own, so that an old program writing into "/" is seen and
    // cleaned up.
    const QString root_name = "ROOT" + QFileInfo(home.path()).fileName() + "_2026-12-13.txt";
    const QString gone_log = stick + "/logs/SENSOR000001_2026-12-13.txt";
    make_file(kept, "# spindora_QX: daily result log lines still to be written (log TAB line)\n" +
                        QFile::encodeName(gone_log) + "\t" + log_line(1).replace("\r\n", "%0D%0A\n") + "/" +
                        QFile::encodeName(root_name) + "\t" + log_line(2).replace("\r\n", "%0D%0A\n"));

    const QString today = daily_result_log::file_path(documents, "SENSOR000001", QDate::currentDate());
    bool pushed = false;
    EXPECT_TRUE(run_until(home.path(), "gone", [&] {
        if (!pushed && sim.commands().contains("RR")) {
            sim.push(SimController::Channel::Command, sim.resultFrame(0, 1, 21, 90, 0.5));
            pushed = true;
        }
        return totals(readFileBytes(today)) == QList<double>{21};
    }));
    EXPECT_EQ(totals(readFileBytes(documents + "/" + root_name)), QList<double>{2});
    const auto still = kept_lines(kept);
    ASSERT_EQ(still.size(), 1u);
    EXPECT_EQ(still[0].path, gone_log);
    EXPECT_FALSE(QFile::exists("/" + root_name));
    QFile::remove("/" + root_name);

    // A pipe at the kept file's name.
    QFile::remove(kept);
    ASSERT_EQ(::mkfifo(QFile::encodeName(kept).constData(), 0600), 0);
    EXPECT_TRUE(run_until(home.path(), "gone", [&] { return QFile::exists(kept + ".unreadable"); }));
}

// 40,000 lines kept from an earlier run go out after the start, in order
// and once each, in a short time (the file is not rewritten per run); the
// program answers a signal to end meanwhile, and then the log and the kept
// file between them hold every line once. A catch-up that writes the whole
// kept file anew for each run of lines takes over a minute for this many,
// and shows no window (no timers run) until it is through; a linear one
// takes about a second.
TEST(NoResultLost, LargeKeptFileCatchesUpQuicklyAndAnswersASignalMeanwhile)
{
    constexpr int kLines = 40000;
    for (const bool interrupted : {false, true}) {
        SCOPED_TRACE(interrupted ? "ended at once" : "caught up");
        QTemporaryDir home;
        const QString log = home.path() + "/logs/SENSOR000001_2026-12-13.txt";
        ASSERT_TRUE(QDir().mkpath(home.path() + "/.config/spindora_QX"));
        make_file(home.path() + "/.config/spindora_QX/spindora_QXbig.ini", "[options]\nauto_connect=0\n");
        const QString kept = kept_file(home.path(), "big");
        QByteArray text = "# spindora_QX: daily result log lines still to be written (log TAB line)\n";
        for (int n = 1; n <= kLines; ++n)
            text += QFile::encodeName(log) + "\t" + log_line(n).replace("\r\n", "%0D%0A\n");
        make_file(kept, text);

        QElapsedTimer clock;
        clock.start();
        QProcess proc;
        testing_support::startProgramIn(proc, home.path(), {"/i:big"});
        if (interrupted) {
            ASSERT_TRUE(testing_support::waitForProgramTimers(proc));
            testing_support::signalProgram(proc, SIGTERM);
        } else {
            EXPECT_TRUE(waitFor([&] { return !QFile::exists(kept); }, 120000));
            std::printf("%d kept lines written %.1f s after the start\n", kLines, clock.elapsed() / 1000.0);
            RecordProperty("catch_up_ms", int(clock.elapsed()));
            EXPECT_LT(clock.elapsed(), 30000);
            testing_support::signalProgram(proc, SIGTERM);
        }
        ASSERT_TRUE(waitFor([&] { return proc.state() == QProcess::NotRunning; }, 60000));
        EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);

        QByteArray all = readFileBytes(log);
        for (const auto &w : kept_lines(kept))
            all += w.line;
        const QList<double> got = totals(all);
        ASSERT_EQ(got.size(), kLines);
        for (int n = 1; n <= kLines; ++n)
            ASSERT_EQ(got[n - 1], n);
    }
}

// A result frame that the controller pushes during the connect-time load,
// before its serial answer, is filed under this sensor's serial number
// (never the sensor of the last connection, never a name without one),
// ahead of the result that follows it.
TEST(NoResultLost, ResultBeforeTheSerialAnswerGoesToTheSensorsLog)
{
    ConnectedWindow w(2, 2);
    QTemporaryDir dir;
    const QString logs = dir.filePath("logs");
    w.form->settings().auto_save_results = 1;
    w.form->settings().auto_save_results_path = logs;
    ASSERT_TRUE(w.loaded());
    EXPECT_EQ(w.form->link().xlb_serial, "SENSOR000001");
    w.form->BtnDisconnectClick();

    // Another sensor; its first result comes while the load asks for the
    // number of programs, long before the serial numbers.
    w.sim.sensor_serial = "SENSOR000002";
    const auto answer = w.sim.answer_hook;
    bool pushed = false;
    w.sim.answer_hook = [&](const QByteArray &cmd) {
        if (cmd == "NG" && !pushed) {
            pushed = true;
            w.sim.push(SimController::Channel::Command, w.sim.resultFrame(0, 1, 31, 90, 0.5));
        }
        return answer(cmd);
    };
    w.form->BtnConnectClick();
    ASSERT_TRUE(w.loaded());
    EXPECT_TRUE(pushed);
    w.sim.push(SimController::Channel::Command, w.sim.resultFrame(0, 1, 32, 90, 0.5));
    const QString log = daily_result_log::file_path(logs, "SENSOR000002", QDate::currentDate());
    EXPECT_TRUE(waitFor([&] { return totals(readFileBytes(log)).size() == 2; }, 15000));
    EXPECT_EQ(totals(readFileBytes(log)), QList<double>({31, 32}));
    // In the sensor's number format, as every later line, though the load
    // had not read it yet when the result came.
    const QList<QList<qsizetype>> places = decimals(readFileBytes(log));
    ASSERT_EQ(places.size(), 2);
    EXPECT_EQ(places[0], places[1]);
    EXPECT_EQ(places[1][4], 3) << readFileBytes(log).toStdString(); // 20 Nm nominal: 31.000
    EXPECT_EQ(QDir(logs).entryList(QDir::Files), QStringList{QFileInfo(log).fileName()});
    EXPECT_TRUE(w.form->results().log_backlog.empty());
}

// A controller whose serial answer is blank: the answer names the log all
// the same ("_<date>.txt"), and every result goes to it at once.
TEST(NoResultLost, BlankSerialAnswerNamesTheLogAtOnce)
{
    ConnectedWindow w(2, 2);
    w.sim.sensor_serial = ""; // asked for late in the load, long after this
    QTemporaryDir dir;
    const QString logs = dir.filePath("logs");
    w.form->settings().auto_save_results = 1;
    w.form->settings().auto_save_results_path = logs;
    ASSERT_TRUE(w.loaded());
    EXPECT_TRUE(w.form->link().serial_answered);
    EXPECT_EQ(w.form->link().xlb_serial.trimmed(), "");

    const QString log = daily_result_log::file_path(logs, "", QDate::currentDate());
    EXPECT_TRUE(QFileInfo(log).fileName().startsWith("_"));
    w.sim.push(SimController::Channel::Command, w.sim.resultFrame(0, 1, 41, 90, 0.5));
    EXPECT_TRUE(waitFor([&] { return totals(readFileBytes(log)).size() == 1; }, 15000));
    EXPECT_TRUE(w.form->results().log_backlog.empty());
    w.sim.push(SimController::Channel::Command, w.sim.resultFrame(0, 1, 42, 90, 0.5));
    EXPECT_TRUE(waitFor([&] { return totals(readFileBytes(log)).size() == 2; }, 15000));
    EXPECT_EQ(totals(readFileBytes(log)), QList<double>({41, 42}));
    EXPECT_TRUE(w.form->results().log_backlog.empty());
}

// The link ends before the serial answer came: the results that waited for
// it go to the log of the serial in their own frame, a blank one to the
// blank name of their day. None is left for the next connection, which may
// be another controller.
TEST(NoResultLost, ResultsStillUnnamedWhenTheLinkEndsGoUnderTheirFramesSerial)
{
    for (const QByteArray &serial : {QByteArray("SENSOR000007"), QByteArray()}) {
        SCOPED_TRACE(serial.toStdString());
        ConnectedWindow w(2, 2);
        w.sim.sensor_serial = serial;
        QTemporaryDir dir;
        const QString logs = dir.filePath("logs");
        w.form->settings().auto_save_results = 1;
        w.form->settings().auto_save_results_path = logs;
        // The result comes; the serial answer never does.
        const auto answer = w.sim.answer_hook;
        bool pushed = false;
        w.sim.answer_hook = [&](const QByteArray &cmd) {
            if (cmd == "SG" && !pushed) {
                pushed = true;
                w.sim.push(SimController::Channel::Command, w.sim.resultFrame(0, 1, 51, 90, 0.5));
                w.sim.holdAnswers(true);
            }
            return answer(cmd);
        };
        ASSERT_TRUE(waitFor([&] { return w.form->results().log_backlog.unnamed() == 1; }, 15000));
        EXPECT_FALSE(w.form->link().serial_answered);
        w.form->BtnDisconnectClick();

        const QString log =
            daily_result_log::file_path(logs, QString::fromLatin1(serial), QDate::currentDate());
        EXPECT_EQ(totals(readFileBytes(log)), QList<double>({51}));
        EXPECT_TRUE(w.form->results().log_backlog.empty());
    }
}
