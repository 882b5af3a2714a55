// The I/O box link without a window: the frames to the box, the receive
// parser on the box's status frames, the key edges, and the 10 ms schedule
// against the simulated box.
#include "app/unwired.h"
#include "link/iobox_frames.h"
#include "link/iobox_keys.h"
#include "link/iobox_link.h"
#include "platform/serial_port.h"
#include "support/sim_iobox.h"
#include "support/wait.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

// The sequencer and the editor as the link reaches them: a record of the
// calls, and the answer an other step waits for.
struct Recorder : Unwired {
    int answer = 0;
    int lefty_calls = 0;
    QStringList presses;
    void showlefty() override { ++lefty_calls; }
    void press_retry() override { presses << "retry"; }
    void press_skip() override { presses << "skip"; }
    void press_exit() override { presses << "exit"; }
    void press_remove_part_ok() override { presses << "ok"; }
    int seq_ok_result() const override { return answer; }
    void set_seq_ok_result(int result) override
    {
        presses << QStringLiteral("answer %1").arg(result);
        answer = result;
    }
};

QByteArray parse(IoBoxState &s, const QByteArray &buffer, Recorder &r)
{
    return parse_bitcheck_string(s, buffer, r, r);
}

QByteArray status(const SimIoBox::State &s)
{
    return SimIoBox::statusFrame(s);
}

// The frame with text placed at a 1-based position.
QByteArray patched(QByteArray frame, int pos, const QByteArray &text)
{
    return frame.replace(pos - 1, text.size(), text);
}

// A status frame cut after position last, its BS behind.
QByteArray cut(const QByteArray &frame, int last)
{
    return frame.left(last) + '\x08';
}

} // namespace

TEST(IoBoxFrames, OutputAndLedFrames)
{
    EXPECT_EQ(iobox::output_frame(IOBOX_BUSY | IOBOX_VACUUM), QByteArray("\x02OS000900\x03"));
    bitcheck_type b;
    b.led[0].red = 1;
    b.led[8] = {1, 1, 1, 0}; // white
    b.led[11].green = 2;     // any value above 0 is on
    b.led[11].blink = 1;
    const QByteArray f = iobox::led_frame(b);
    // LEDs 0, 1 to 7, 8, 9 and 10, 11, then "00".
    EXPECT_EQ(f, QByteArray("\x02LS"
                            "01"
                            "00000000000000"
                            "07"
                            "0000"
                            "82"
                            "00\x03"));
    EXPECT_EQ(f.size(), 30);
}

TEST(IoBoxParser, StatusFrameFields)
{
    SimIoBox::State box;
    box.holder = {true, false, true, false, false, false, false, true};
    box.elbow = 0x0C46;
    box.x = 1257, box.y = 56, box.z = 7;
    box.key = {false, true, false};
    box.inputs = 0x0ABC;
    IoBoxState s;
    Recorder peer;
    EXPECT_EQ(parse(s, status(box), peer), QByteArray());
    const bitcheck_type &b = s.bitcheck;
    EXPECT_EQ(b.bit, (std::array<bool, 8>{true, false, true, false, false, false, false, true}));
    EXPECT_TRUE(b.lefty);
    EXPECT_EQ(b.x, 1257);
    EXPECT_EQ(b.y, 56);
    EXPECT_EQ(b.z, 7);
    EXPECT_EQ(b.key, (std::array<bool, 3>{false, true, false}));
    EXPECT_EQ(b.last_key, b.key);
    EXPECT_EQ(s.iobox_input, 0x0ABC);
    EXPECT_EQ(peer.lefty_calls, 1);
}

