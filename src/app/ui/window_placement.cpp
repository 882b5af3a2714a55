#include "app/ui/window_placement.h"

#include "platform/ui/window_frame.h"

#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// A window not shown yet has its designed size until its layout runs.
void settle_size(QWidget *window)
{
    window->ensurePolished();
    if (window->layout())
        window->layout()->activate();
    else
        window->adjustSize();
}

} // namespace

void centre_over(QWidget *window, const QWidget *over)
{
    settle_size(window);
    QRect client(QPoint(), window->size());
    client.moveCenter(over->window()->geometry().center());
    // move() places the frame; the frame's offset is known once the window
    // was shown (and 0 before, when the window system adds it).
    const QPoint frame = window->geometry().topLeft() - window->frameGeometry().topLeft();
    window->move(client.topLeft() - frame);
}

QPoint centred_frame_over(QWidget *window, const QWidget *over)
{
    settle_size(window);
    const QWidget *main = over->window();
    const DrawnFrame drawn = drawn_frame(main);
    QRect frame(QPoint(), window->size().grownBy(drawn.margins));
    frame.moveCenter(drawn.frame.center());
    if (const QScreen *s = main->screen()) {
        const QRect work = s->availableGeometry();
        frame.moveLeft(std::max(work.left(), std::min(frame.left(), work.right() + 1 - frame.width())));
        frame.moveTop(std::max(work.top(), std::min(frame.top(), work.bottom() + 1 - frame.height())));
    }
    return frame.topLeft();
}

void place_frame(QWidget *window, QPoint at)
{
    // A move() alone would take the position as the client area's until Qt
    // has heard of the frame's margins, and as the frame's after that, with
    // margins that may be stale. So Qt's client area and the window
    // system's window are both put at the point, and the window system is
    // told that the point is the frame's: the window manager puts the frame
    // there when it maps the window.
    if (window->isVisible()) {
        // Framed already: the client area inside the margins the window
        // manager announced.
        if (const std::optional<WindowFrame> now = current_window_frame(window->windowHandle())) {
            window->setGeometry(QRect(at + QPoint(now->margins.left(), now->margins.top()), window->size()));
            return;
        }
    }
    window->winId(); // the native window, to be told
    window->setGeometry(QRect(at, window->size()));
    if (QWindow *w = window->windowHandle())
        w->setFramePosition(at);
}

QPoint frame_top_left(const QWidget *window)
{
    if (window->isVisible())
        if (const std::optional<WindowFrame> now = current_window_frame(window->windowHandle()))
            return now->frame().topLeft();
    return window->frameGeometry().topLeft();
}

DrawnFrame drawn_frame(const QWidget *window)
{
    if (window->isVisible())
        if (const std::optional<WindowFrame> now = current_window_frame(window->windowHandle()))
            return {now->frame(), now->margins};
    return {window->frameGeometry(), QMargins(0, 30, 0, 0)};
}
