#pragma once
// What the owner-drawn transmitter panel of the status bar shows.
#include <QString>

enum class TransmitIndicator {
    Poll,      // " ": the last command queued was a poll (lime)
    Command,   // ">": another command (yellow)
    Idle,      // empty: disconnected (button face)
    Timeout,   // "E": an answer timed out (red)
    Unchanged, // any other text keeps the current colour
};

TransmitIndicator transmitIndicator(const QString &panelText);
