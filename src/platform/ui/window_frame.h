#pragma once
// Where the window system has a top-level window now: its client area on
// the screen and the margins of the frame the window manager drew around
// it. Qt's own geometry of a window follows the window system's events and
// lags behind them: between the window manager framing a window and the
// event that tells where the client area went, Qt knows the frame's
// margins but not yet the new place, and a position read then is off by
// the title bar. This asks the window system itself, as reading a window's
// rectangle does on other systems.
#include <QMargins>
#include <QRect>

#include <optional>

class QWindow;

struct WindowFrame {
    QRect client;     // on the screen
    QMargins margins; // the frame's, around the client area
    QRect frame() const { return client.marginsAdded(margins); }
};

// Empty where the window system cannot be asked (not X11, or the window
// has no native window yet); Qt's geometry is the best known then.
std::optional<WindowFrame> current_window_frame(const QWindow *window);
