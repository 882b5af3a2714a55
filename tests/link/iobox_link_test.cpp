// The I/O box link without a window: the frames to the box, the receive
// parser on the box's status frames, the key edges, and the 10 ms schedule
// against the simulated box.
#include "link/iobox_frames.h"
#include "link/iobox_keys.h"
#include "link/iobox_link.h"
#include "platform/serial_port.h"
#include "support/sim_iobox.h"
#include "support/wait.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

// The sequencer as the link reaches it: dialogs as the test sets them, and
// a record of what the link did.
struct RecordingPeer : IoBoxPeer {
    SeqDialogsView view;
    int lefty_calls = 0;
    QList<KeyPresses> presses;
    void showlefty() override { ++lefty_calls; }
    SeqDialogsView seq_dialogs() const override { return view; }
    void press(const KeyPresses &p) override
    {
        presses << p;
        if (p.seq_ok_result >= 0)
            view.seq_ok_result = p.seq_ok_result;
    }
};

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
    RecordingPeer peer;
    EXPECT_EQ(parse_bitcheck_string(s, status(box), &peer), QByteArray());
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
        RecordingPeer peer;
        EXPECT_EQ(parse_bitcheck_string(s, c.frame, &peer), QByteArray());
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
    RecordingPeer peer;
    QByteArray rest = parse_bitcheck_string(s, "zz" + first.left(40), &peer);
    EXPECT_EQ(rest, first.left(40));
    EXPECT_EQ(peer.lefty_calls, 0);
    rest = parse_bitcheck_string(s, rest + first.mid(40), &peer);
    EXPECT_EQ(rest, QByteArray());
    EXPECT_EQ(s.bitcheck.x, 11);

    // Noise and a broken frame before an ACK: dropped, and the frame behind
    // is read with its fields in place.
    EXPECT_EQ(parse_bitcheck_string(s, "#\x01" + first.left(30) + "\x02garbled" + second, &peer),
              QByteArray());
    EXPECT_EQ(s.bitcheck.x, 22);

    // Two status frames and an acknowledgement in one read: all taken in
    // order in one call, the acknowledgement's bytes included.
    peer.lefty_calls = 0;
    EXPECT_EQ(parse_bitcheck_string(s, second + ack + first, &peer), QByteArray());
    EXPECT_EQ(s.bitcheck.x, 11);
    EXPECT_EQ(peer.lefty_calls, 2);

    // An acknowledgement still open waits for its ETX; so does a status frame
    // behind it.
    EXPECT_EQ(parse_bitcheck_string(s, "\x02O", &peer), QByteArray("\x02O"));
}

TEST(IoBoxParser, BoundedWorkAndBuffer)
{
    SimIoBox::State box;
    IoBoxState s;
    // At most 21 frames per call; the rest waits for the next.
    QByteArray many;
    for (int i = 0; i < 25; ++i) {
        box.x = i;
        many += status(box);
    }
    QByteArray rest = parse_bitcheck_string(s, many, nullptr);
    EXPECT_EQ(s.bitcheck.x, 20);
    EXPECT_EQ(rest.size(), 4 * SimIoBox::STATUS_LENGTH);
    EXPECT_EQ(parse_bitcheck_string(s, rest, nullptr), QByteArray());
    EXPECT_EQ(s.bitcheck.x, 24);

    // Characters without any start byte are never kept; an unfinished frame
    // is kept only up to a bound.
    EXPECT_EQ(parse_bitcheck_string(s, QByteArray(100000, 'x'), nullptr), QByteArray());
    const QByteArray open_frame = '\x06' + QByteArray(iobox::MAX_PENDING - 1, '0');
    EXPECT_EQ(parse_bitcheck_string(s, open_frame, nullptr), open_frame);
    EXPECT_EQ(parse_bitcheck_string(s, open_frame + '0', nullptr), QByteArray());
}

