#include "app/ui/key_state.h"

#include <QGuiApplication>

namespace {
std::optional<Qt::KeyboardModifiers> overridden;
}

Qt::KeyboardModifiers currentKeyboardModifiers()
{
    return overridden ? *overridden : QGuiApplication::queryKeyboardModifiers();
}

bool shiftCtrlHeld()
{
    // Qt does not tell the left Shift key from the right one.
    const Qt::KeyboardModifiers m = currentKeyboardModifiers();
    return (m & Qt::ShiftModifier) && (m & Qt::ControlModifier);
}

void overrideKeyboardModifiers(std::optional<Qt::KeyboardModifiers> modifiers)
{
    overridden = modifiers;
}
