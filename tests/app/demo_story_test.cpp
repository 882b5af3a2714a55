// The demo's simulated controller tells one story, read with the program's
// own parsers: after each rundown its status answers carry the result
// frame's totals, its live curve ends at the result's time and angle, its
// counters count the rundowns it pushed, an OK result keeps every limit of
// its program and a not OK one breaks the limit its code names, no rundown
// comes before the program polls (so none while it loads its parameters),
// and its serial answer and its calibration name one sensor.
#include "common/str_convert.h"
#include "link/answer_parser.h"
#include "link/frames.h"
#include "link/link_state.h"
#include "link/live_samples.h"
#include "link/param_answers.h"
#include "link/param_format.h"
#include "link/param_state.h"
#include "link/result_frame.h"

#include "support/demo_program.h"
#include "support/wait.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace {

// The number fields that the status answer and the result frame share:
// total torque, angle and time, then those of step 1 (positions from 1).
struct SharedField {
    const char *name;
    int status_at, result_at, length;
};
constexpr SharedField kShared[] = {{"total torque", 41, 27, 10},  {"total angle", 51, 37, 11},
                                   {"total time", 62, 48, 7},     {"step 1 torque", 104, 55, 10},
                                   {"step 1 angle", 114, 65, 11}, {"step 1 time", 125, 76, 7}};

QByteArray field(const QByteArray &frame, int at, int length)
{
    return frame.mid(at - 1, length);
}

LinkState linkAnswers(SimController &sim, const char *command)
{
    LinkState s;
    parse_stx_dataset(s, SimController::answerFrame(sim.answerTo(command)));
    return s;
}

// The lines of the demo's script that run a rundown.
QStringList scriptLines(const char *op)
{
    QStringList out;
    for (const QString &line : QString::fromLatin1(DEMO_SCRIPT).split('\n'))
        if (line.section('#', 0, 0).trimmed().startsWith(QLatin1String(op)))
            out << line.section('#', 0, 0).trimmed();
    return out;
}

// How long the script runs to its first result frame when nothing holds it:
// its pauses before the first rundown and that rundown's time.
int msToFirstResult()
{
    int ms = 0;
    for (const QString &raw : QString::fromLatin1(DEMO_SCRIPT).split('\n')) {
        const QStringList w = raw.section('#', 0, 0).split(' ', Qt::SkipEmptyParts);
        if (w.value(0) == QLatin1String("wait"))
            ms += w.value(1).toInt();
        if (w.value(0) == QLatin1String("rundown"))
            return ms + int(w.value(4).toDouble() * 1000);
    }
    return ms;
}

} // namespace

TEST(DemoStory, StatusCurveAndCountersAgreeWithEachResult)
{
    DemoController demo;
    SimController &sim = demo.sim;
    QUdpSocket graph, results;
    ASSERT_TRUE(graph.bind(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(results.bind(QHostAddress::LocalHost, 0));
    sim.setUdpTargets(QHostAddress::LocalHost, graph.localPort(), results.localPort());
    const LinkState before = linkAnswers(sim, "ZG");

    // The curves as the program records them; at each rundown's end, where
    // its time and angle curves ended.
    LiveSampleState live;
    CurveRecording rec;
    rec.graph_on = true;
    CurveSets sets;
    struct CurveEnd {
        double time, angle;
    };
    QList<CurveEnd> curve_ends;
    QList<QByteArray> result_frames, statuses_after;
    bool running_seen = false;

    demo.rundowns(); // an OK rundown, then a not OK one
    const bool both = waitFor(
        [&] {
            sim.answerTo("RR"); // polls as a connected program does
            // A datagram holds several samples, each ending in BS.
            while (graph.hasPendingDatagrams())
                for (const QByteArray &sample : graph.receiveDatagram().data().split(frames::BS))
                    if (!sample.isEmpty())
                        parse_live_sample(sample + frames::BS, live, rec, sets, [&] {
                            curve_ends.append({sets.series(2).xs.last(), sets.series(1).xs.last()});
                        });
            if (live.triggered) {
                // Polled in the middle of the rundown: running, and showing
                // the newest sample's time.
                const QByteArray status = SimController::answerFrame(sim.answerTo("RR"));
                running_seen = true;
                EXPECT_EQ(field(status, 12, 4), "0000");
                EXPECT_NEAR(field(status, 62, 7).trimmed().toDouble(), sets.series(2).xs.last(), 0.0005);
            }
            while (results.hasPendingDatagrams()) {
                result_frames.append(results.receiveDatagram().data());
                statuses_after.append(SimController::answerFrame(sim.answerTo("RR")));
            }
            return result_frames.size() >= 2 && curve_ends.size() >= 2;
        },
        60000);
    sim.stopScript();
    ASSERT_TRUE(both) << result_frames.size() << " results, " << curve_ends.size() << " curves";
    EXPECT_TRUE(running_seen);

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "OK rundown" : "not OK rundown");
        const QByteArray &result = result_frames[i];
        const QByteArray &status = statuses_after[i];
        const result_record r = parse_result_record(result);
        EXPECT_EQ(field(status, 12, 4), field(result, 19, 4)) << "the status is the result's";
        for (const SharedField &f : kShared)
            EXPECT_EQ(field(status, f.status_at, f.length), field(result, f.result_at, f.length)) << f.name;
        EXPECT_GT(r.angle[16], 0);
        EXPECT_GT(r.time[16], 0);
        EXPECT_NEAR(curve_ends[i].time, r.time[16], 0.0005);
        EXPECT_NEAR(curve_ends[i].angle, r.angle[16], 0.01);
    }
    EXPECT_EQ(parse_result_record(result_frames[0]).result, 1);
    EXPECT_NE(parse_result_record(result_frames[1]).result, 1);

    const LinkState after = linkAnswers(sim, "ZG");
    EXPECT_EQ(after.counter_total, before.counter_total + 2);
    EXPECT_EQ(after.counter_ok, before.counter_ok + 1);
    EXPECT_EQ(after.counter_bad, before.counter_bad + 1);
}

