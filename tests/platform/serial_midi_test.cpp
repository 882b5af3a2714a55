// The platform's serial line and MIDI choice where no device is needed.
#include "platform/midi_input.h"
#include "platform/serial_port.h"
#include "support/cpu_share.h"
#include "support/raw_pty.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QTemporaryFile>

#include <cstdio>
#include <memory>
#include <unistd.h>

TEST(MidiInput, ChoosesTheLastPortWithTheProductName)
{
    const QStringList names = {"Midi Through:Midi Through Port-0 14:0", "FS-5U:FS-5U MIDI 1 20:0",
                               "Other:Other MIDI 1 24:0", "FS-5U:FS-5U MIDI 1 28:0"};
    EXPECT_EQ(MidiInput::findPort(names, "FS-5U"), 3);
    EXPECT_EQ(MidiInput::findPort(names, "Other:Other MIDI 1 24:0"), 2);
    EXPECT_EQ(MidiInput::findPort(names, "FS-5"), -1);
    EXPECT_EQ(MidiInput::findPort({}, "FS-5U"), -1);
    // Without a matching device (or without any MIDI system) nothing opens.
    MidiInput in;
    EXPECT_FALSE(in.open("no such pedal"));
    EXPECT_FALSE(in.isOpen());
}

// What the look-ups print on the terminal: nothing of the MIDI library or
// ALSA, at most one plain line in the whole run when the sequencer cannot
// be opened (it may have come before this test, by an earlier look-up).
TEST(MidiInput, LookUpsPrintAtMostOnePlainLine)
{
    QTemporaryFile captured;
    ASSERT_TRUE(captured.open());
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ASSERT_GE(saved, 0);
    ::dup2(captured.handle(), STDERR_FILENO);
    for (int i = 0; i < 3; ++i) {
        MidiInput::inputNames();
        MidiInput in;
        in.open("no such pedal");
    }
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    captured.seek(0);
    const QStringList lines = QString::fromLocal8Bit(captured.readAll()).split('\n', Qt::SkipEmptyParts);
    EXPECT_LE(lines.size(), 1) << lines.join('\n').toStdString();
    for (const QString &line : lines)
        EXPECT_EQ(line, "No MIDI devices can be looked for: /dev/snd/seq cannot be opened.");
}

TEST(SerialPort, MissingDeviceDoesNotOpen)
{
    SerialPort port;
    EXPECT_FALSE(port.open("/dev/does-not-exist-spindora", true));
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(port.read(100).isEmpty());
    port.write("x"); // closed: nothing happens
}

TEST(SerialPort, UnpluggedDeviceIsReleasedAtOnceAndCountsAsOpenUntilClosed)
{
    auto pty = std::make_unique<RawPty>();
    ASSERT_TRUE(pty->open());
    SerialPort port;
    ASSERT_TRUE(port.open(pty->path(), true));
    pty->write("abc");
    QByteArray got;
    ASSERT_TRUE(waitFor([&] { return (got += port.read(100)) == "abc"; }));

    // Unplugged while a write waits: the descriptor reads its end and
    // refuses writes for ever.
    pty.reset();
    port.write("RR");
    EXPECT_TRUE(port.read(100).isEmpty());
    const double share = cpuShareWhileRunning(1000);
    EXPECT_LT(share, 0.2) << "the event loop kept polling the dead port";
    EXPECT_TRUE(port.lost());
    EXPECT_TRUE(port.isOpen()); // the link notices through its time-outs
    EXPECT_TRUE(port.read(100).isEmpty());
    port.write("RR");
    port.set_dtr(false);

    // Closed and opened on the device that is back: a fresh port.
    port.close();
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.lost());
    RawPty again;
    ASSERT_TRUE(again.open());
    ASSERT_TRUE(port.open(again.path(), true));
    port.write("VG");
    EXPECT_TRUE(waitFor([&] { return again.readAll() == "VG"; }));
    EXPECT_FALSE(port.lost());
}
