#pragma once
// Placing a top-level window: over another one, or with its frame at a
// given point, before it is shown.
#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

// Centres window over the window that holds over, at the size window will
// show at (its layout settles the size first).
void centre_over(QWidget *window, const QWidget *over);

// Puts the frame of a top-level window at the point at. For a window about
// to be shown, the window system is told that the position is the frame's,
// whether or not the window was framed before.
void place_frame(QWidget *window, QPoint at);

// Where the frame of window goes to stand centred over the window that
// holds over, inside the work area, at the size window will show at; its
// frame taken to be as the window manager drew over's.
QPoint centred_frame_over(QWidget *window, const QWidget *over);

// Where the frame of a top-level window stands: asked of the window system
// while the window is shown, else Qt's record of it.
QPoint frame_top_left(const QWidget *window);

// The frame of a top-level window and its margins: as the window manager
// drew them while the window is shown, else Qt's record of the frame with a
// usual title bar's margins, which a window not framed yet will get.
struct DrawnFrame {
    QRect frame;
    QMargins margins;
};
DrawnFrame drawn_frame(const QWidget *window);
