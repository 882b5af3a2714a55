#pragma once
// Where the values window opens the first time, before the user has moved
// it anywhere.
#include <QRect>

// The values window's frame (of the given size) beside the main window's
// frame where the work area has room for it, right of it or else left of
// it, level with its top; otherwise over the main window at the work
// area's right edge, below keepClearBottom (the foot of the main window's
// menu and header, where the connect buttons are). Either way moved into
// the work area as far as it fits there.
QRect valuesWindowFirstFrame(const QRect &mainFrame, int keepClearBottom, const QRect &workArea,
                             const QSize &frame);