// Fields that cannot be read keep their values: every case starts from the
// same known state and feeds one frame.
TEST(IoBoxParser, UnreadableFieldsKeepTheirValues)
{
    SimIoBox::State box;
    box.holder.fill(true);
    box.elbow = 0x0C47, box.x = 0x100, box.y = 0x200, box.z = 0x300, box.inputs = 0x00F;
    box.key = {true, true, true};
    const QByteArray full = status(box);
    struct Case {
        const char *name;
        QByteArray frame;
        bool lefty;
        int x, y, z, inputs;
        bool bit7, key2;
        int lefty_calls;
    };
    // Known state before each frame: lefty true, x/y/z 1/2/3, inputs 5,
    // holders and keys clear.
    const Case cases[] = {
        {"whole", full, false, 0x100, 0x200, 0x300, 0x00F, true, true, 1},
        {"elbow 0C46 is left", patched(full, 52, "0C46"), true, 0x100, 0x200, 0x300, 0x00F, true, true, 1},
        {"elbow not hex: arm unread", patched(full, 52, "0C4G"), true, 1, 2, 3, 0x00F, true, true, 0},
        {"y not hex: y and z kept", patched(full, 60, " 200"), false, 0x100, 2, 3, 0x00F, true, true, 1},
        {"inputs not hex", patched(full, 75, "00F?"), false, 0x100, 0x200, 0x300, 5, true, true, 1},
        {"other than A0 dropped", patched(full, 2, "A1"), true, 1, 2, 3, 5, false, false, 0},
        {"cut after x", cut(full, 59), false, 0x100, 2, 3, 5, true, false, 1},
        {"cut after key 1", cut(full, 69), false, 0x100, 0x200, 0x300, 5, true, false, 1},
        {"cut inside the holders", cut(full, 12), true, 1, 2, 3, 5, false, false, 0},
        {"ACK and BS only", "\x06\x08", true, 1, 2, 3, 5, false, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        IoBoxState s;
        s.bitcheck.lefty = true;
        s.bitcheck.x = 1, s.bitcheck.y = 2, s.bitcheck.z = 3;
        s.iobox_input = 5;
        Recorder peer;
        EXPECT_EQ(parse(s, c.frame, peer), QByteArray());
        EXPECT_EQ(s.bitcheck.lefty, c.lefty);
        EXPECT_EQ(s.bitcheck.x, c.x);
        EXPECT_EQ(s.bitcheck.y, c.y);
        EXPECT_EQ(s.bitcheck.z, c.z);
        EXPECT_EQ(s.iobox_input, c.inputs);
        EXPECT_EQ(s.bitcheck.bit[7], c.bit7);
        EXPECT_EQ(s.bitcheck.key[2], c.key2);
        EXPECT_EQ(peer.lefty_calls, c.lefty_calls);
    }
}

TEST(IoBoxParser, FramingSplitNoiseAndAcknowledgements)
{
    SimIoBox::State box;
    box.x = 11;
    const QByteArray first = status(box);
    box.x = 22;
    const QByteArray second = status(box);
    const QByteArray ack = SimIoBox::ackFrame("OK");

    // Split: the part stays from its ACK on, and is used when the BS comes.
    IoBoxState s;
    Recorder peer;
    QByteArray rest = parse(s, "zz" + first.left(40), peer);
    EXPECT_EQ(rest, first.left(40));
    EXPECT_EQ(peer.lefty_calls, 0);
    rest = parse(s, rest + first.mid(40), peer);
    EXPECT_EQ(rest, QByteArray());
    EXPECT_EQ(s.bitcheck.x, 11);

    // Noise and a broken frame before an ACK: dropped, and the frame behind
    // is read with its fields in place.
    EXPECT_EQ(parse(s, "#\x01" + first.left(30) + "\x02garbled" + second, peer), QByteArray());
    EXPECT_EQ(s.bitcheck.x, 22);

    // Two status frames and an acknowledgement in one read: all taken in
    // order in one call, the acknowledgement's bytes included.
    peer.lefty_calls = 0;
    EXPECT_EQ(parse(s, second + ack + first, peer), QByteArray());
    EXPECT_EQ(s.bitcheck.x, 11);
    EXPECT_EQ(peer.lefty_calls, 2);

    // An acknowledgement still open waits for its ETX; so does a status frame
    // behind it.
    EXPECT_EQ(parse(s, "\x02O", peer), QByteArray("\x02O"));
}

TEST(IoBoxParser, BoundedWorkAndBuffer)
{
    SimIoBox::State box;
    IoBoxState s;
    Recorder none;
    // At most 21 frames per call; the rest waits for the next.
    QByteArray many;
    for (int i = 0; i < 25; ++i) {
        box.x = i;
        many += status(box);
    }
    QByteArray rest = parse(s, many, none);
    EXPECT_EQ(s.bitcheck.x, 20);
    EXPECT_EQ(rest.size(), 4 * SimIoBox::STATUS_LENGTH);
    EXPECT_EQ(parse(s, rest, none), QByteArray());
    EXPECT_EQ(s.bitcheck.x, 24);

    // Characters without any start byte are never kept; an unfinished frame
    // is kept only up to a bound.
    EXPECT_EQ(parse(s, QByteArray(100000, 'x'), none), QByteArray());
    const QByteArray open_frame = '\x06' + QByteArray(iobox::MAX_PENDING - 1, '0');
    EXPECT_EQ(parse(s, open_frame, none), open_frame);
    EXPECT_EQ(parse(s, open_frame + '0', none), QByteArray());
}

// Which calls the key edges make; the sequencer itself checks that the
// dialog is shown and the button enabled.
TEST(IoBoxKeys, EdgesPressInTheBoxOrder)
{
    struct Case {
        const char *name;
        std::array<bool, 3> key, last_key;
        int answer; // seq_ok_result before
        const char *presses;
    };
    const Case cases[] = {
        {"key 0", {1, 0, 0}, {0, 0, 0}, 0, "retry ok"},
        {"keys 1 and 2", {0, 1, 1}, {0, 0, 0}, 0, "skip exit"},
        {"all three", {1, 1, 1}, {0, 0, 0}, 0, "retry skip exit ok"},
        {"held keys: no edge", {1, 1, 1}, {1, 1, 1}, 255, ""},
        {"released keys: no edge", {0, 0, 0}, {1, 1, 1}, 255, ""},
        {"other step: key 0 answers OK", {1, 0, 0}, {0, 0, 0}, 255, "retry ok answer 0"},
        {"other step: key 1 answers NG", {0, 1, 0}, {0, 0, 0}, 255, "skip answer 1"},
        {"other step: keys 0 and 1 together answer NG", {1, 1, 0}, {0, 0, 0}, 255, "retry skip ok answer 1"},
        {"other step: key 1 held, key 0 new", {1, 1, 0}, {0, 1, 0}, 255, "retry ok answer 0"},
        {"other step: key 2 answers nothing", {0, 0, 1}, {0, 0, 0}, 255, "exit"},
        {"no answer awaited", {1, 1, 0}, {0, 0, 0}, 1, "retry skip ok"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bitcheck_type b;
        b.key = c.key;
        b.last_key = c.last_key;
        Recorder r;
        r.answer = c.answer;
        press_key_edges(b, r);
        EXPECT_EQ(r.presses.join(' '), QString::fromLatin1(c.presses));
    }
}

TEST(IoBoxParser, HeldKeyPressesOnce)
{
    SimIoBox::State box;
    IoBoxState s;
    Recorder peer;
    box.key[0] = true;
    QByteArray frames;
    for (int i = 0; i < 4; ++i)
        frames += status(box);
    parse(s, frames, peer);
    EXPECT_EQ(peer.presses, (QStringList{"retry", "ok"}));

    // Released and pressed again: a new edge.
    box.key[0] = false;
    frames = status(box);
    box.key[0] = true;
    frames += status(box);
    parse(s, frames, peer);
    EXPECT_EQ(peer.presses.size(), 4);
}

TEST(IoBoxLink, ScheduleAndReadOverThePort)
{
    SimIoBox sim;
    const QString path = sim.openPty();
    ASSERT_FALSE(path.isEmpty());
    SerialPort port;
    Recorder peer;
    Sequencer *sequencer = &peer;
    SequenceEditor *editor = &peer;
    IoBoxLink link(port, sequencer, editor);
    IoBoxState &s = link.state;

    // Closed port: nothing read or sent, the counter stands.
    s.iobox_output = IOBOX_GOOD;
    link.bitcheck_tick();
    EXPECT_EQ(s.bitcheck_delay, 0);

    ASSERT_TRUE(port.open(path, false));
    sim.state.x = 0x1234;
    sim.state.key[2] = true;
    sim.push(QByteArray("\x00", 1) + sim.statusFrame()); // a NUL byte is a blank
    ASSERT_TRUE(waitFor([&] {
        link.bitcheck_tick();
        return s.bitcheck.x == 0x1234;
    }));
    EXPECT_TRUE(s.bitcheck.key[2]);
    EXPECT_EQ(peer.presses, QStringList{"exit"});
    EXPECT_EQ(peer.lefty_calls, 1);
    EXPECT_TRUE(s.bitcheck_inbuffer.isEmpty());

    // From a fresh counter: the output frame on call 11 and every 21 calls,
    // the LED frame 10 calls after it.
    sim.received.clear();
    s.bitcheck_delay = 0;
    s.bitcheck.led[3].blue = 1;
    QList<int> sent_at; // call numbers at which a frame went out
    for (int call = 1; call <= 53; ++call) {
        const qsizetype before = sim.received.size();
        link.bitcheck_tick();
        port.device().waitForBytesWritten(100);
        if (waitFor([&] { return sim.received.size() > before; },
                    call % 21 == 11 || call % 21 == 0 ? 2000 : 0))
            sent_at << call;
    }
    EXPECT_EQ(sent_at, (QList<int>{11, 21, 32, 42, 53}));
    ASSERT_EQ(sim.received.size(), 5);
    EXPECT_EQ(SimIoBox::outputBits(sim.received[0].frame), IOBOX_GOOD);
    EXPECT_EQ(SimIoBox::ledFlags(sim.received[1].frame).value(3), 0x04);
}
