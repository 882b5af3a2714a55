// The demo's simulated controller tells one story, read with the program's
// own parsers: after each rundown its status answers carry the result
// frame's totals, its live curve ends at the result's time and angle, its
// counters count the rundowns it pushed, and its serial answer and its
// calibration name one sensor.
#include "link/answer_parser.h"
#include "link/frames.h"
#include "link/link_state.h"
#include "link/live_samples.h"
#include "link/param_answers.h"
#include "link/param_state.h"
#include "link/result_frame.h"

#include "support/demo_program.h"
#include "support/wait.h"

#include <QNetworkDatagram>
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