TEST(IoBoxKeys, EdgeDecisions)
{
    struct Case {
        const char *name;
        std::array<bool, 3> key, last_key;
        SeqDialogsView view;
        bool retry, skip, exit, ok;
        int seq_ok_result;
    };
    SeqDialogsView error_all;
    error_all.error_visible = true;
    error_all.retry_enabled = error_all.skip_enabled = error_all.exit_enabled = true;
    SeqDialogsView error_retry_off = error_all;
    error_retry_off.retry_enabled = false;
    SeqDialogsView confirm;
    confirm.confirm_visible = confirm.confirm_ok_enabled = true;
    SeqDialogsView confirm_off = confirm;
    confirm_off.confirm_ok_enabled = false;
    SeqDialogsView waiting;
    waiting.seq_ok_result = SEQ_OK_WAITING;
    SeqDialogsView answered;
    answered.seq_ok_result = 0;
    const Case cases[] = {
        {"key 0 presses RETRY", {1, 0, 0}, {0, 0, 0}, error_all, true, false, false, false, -1},
        {"keys 1 and 2: SKIP and EXIT", {0, 1, 1}, {0, 0, 0}, error_all, false, true, true, false, -1},
        {"held key: no edge", {1, 0, 0}, {1, 0, 0}, error_all, false, false, false, false, -1},
        {"RETRY disabled", {1, 0, 0}, {0, 0, 0}, error_retry_off, false, false, false, false, -1},
        {"dialog hidden", {1, 1, 1}, {0, 0, 0}, SeqDialogsView{}, false, false, false, false, -1},
        {"remove-part OK", {1, 0, 0}, {0, 0, 0}, confirm, false, false, false, true, -1},
        {"remove-part OK disabled", {1, 0, 0}, {0, 0, 0}, confirm_off, false, false, false, false, -1},
        {"other step OK", {1, 0, 0}, {0, 0, 0}, waiting, false, false, false, false, 0},
        {"other step NG", {0, 1, 0}, {0, 0, 0}, waiting, false, false, false, false, 1},
        {"keys 0 and 1 together: NG", {1, 1, 0}, {0, 0, 0}, waiting, false, false, false, false, 1},
        {"key 1 held, key 0 new: OK", {1, 1, 0}, {0, 1, 0}, waiting, false, false, false, false, 0},
        {"not waiting", {1, 0, 0}, {0, 0, 0}, answered, false, false, false, false, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bitcheck_type b;
        b.key = c.key;
        b.last_key = c.last_key;
        const KeyPresses p = key_edge_actions(b, c.view);
        EXPECT_EQ(p.retry, c.retry);
        EXPECT_EQ(p.skip, c.skip);
        EXPECT_EQ(p.exit, c.exit);
        EXPECT_EQ(p.confirm_ok, c.ok);
        EXPECT_EQ(p.seq_ok_result, c.seq_ok_result);
    }
}

TEST(IoBoxParser, HeldKeyPressesOnce)
{
    SimIoBox::State box;
    IoBoxState s;
    RecordingPeer peer;
    peer.view.error_visible = peer.view.retry_enabled = true;
    box.key[0] = true;
    QByteArray frames;
    for (int i = 0; i < 4; ++i)
        frames += status(box);
    parse_bitcheck_string(s, frames, &peer);
    ASSERT_EQ(peer.presses.size(), 1);
    EXPECT_TRUE(peer.presses[0].retry);

    // Released and pressed again: a new edge.
    box.key[0] = false;
    frames = status(box);
    box.key[0] = true;
    frames += status(box);
    parse_bitcheck_string(s, frames, &peer);
    EXPECT_EQ(peer.presses.size(), 2);
}

TEST(IoBoxLink, ScheduleAndReadOverThePort)
{
    SimIoBox sim;
    const QString path = sim.openPty();
    ASSERT_FALSE(path.isEmpty());
    SerialPort port;
    IoBoxState s;
    RecordingPeer peer;

    // Closed port: nothing read or sent, the counter stands.
    s.iobox_output = IOBOX_GOOD;
    bitcheck_tick(s, port, &peer);
    EXPECT_EQ(s.bitcheck_delay, 0);

    ASSERT_TRUE(port.open(path, false));
    sim.state.x = 0x1234;
    sim.state.key[2] = true;
    sim.push(QByteArray("\x00", 1) + sim.statusFrame()); // a NUL byte is a blank
    ASSERT_TRUE(waitFor([&] {
        bitcheck_tick(s, port, &peer);
        return s.bitcheck.x == 0x1234;
    }));
    EXPECT_TRUE(s.bitcheck.key[2]);
    EXPECT_TRUE(s.bitcheck_inbuffer.isEmpty());

    // From a fresh counter: the output frame on call 11 and every 21 calls,
    // the LED frame 10 calls after it.
    sim.received.clear();
    s.bitcheck_delay = 0;
    s.bitcheck.led[3].blue = 1;
    QList<int> sent_at; // call numbers at which a frame went out
    for (int call = 1; call <= 53; ++call) {
        const qsizetype before = sim.received.size();
        bitcheck_tick(s, port, &peer);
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
