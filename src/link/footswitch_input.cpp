/*
 * Runs the foot switch. MIDI messages and joystick pedal readings both become a
 * pressed-or-released state, which step passes to footswitch_step together with
 * footswitch_triggered, and the action that comes back goes to the target's matching command. The
 * joystick reader is made at the first joystick tick unless set_joystick has already given one.
 */
#include "link/footswitch_input.h"

#include "platform/joystick.h"

FootswitchInput::FootswitchInput(FootswitchTarget &t) : target(t) {}

FootswitchInput::~FootswitchInput() = default;

void FootswitchInput::midi_message(const QByteArray &message)
{
    if (const std::optional<bool> pressed = midi_footswitch_state(message))
        step(*pressed);
}

void FootswitchInput::joystick()
{
    if (!pedal)
        pedal = std::make_unique<JoystickReader>();
    // The pedal is read on every tick, but footswitch_step acts only on a change against
    // footswitch_triggered, so a held pedal acts once.
    step(pedal->pressed());
}

void FootswitchInput::set_joystick(std::unique_ptr<JoystickReader> reader)
{
    pedal = std::move(reader);
}

void FootswitchInput::step(bool pressed)
{
    // The context is asked for at each change, so the mode and the buttons' enabled state at that
    // moment decide the action.
    switch (footswitch_step(pressed, footswitch_triggered, target.footswitch_context())) {
    case FootAction::None:
        break;
    case FootAction::Start:
        target.footswitch_start();
        break;
    case FootAction::Unscrew:
        target.footswitch_unscrew();
        break;
    case FootAction::Stop:
        target.footswitch_stop();
        break;
    case FootAction::Validate:
        target.footswitch_validate();
        break;
    }
}
