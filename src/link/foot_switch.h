#pragma once
// The foot switch: MIDI messages, the joystick pedal and its state at connect.
#include <QByteArray>

class FootSwitch {
public:
    virtual ~FootSwitch() = default;

    // One MIDI message of the chosen device (delivered on the GUI thread).
    virtual void midi_message(const QByteArray &message) = 0;
    // Every 5 ms tick, first, while the foot switch is the pedal "sq-PEDAL".
    virtual void joystick() = 0;
    // Connect: footswitch_triggered cleared.
    virtual void reset_on_connect() = 0;
};
