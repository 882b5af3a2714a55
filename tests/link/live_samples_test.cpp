// Live-sample frames turned into curve points, step windows and alarms.
#include "link/live_samples.h"
#include "support/live_frames.h"

#include <gtest/gtest.h>

namespace {

// Rig bundles the state, recording and curve sets that parse_live_sample updates. feed stamps each
// frame with the next value of its own counter, so fed frames run without gaps unless a test bumps
// counter.
struct Rig {
    LiveSampleState st;
    CurveRecording rec;
    CurveSets sets;
    int counter = 0;
    int ends = 0;

    // Recording starts on, so points are drawn without a save having happened first.
    Rig() { rec.graph_on = true; }
    void feed(LiveFrame f)
    {
        f.counter = counter++;
        // The callback counts the rundown ends that parse_live_sample reports;
        // RundownEndRotateAndAutoSave reads that count through ends.
        parse_live_sample(buildLiveFrame(f), st, rec, sets, [this] { ++ends; });
    }
    // Tests feed an IDLE frame before their samples, so that the next sample opens a rundown.
    void idle(int length = 88)
    {
        LiveFrame f;
        f.torque = "IDLE";
        f.length = length;
        feed(f);
    }
    CurveSeries &s(int n) { return sets.series(n); }
};

// Step "-1" and length 88 are the defaults for tests that set only torque and angle.
LiveFrame sample(const QString &torque, const QString &angle, const QString &step = "-1", int length = 88)
{
    LiveFrame f;
    f.torque = torque;
    f.angle = angle;
    f.step = step;
    f.length = length;
    return f;
}

TEST(LiveSamples, FieldsByFrameLength)
{
    struct Case {
        int length;
        bool speed_present;
        int step;
    } cases[] = {{45, false, -1}, {46, true, -1}, {66, true, -1}, {88, true, 2}};
    for (const Case &c : cases) {
        Rig r;
        r.idle(c.length);
        LiveFrame f = sample("1.5", "10", "2", c.length);
        f.speed = "120";
        f.power = "30";
        r.feed(f);
        SCOPED_TRACE(c.length);
        EXPECT_EQ(r.st.rot_speed_present, c.speed_present);
        EXPECT_EQ(r.rec.global_step_no, c.step);
        ASSERT_EQ(r.s(1).count(), 1);
        EXPECT_DOUBLE_EQ(r.s(1).ys[0], 1.5);
        EXPECT_DOUBLE_EQ(r.s(1).xs[0], 10);
        // The speed value and the power series 9 are checked only from length 67, which among
        // these cases is just 88.
        if (c.length >= 67) {
            EXPECT_DOUBLE_EQ(r.st.rot_speed, 120);
            ASSERT_EQ(r.s(9).count(), 1);
            EXPECT_DOUBLE_EQ(r.s(9).ys[0], 30);
        }
    }
}

TEST(LiveSamples, TimeAxisStartsAfterFirstInterval)
{
    Rig r;
    r.idle();
    LiveFrame f = sample("2", "0");
    f.code = 3;
    r.feed(f);
    r.feed(f);
    ASSERT_EQ(r.s(2).count(), 2);
    // With code 3 the time step is 0.002. The first point already lies one step in, at 0.002, and
    // the second at 0.004.
    EXPECT_DOUBLE_EQ(r.s(2).xs[0], 0.002);
    EXPECT_DOUBLE_EQ(r.s(2).xs[1], 0.004);
    EXPECT_EQ(r.s(14).count(), 2);
    EXPECT_EQ(r.s(13).count(), 2);
}

TEST(LiveSamples, SpeedEstimateFromAngles)
{
    struct Case {
        int samples;
        double a1, a2;
        double rpm;
    } cases[] = {
        {2, 10, 16, 1000},     // 6 degrees per ms
        {2, 10, 410, 30000},   // 66667 rpm is limited
        {2, 10, -390, -30000}, // and so is the negative side
        {0, 10, 16, 1000},     // out-of-range settings fall back to the
        {1, 10, 16, 1000},     // nearest usable span, never a division by 0
    };
    // Worked case: 6 degrees in a 1 ms step is 1/60 turn per ms, which is 1000 rpm. 400 degrees in
    // 1 ms would be about 66667 rpm, so the result is held at ±30000.
    for (const Case &c : cases) {
        Rig r;
        r.st.rot_speed_samples = c.samples;
        r.idle(45);
        LiveFrame f = sample("1", QString::number(c.a1), "-1", 45);
        f.code = 1;
        r.feed(f);
        f.angle = QString::number(c.a2);
        r.feed(f);
        SCOPED_TRACE(c.samples);
        EXPECT_DOUBLE_EQ(r.st.rot_speed, c.rpm);
        // Power is checked as |torque × 2π·rpm/60|. For torque 1 at 1000 rpm that is about 104.72.
        EXPECT_NEAR(r.st.power, std::fabs(1 * 2 * M_PI * c.rpm / 60), 1e-9);
    }
    // A span past the 100 remembered angles reads no further back than them.
    Rig r;
    r.st.rot_speed_samples = 5000;
    r.idle(45);
    for (int i = 1; i <= 120; ++i)
        r.feed(sample("1", QString::number(i), "-1", 45));
    // One degree per sample with a requested span of 5000: the span is capped at the remembered
    // angles, so the result is not taken over 5000 samples.
    EXPECT_NEAR(r.st.rot_speed, 1.0 / 0.003, 1e-9);
}

TEST(LiveSamples, EstimatedSpeedIsDrawnBackToRundownStart)
{
    Rig r;
    r.st.rot_speed_samples = 2;
    r.idle(45);
    LiveFrame f = sample("1", "0", "-1", 45);
    f.code = 1;
    r.feed(f); // angle 0: the estimate waits
    for (int a : {6, 12, 18}) {
        f.angle = QString::number(a);
        r.feed(f);
    }
    // Ready after three moving samples: four torque points, speed filled back.
    EXPECT_EQ(r.s(2).count(), 4);
    EXPECT_EQ(r.st.rot_speed_started, 3);
    ASSERT_GE(r.s(5).count(), 4);
    // The speed series is filled back to the first torque point's time, using the 1000 rpm from 6
    // degrees per 1 ms step.
    EXPECT_DOUBLE_EQ(r.s(5).xs[0], r.s(2).xs[0]);
    EXPECT_DOUBLE_EQ(r.s(5).ys[0], 1000);
    EXPECT_DOUBLE_EQ(r.s(7).xs[0], 0);
    EXPECT_EQ(r.s(9).count(), 1);
}

TEST(LiveSamples, CounterGapsCountOncePerGap)
{
    struct Case {
        std::vector<int> counters;
        int expected;
    } cases[] = {{{5, 6, 9, 10}, 1}, {{65534, 65535, 0, 1}, 0}, {{1, 5, 9, 20}, 3}};
    for (const Case &c : cases) {
        Rig r;
        LiveFrame idle;
        idle.torque = "IDLE";
        // The IDLE frame takes the counter just before the first sample, so the first sample is no
        // gap. Frames go to parse_live_sample directly because feed would renumber them.
        idle.counter = c.counters[0] - 1;
        parse_live_sample(buildLiveFrame(idle), r.st, r.rec, r.sets);
        for (int k : c.counters) {
            LiveFrame f = sample("1", "1");
            f.counter = k;
            parse_live_sample(buildLiveFrame(f), r.st, r.rec, r.sets);
        }
        EXPECT_EQ(r.rec.err_count, c.expected);
    }
}

TEST(LiveSamples, StepLabelsColoursAndLimits)
{
    Rig r;
    r.idle();
    // Leading spaces in the step and the limit are accepted; a limit not sent stays at kNoLimit.
    LiveFrame f = sample("1", "1", " 3");
    f.upper = "      12.5";
    r.feed(f);
    EXPECT_EQ(r.rec.global_step_no, 3);
    EXPECT_DOUBLE_EQ(r.rec.trq_upper, 12.5);
    EXPECT_DOUBLE_EQ(r.rec.trq_lower, kNoLimit);
    r.feed(sample("2", "2", "4"));
    EXPECT_TRUE(r.s(2).color_each_point);
    // "--" reads as step -1 and switches off per-point colouring on series 2.
    r.feed(sample("3", "3", "--"));
    EXPECT_EQ(r.rec.global_step_no, -1);
    EXPECT_FALSE(r.s(2).color_each_point);

    ASSERT_EQ(r.s(1).count(), 3);
    EXPECT_EQ(r.s(1).labels, (QVector<QString>{"3", "4", "-1"}));
    // Series 1 and 2 carry the same per-point step labels and colours; the unnumbered step -1
    // takes the same colour as step 4.
    EXPECT_EQ(r.s(1).colors, (QVector<uint32_t>{0x00E0E0, 0x4466A3, 0x4466A3}));
    EXPECT_EQ(r.s(2).labels, r.s(1).labels);
    EXPECT_EQ(r.s(2).colors, r.s(1).colors);
}

TEST(LiveSamples, StepWindowStates)
{
    Rig r;
    r.idle();
    LiveFrame f = sample("1", "10", "1");
    f.upper = "8";
    f.lower = "2";
    r.feed(f);
    EXPECT_EQ(r.rec.step[1].used, 1);
    f.angle = "20";
    r.feed(f);
    EXPECT_EQ(r.rec.step[1].used, 2);
    f.angle = "15";
    f.upper = "9"; // limits are taken when the window is set, not later
    r.feed(f);
    f.angle = "30";
    r.feed(f);
    // The window took limits 8 and 2 from its first frame; later frames change only the angle and
    // time bounds checked below.
    const step_t &w = r.rec.step[1];
    EXPECT_EQ(w.used, 2);
    EXPECT_DOUBLE_EQ(w.upper, 8);
    EXPECT_DOUBLE_EQ(w.lower, 2);
    EXPECT_DOUBLE_EQ(w.min_angle, 15);
    EXPECT_DOUBLE_EQ(w.max_angle, 30);
    EXPECT_DOUBLE_EQ(w.min_time, 0.001);
    EXPECT_DOUBLE_EQ(w.max_time, 0.002);
    EXPECT_EQ(r.rec.step[0].used, 0);

    // Step numbers past the table draw points but touch no window.
    r.feed(sample("1", "31", "99"));
    r.feed(sample("1", "32", "99"));
    EXPECT_EQ(r.s(1).labels.last(), "99");
    EXPECT_EQ(r.rec.step[32].used, 0);

    // A new rundown resets the windows.
    r.idle();
    r.feed(sample("1", "1", "-1"));
    EXPECT_EQ(r.rec.step[1].used, 0);
}

TEST(LiveSamples, RundownEndRotateAndAutoSave)
{
    Rig r;
    // With rotate and auto-save on, the IDLE after two samples ends the rundown: the callback runs
    // once, recording stops and a save is flagged.
    r.st.btnrotate = true;
    r.st.auto_save_graph = 1;
    r.idle();
    r.feed(sample("1", "1", "1"));
    r.feed(sample("2", "2", "2"));
    r.idle();
    EXPECT_EQ(r.ends, 1);
    EXPECT_FALSE(r.rec.graph_on);
    EXPECT_TRUE(r.st.save_graph_required);
    // Recording paused: a new rundown draws nothing until the save.
    r.feed(sample("5", "5", "1"));
    EXPECT_EQ(r.s(1).count(), 2);

    r.rec.graph_on = true; // as after the save
    r.st.auto_save_graph = 0;
    r.idle();
    r.feed(sample("7", "7", "1"));
    // Series 1 restarts with the new rundown's single point, while series 3 and 4 hold the ended
    // rundown's two points with their step labels and colours.
    EXPECT_EQ(r.s(1).count(), 1);
    ASSERT_EQ(r.s(3).count(), 2);
    EXPECT_EQ(r.s(3).colors, (QVector<uint32_t>{0xF000E0, 0xF00000}));
    EXPECT_EQ(r.s(4).labels, (QVector<QString>{"1", "2"}));
    EXPECT_EQ(r.s(4).colors, r.s(3).colors);
}

TEST(LiveSamples, ErrorAndIdleFramesAndRecordingOff)
{
    Rig r;
    r.idle();
    r.feed(sample("1", "1"));
    // A text torque field records the error string and sets triggered, but adds no point; the next
    // IDLE clears the string.
    LiveFrame e = sample("E_OVERLOAD", "2");
    r.feed(e);
    EXPECT_EQ(r.st.trqtest_errorstring, "E_OVERLOAD");
    EXPECT_TRUE(r.st.triggered);
    EXPECT_EQ(r.s(1).count(), 1);
    r.idle();
    EXPECT_TRUE(r.st.trqtest_errorstring.isEmpty());

    r.rec.graph_on = false;
    r.counter += 5; // a gap while not recording is not counted
    r.feed(sample("1", "1"));
    EXPECT_EQ(r.rec.err_count, 0);
    EXPECT_EQ(r.s(1).count(), 1);
}

TEST(LiveSamples, ManyGapsStopDrawingForTheRundown)
{
    Rig r;
    r.idle();
    // Each of the twelve frames follows a one-frame gap.
    for (int i = 0; i < 12; ++i) {
        r.counter += 1; // every frame after a gap
        r.feed(sample("1", QString::number(i)));
    }
    // The rundown start clears the count; from 11 counts on nothing is drawn.
    EXPECT_EQ(r.rec.err_count, 11);
    EXPECT_EQ(r.s(1).count(), 11);
    EXPECT_EQ(r.rec.tim1, 11);
}

TEST(LiveSamples, GarbledFramesNeverCrash)
{
    Rig r;
    // Empty, control-character-only, too short, overlong and dash-filled frames must all pass
    // through the parser without crashing.
    const QString frames[] = {"",
                              QString(QChar(6)),
                              "\x06 IDLE",
                              "\x06 xxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
                              QString(200, u'9'),
                              QString(88, u'-')};
    for (const QString &f : frames)
        parse_live_sample(f, r.st, r.rec, r.sets);
    LiveFrame f = sample("abc", "def", "zz");
    f.upper = "garbage";
    r.feed(f);
    // Unparseable step and limit text leaves step -1 and an upper limit of 0.
    EXPECT_EQ(r.rec.global_step_no, -1);
    EXPECT_DOUBLE_EQ(r.rec.trq_upper, 0);
}

} // namespace
