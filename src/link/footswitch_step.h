#pragma once
// The foot switch, MIDI or joystick pedal: one step decides what a press or a
// release does in each of the six modes.
#include <QByteArray>

#include <optional>

enum class FootswitchMode {
    StartPuls = 0,
    StartHold = 1,
    Stop = 2,
    UnscrewPuls = 3,
    UnscrewHold = 4,
    ValidateResult = 5,
};

enum class FootAction { None, Start, Unscrew, Stop, Validate };

// What the step looks at besides the switch.
struct FootswitchContext {
    int mode = 0;                 // footswitch_mode, 0 to 5
    int start_inhibit = 0;        // bit 0 inhibits start, bit 1 unscrew
    bool start_enabled = false;   // btnStart
    bool unscrew_enabled = false; // btnUnscrew
    bool reset_enabled = false;   // btnreset (stop)
};

// One change of the switch. A press acts once (holding repeats nothing) and
// sets footswitch_triggered, even when its action is skipped because the
// button is disabled or the action inhibited; a release acts only after such
// a press and clears it. Actions whose button is disabled come back as None.
FootAction footswitch_step(bool pressed, bool &footswitch_triggered, const FootswitchContext &c);

// The switch state a MIDI message reports: a control change on channel 1
// for controller 1, value 127 pressed and any other value released; every
// other message reports nothing.
std::optional<bool> midi_footswitch_state(const QByteArray &message);
