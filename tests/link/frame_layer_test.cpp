// Command framing, the command ring and the transmitter's send / time-out /
// give-up sequence on a controllable clock.
#include "app/unwired.h"
#include "link/frames.h"
#include "link/link_state.h"
#include "link/splitter.h"
#include "link/transmitter.h"

#include <gtest/gtest.h>

namespace {

QByteArray bytes(const char *s)
{
    return QByteArray(s);
}

} // namespace

TEST(CommandFrame, ExactBytes)
{
    // Each case pairs a command text with the exact frame expected on the wire; the empty text
    // shows a frame is still built when there is no payload.
    struct Case {
        const char *text;
        QByteArray wire;
    } cases[] = {
        {"RR", QByteArray("\x02RRA4\x03")},
        {"G10000", QByteArray("\x02G1000038\x03")},
        {"DS0000", QByteArray("\x02"
                              "DS000057\x03")},
        {"VG", QByteArray("\x02VG9D\x03")},
        {"ZC11111", QByteArray("\x02ZC1111192\x03")},
        {"", QByteArray("\x02"
                        "00\x03")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(frames::frame_command(bytes(c.text)), c.wire) << c.text;
}

TEST(CommandFrame, HexFieldsAreFixedWidthUpperCase)
{
    EXPECT_EQ(frames::hex(7, 4), "0007");
    EXPECT_EQ(frames::hex(0xabc, 4), "0ABC");
    // Negative values keep only the low digits that fit the width: -1 at width 8 gives FFFFFFFF,
    // -2 at width 4 gives FFFE.
    EXPECT_EQ(frames::hex(-1, 8), "FFFFFFFF");
    EXPECT_EQ(frames::hex(-2, 4), "FFFE");
}

TEST(CommandRing, AddCmdQueuesFramedCommandsInOrderAndMarksPanel)
{
    LinkState s;
    add_cmd(s, "RR");
    // The panel stays " " with one command waiting and turns ">" once a second one is queued.
    EXPECT_EQ(s.status_panel3, " ");
    EXPECT_FALSE(s.transmit_queue_empty);
    add_cmd(s, "G10000");
    EXPECT_EQ(s.status_panel3, ">");
    EXPECT_EQ(get_cmd(s), QByteArray("\x02RRA4\x03"));
    EXPECT_EQ(get_cmd(s), QByteArray("\x02G1000038\x03"));
    // An empty ring yields an empty QByteArray rather than failing.
    EXPECT_EQ(get_cmd(s), QByteArray());
}

TEST(CommandRing, FullRingNeverOverwritesAWaitingCommand)
{
    // 300 commands queued at once: the ring holds 255, the rest wait behind
    // them in order; none is lost and the ring never looks empty while full.
    LinkState s;
    for (int i = 0; i < 300; ++i)
        add_cmd(s, "G1" + frames::hex(i, 4));
    EXPECT_EQ(s.ring.waiting(), 300);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(get_cmd(s), frames::frame_command("G1" + frames::hex(i, 4))) << i;
    EXPECT_TRUE(s.ring.empty());
    EXPECT_EQ(get_cmd(s), QByteArray());
}

namespace {

// Transmitter on a fake clock; every send is recorded.
struct Bench : Unwired {
    LinkState s;
    // tx binds s in its initializer, so s must be declared first; members are built in declaration
    // order.
    Transmitter tx{s};
    qint64 now = 100000;
    QList<QByteArray> sent;
    QList<QByteArray> monitored;
    int give_ups = 0;
    int drops = 0;
    bool channel_open = true;

    Bench()
    {
        // The lambda reads now through this, so each step of run_until is seen by the code under
        // test.
        s.monotonic_ms = [this] { return now; };
        // Bench stands in for all three peers, so sends, give-ups, monitor lines and drop-file
        // calls all land in its own fields.
        s.ports = this;
        s.reports = this;
        s.curves = this;
        s.timer1_enabled = true;
    }
    bool send(const QByteArray &f) override
    {
        sent << f;
        // Returning channel_open lets a test act as a closed port, which the closed-port test
        // shows clears the command at once.
        return channel_open;
    }
    void give_up() override
    {
        ++give_ups;
        // Clearing timer1_enabled here means no further tick sends anything after the give-up.
        s.timer1_enabled = false;
    }
    void monitor(const QByteArray &l) override { monitored << l; }
    void exchange_drop_files() override { ++drops; }
    void answer(const QByteArray &frame)
    {
        s.inbuffer += frame;
        split_buffer(s, &LinkState::inbuffer);
    }
    // Runs 5 ms ticks until the given time.
    void run_until(qint64 t)
    {
        while (now < t) {
            // With now at 100000 and t = now + 50 this makes ten ticks.
            now += 5;
            tx.Timer1Timer();
        }
    }
};

} // namespace

TEST(Transmitter, OneCommandInFlightNextAfterAnswer)
{
    Bench b;
    add_cmd(b.s, "VG");
    add_cmd(b.s, "NG");
    b.run_until(b.now + 50);
    ASSERT_EQ(b.sent, QList<QByteArray>{frames::frame_command("VG")});
    EXPECT_EQ(b.s.timer_status, 10);
    // The clock is moved directly, with no ticks in between, so no time-out check runs before the
    // answer.
    b.now += 900;                     // an answer 900 ms after the send still clears the command
    b.answer("\x02NG0001000155\x03"); // any answer frame counts
    // The first tick takes in the answer, and only the next one sends the queued NG.
    b.tx.Timer1Timer();
    EXPECT_EQ(b.s.timer_status, 0);
    EXPECT_FALSE(b.s.transmit_queue_empty);
    b.tx.Timer1Timer();
    ASSERT_EQ(b.sent.size(), 2);
    EXPECT_EQ(b.sent[1], frames::frame_command("NG"));
    b.answer("\x02"
             "A00\x03");
    b.tx.Timer1Timer();
    EXPECT_TRUE(b.s.transmit_queue_empty);
    EXPECT_EQ(b.monitored.first(), "> " + frames::frame_command("VG"));
    EXPECT_TRUE(b.monitored.contains("< \x02NG0001000155\x03"));
}

TEST(Transmitter, ResendsAfterTimeoutSixSendsThenGivesUp)
{
    Bench b;
    add_cmd(b.s, "RR");
    b.tx.Timer1Timer();
    const qint64 first = b.now;
    b.run_until(first + 1000);
    EXPECT_EQ(b.sent.size(), 1) << "no resend at exactly 1000 ms";
    // From the first send to give-up there are six sends of the same frame, and
    // last_out_error_count ends at 6.
    b.run_until(first + 7000);
    ASSERT_EQ(b.sent.size(), 6);
    for (const QByteArray &f : b.sent)
        EXPECT_EQ(f, QByteArray("\x02RRA4\x03"));
    EXPECT_EQ(b.s.status_panel3, "E");
    EXPECT_EQ(b.give_ups, 1);
    EXPECT_EQ(b.s.last_out_error_count, 6);
}

TEST(Transmitter, ClosedSerialPortCountsAsAnsweredAndDisabledDoesNothing)
{
    Bench b;
    b.channel_open = false;
    add_cmd(b.s, "RR");
    b.tx.Timer1Timer();
    EXPECT_EQ(b.s.timer_status, 0);
    EXPECT_TRUE(b.s.transmit_queue_empty);

    Bench off;
    off.s.timer1_enabled = false;
    add_cmd(off.s, "RR");
    off.run_until(off.now + 100);
    EXPECT_TRUE(off.sent.isEmpty());
    // file_io_delay stays 0, so a disabled timer skips even the drop-file counting.
    EXPECT_EQ(off.s.file_io_delay, 0);
}

TEST(Transmitter, DropFileDutyRunsEveryEleventhCall)
{
    Bench b;
    // 33 calls with the duty on every eleventh call give 3 drops.
    for (int i = 0; i < 33; ++i)
        b.tx.Timer1Timer();
    EXPECT_EQ(b.drops, 3);
}
