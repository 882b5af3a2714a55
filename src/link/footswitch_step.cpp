/*
 * Turns switch changes into tool actions. footswitch_step keeps the pressed state in the caller's
 * footswitch_triggered, and on a fresh press, or on a release after one, asks on_press or
 * on_release which action the mode gives. Each action is gated by its button's enabled state, and
 * start and unscrew also by the inhibit bits.
 */
#include "link/footswitch_step.h"

namespace {

FootAction start(const FootswitchContext &c)
{
    // An inhibit value of 3 blocks start and unscrew alike, while 2 blocks only unscrew.
    return c.start_enabled && !(c.start_inhibit & 1) ? FootAction::Start : FootAction::None;
}

FootAction unscrew(const FootswitchContext &c)
{
    return c.unscrew_enabled && !(c.start_inhibit & 2) ? FootAction::Unscrew : FootAction::None;
}

FootAction stop(const FootswitchContext &c)
{
    return c.reset_enabled ? FootAction::Stop : FootAction::None;
}

FootAction on_press(const FootswitchContext &c)
{
    switch (FootswitchMode(c.mode)) {
    case FootswitchMode::StartPuls:
    case FootswitchMode::StartHold:
        return start(c);
    case FootswitchMode::Stop:
        return stop(c);
    case FootswitchMode::UnscrewPuls:
    case FootswitchMode::UnscrewHold:
        return unscrew(c);
    case FootswitchMode::ValidateResult:
        return FootAction::Validate;
    }
    // A mode outside 0 to 5 matches no case and falls through to here, so its presses do nothing.
    return FootAction::None;
}

FootAction on_release(const FootswitchContext &c)
{
    switch (FootswitchMode(c.mode)) {
    // Only the hold modes act on release: letting go stops what the press started.
    case FootswitchMode::StartHold:
    case FootswitchMode::UnscrewHold:
        return stop(c);
    default:
        return FootAction::None;
    }
}

} // namespace

FootAction footswitch_step(bool pressed, bool &footswitch_triggered, const FootswitchContext &c)
{
    if (pressed) {
        if (footswitch_triggered)
            return FootAction::None;
        footswitch_triggered = true;
        return on_press(c);
    }
    // A release with no press before it, such as a pedal read at rest, does nothing.
    const FootAction action = footswitch_triggered ? on_release(c) : FootAction::None;
    footswitch_triggered = false;
    return action;
}

std::optional<bool> midi_footswitch_state(const QByteArray &message)
{
    if (message.size() < 3 || quint8(message[0]) != 0xB0 || message[1] != 1)
        return std::nullopt;
    return quint8(message[2]) == 0x7F;
}