TEST(DemoStory, SerialAnswerAndCalibrationNameOneSensor)
{
    DemoController demo;
    const LinkState serials = linkAnswers(demo.sim, "SG");
    ParamState params;
    parse_calib_param_cmd(params, SimController::answerFrame(demo.sim.answerTo("CG00F1")));
    EXPECT_FALSE(serials.xlb_serial.trimmed().isEmpty());
    EXPECT_EQ(params.calib_params[0xF1].text.trimmed(), serials.xlb_serial.trimmed());
}

// Limits of the program that a result keeps or breaks, as the parameter
// pages show them, and the not OK code whose text names each.
enum class Measure { torque, angle, time, total_time };
struct Limit {
    const char *caption;
    ParamKind kind;
    int number;
    Measure measure;
    bool is_max;
    int code; // "Total Time exceeded", "Angle too High in Step", ...; 0: none
};
constexpr Limit kLimits[] = {
    {"Min. Process Time", ParamKind::program, 0x01, Measure::total_time, false, 11},
    {"Max. Process Time", ParamKind::program, 0x02, Measure::total_time, true, 10},
    {"Min. Process Time (08)", ParamKind::program, 0x08, Measure::total_time, false, 0},
    {"Max. Torque", ParamKind::step, 0x03, Measure::torque, true, 22},
    {"Min. Torque", ParamKind::step, 0x04, Measure::torque, false, 23},
    {"Max. Angle", ParamKind::step, 0x07, Measure::angle, true, 20},
    {"Min. Angle", ParamKind::step, 0x08, Measure::angle, false, 21},
    {"Max. Time", ParamKind::step, 0x0A, Measure::time, true, 24},
    {"Min. Time", ParamKind::step, 0x0B, Measure::time, false, 25},
};

