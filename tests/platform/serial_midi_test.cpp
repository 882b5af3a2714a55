// The platform's serial line and MIDI choice where no device is needed.
#include "platform/midi_input.h"
#include "platform/serial_port.h"

#include <gtest/gtest.h>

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

TEST(SerialPort, MissingDeviceDoesNotOpen)
{
    SerialPort port;
    EXPECT_FALSE(port.open("/dev/does-not-exist-spindora", true));
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(port.read(100).isEmpty());
    port.write("x"); // closed: nothing happens
}
