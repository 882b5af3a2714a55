#pragma once
// The foot switch as the program runs it: MIDI messages and the joystick
// pedal feed one step, whose actions go to the operator's tool commands.
#include "link/foot_switch.h"
#include "link/footswitch_step.h"

#include <QByteArray>

#include <memory>

class JoystickReader;

// What the foot switch drives.
class FootswitchTarget {
public:
    virtual ~FootswitchTarget() = default;
    // Mode, start inhibit and the tool buttons' enabled state right now.
    virtual FootswitchContext footswitch_context() const = 0;
    virtual void footswitch_start() = 0;    // btnStartClick
    virtual void footswitch_unscrew() = 0;  // btnUnscrewClick
    virtual void footswitch_stop() = 0;     // btnresetClick
    virtual void footswitch_validate() = 0; // last result row valid
};

class FootswitchInput : public FootSwitch {
public:
    explicit FootswitchInput(FootswitchTarget &target);
    ~FootswitchInput() override;

    // A press has been acted on and its release not yet.
    bool footswitch_triggered = false;
    // Cleared at every connect.
    void reset_on_connect() override { footswitch_triggered = false; }

    // One MIDI message from the chosen input device.
    void midi_message(const QByteArray &message) override;
    // One 5 ms tick while the setting names the joystick pedal; the
    // joysticks are opened at the first tick.
    void joystick() override;
    // Tests point the pedal at their own device files.
    void set_joystick(std::unique_ptr<JoystickReader> reader);

    // The switch went down (true) or up.
    void step(bool pressed);

private:
    FootswitchTarget &target;
    std::unique_ptr<JoystickReader> pedal;
};