TEST(DemoStory, EachResultKeepsItsProgramsLimitsOrBreaksTheOneItNames)
{
    DemoController demo;
    SimController &sim = demo.sim;

    // The program's parameters as the connect-time load reads them.
    ParamState params;
    for (const char *command : {"PG0000FFFFFFFF", "PG00000000FFFF", "PG0000FFFFFFFE", "PG00000000FFFE"})
        parse_param_cmd(params, 0, SimController::answerFrame(sim.answerTo(command)));
    for (const char *command : {"CG00FF", "CG0005", "CG0006"})
        parse_calib_param_cmd(params, SimController::answerFrame(sim.answerTo(command)));
    auto shown = [&](ParamKind kind, int number) {
        const Param_t &p = kind == ParamKind::step ? params.step_params[0][size_t(number)]
                                                   : params.program_params[size_t(number)];
        const ParamFormatContext ctx = param_format_context(params, kind, 0);
        return p.implemented ? param_raw_to_text(kind, param_format_code(kind, number), p, ctx).value_or("")
                             : QString();
    };
    ASSERT_EQ(shown(ParamKind::program, 0x00), "1") << "Number of Steps: the results carry step 1 only";

    QUdpSocket results;
    ASSERT_TRUE(results.bind(QHostAddress::LocalHost, 0));
    sim.setUdpTargets(QHostAddress::LocalHost, 0, results.localPort());
    const qsizetype rundowns = scriptLines("rundown").size();
    QList<result_record> records;
    demo.rundowns();
    const bool all = waitFor(
        [&] {
            sim.answerTo("RR");
            while (results.hasPendingDatagrams())
                records.append(parse_result_record(results.receiveDatagram().data()));
            return records.size() >= rundowns;
        },
        60000);
    sim.stopScript();
    ASSERT_TRUE(all) << records.size() << " of " << rundowns << " results";

    bool ok_seen = false, not_ok_seen = false;
    for (const result_record &r : records) {
        SCOPED_TRACE(QStringLiteral("result %1: %2 / %3 / %4 s")
                         .arg(r.result)
                         .arg(r.torque[16])
                         .arg(r.angle[16])
                         .arg(r.time[16])
                         .toStdString());
        (r.result == 1 ? ok_seen : not_ok_seen) = true;
        const Limit *named = nullptr;
        for (const Limit &limit : kLimits) {
            const QString text = shown(limit.kind, limit.number);
            if (text.isEmpty() || text == QLatin1String("Off"))
                continue; // not a limit of this program
            const double bound = str2float(text);
            const double value = limit.measure == Measure::torque  ? r.torque[0]
                                 : limit.measure == Measure::angle ? r.angle[0]
                                 : limit.measure == Measure::time  ? r.time[0]
                                                                   : r.time[16];
            const bool broken = limit.is_max ? value > bound : value < bound;
            if (r.result != 1 && limit.code == r.result) {
                named = &limit;
                EXPECT_TRUE(broken) << limit.caption << " " << text.toStdString();
            } else {
                EXPECT_FALSE(broken) << limit.caption << " " << text.toStdString();
            }
        }
        if (r.result != 1) {
            EXPECT_NE(named, nullptr) << "a not OK code that names no limit of the program";
        }
        // The result's targets are the step's torque limits.
        EXPECT_NEAR(r.min_target, str2float(shown(ParamKind::step, 0x04)), 0.0005);
        EXPECT_NEAR(r.max_target, str2float(shown(ParamKind::step, 0x03)), 0.0005);
    }
    EXPECT_TRUE(ok_seen);
    EXPECT_TRUE(not_ok_seen);
}

// The program loads its parameters after connecting and polls the status
// only then: a rundown during the load would reach the daily log but not
// the result table. Played here over the TCP link: commands one after the
// other for longer than the script needs to its first result, then "RR".
TEST(DemoStory, NoRundownBeforeTheFirstStatusPoll)
{
    DemoController demo;
    QTcpSocket link;
    link.connectToHost(QHostAddress::LocalHost, demo.sim.tcpPort());
    ASSERT_TRUE(waitFor([&] { return link.state() == QAbstractSocket::ConnectedState; }));
    demo.rundowns();

    QByteArray received;
    auto ask = [&](const QByteArray &command) {
        const qsizetype answers = received.count(frames::ETX);
        link.write(frames::frame_command(command));
        return waitFor([&] {
            received += link.readAll();
            return received.count(frames::ETX) > answers;
        });
    };
    const char *const load[] = {
        "VG", "NG", "PG0000FFFFFFFF", "PG0000FFFFFFFE", "PG00000000FFFE", "BG00FF", "CG00FF", "CG0005",
        "SG", "TR"};
    QElapsedTimer loading;
    loading.start();
    while (loading.elapsed() < msToFirstResult() + 1000)
        for (const char *command : load)
            ASSERT_TRUE(ask(command)) << command;
    EXPECT_FALSE(received.contains(frames::ACK)) << "live samples during the load";
    EXPECT_FALSE(received.contains(frames::SO)) << "a result during the load";

    ASSERT_TRUE(ask("RR"));
    const qsizetype polled = received.size();
    EXPECT_TRUE(waitFor([&] {
        received += link.readAll();
        return received.indexOf(frames::SI, polled) >= 0;
    })) << "no result after the first poll";
}
