#pragma once
// The keyboard state the program asks for at certain moments (Shift + Ctrl
// held for the safe start and the about box's difference file).
#include <Qt>

#include <optional>

Qt::KeyboardModifiers currentKeyboardModifiers();
bool shiftCtrlHeld();
// Tests press keys here: no keyboard exists under the offscreen platform.
void overrideKeyboardModifiers(std::optional<Qt::KeyboardModifiers> modifiers);
