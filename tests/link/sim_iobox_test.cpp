// The simulated I/O box that the link and sequencer tests talk to: its status
// frames carry each field at its wire position, and it records what the
// program's serial port writes.
#include "platform/serial_port.h"
#include "support/sim_iobox.h"
#include "support/wait.h"

#include <gtest/gtest.h>

TEST(SimIoBox, StatusFrameFieldsAtTheirPositions)
{
    SimIoBox::State s;
    s.holder[0] = s.holder[7] = true;
    s.elbow = 0x0C46;
    s.x = 1257, s.y = 56, s.z = 0xABCD;
    s.key[1] = true;
    s.inputs = 0x0F0A;
    const QByteArray f = SimIoBox::statusFrame(s);
    ASSERT_EQ(f.size(), 79);
    const auto at = [&](int pos, int n) { return f.mid(pos - 1, n); }; // 1-based, from the ACK
    EXPECT_EQ(at(1, 1), "\x06");
    EXPECT_EQ(at(2, 2), "A0");
    EXPECT_EQ(at(8, 8), "10000001");
    EXPECT_EQ(at(52, 4), "0C46");
    EXPECT_EQ(at(56, 4), "04E9");
    EXPECT_EQ(at(60, 4), "0038");
    EXPECT_EQ(at(64, 4), "ABCD");
    EXPECT_EQ(at(68, 3), "010");
    EXPECT_EQ(at(75, 4), "0F0A");
    EXPECT_EQ(at(79, 1), "\x08");
}

TEST(SimIoBox, RecordsFramesAndAnswersOverThePseudoTerminal)
{
    SimIoBox box;
    const QString path = box.openPty();
    ASSERT_FALSE(path.isEmpty());
    SerialPort port;
    ASSERT_TRUE(port.open(path, false));
    box.acknowledge = true;
    box.status_on_output = true;

    // Noise, then a frame split in the middle of a write: only the frame counts.
    port.write("xx\x02OS00");
    port.write("0900\x03\x02LS" + QByteArray(22, '0') + "8200\x03");
    ASSERT_TRUE(waitFor([&] { return box.received.size() == 2; }));
    EXPECT_EQ(SimIoBox::outputBits(box.framesOf("OS").value(0).frame), 9);
    const QList<int> leds = SimIoBox::ledFlags(box.framesOf("LS").value(0).frame);
    ASSERT_EQ(leds.size(), 12);
    EXPECT_EQ(leds[11], 0x82);
    EXPECT_LE(box.received[0].ms, box.received[1].ms);

    // The answers: an acknowledgement per frame, a status frame behind the
    // output frame's one.
    const QByteArray expected = SimIoBox::ackFrame() + box.statusFrame() + SimIoBox::ackFrame();
    QByteArray got;
    ASSERT_TRUE(waitFor([&] {
        got += port.read(4096);
        return got.size() >= expected.size();
    }));
    EXPECT_EQ(got, expected);

    // A split push arrives whole, in two parts.
    got.clear();
    box.pushSplit(box.statusFrame(), 30);
    ASSERT_TRUE(waitFor([&] {
        got += port.read(4096);
        return got.size() >= SimIoBox::STATUS_LENGTH;
    }));
    EXPECT_EQ(got, box.statusFrame());
}
