// Where the main window stands on the screen: its first place, the least
// size it keeps, and the size it returns to from maximised.
#include "app/main_layout.h"
#include "app/ui/unit_main.h"
#include "platform/ui/window_frame.h"

#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include <utility>

QRect TForm1::work_area() const
{
    // The screen less the desktop's panels; without a screen, the smallest
    // one the program is made for.
    const QScreen *s = screen();
    return s ? s->availableGeometry() : QRect(0, 0, MIN_OUTER_WIDTH, 728);
}

QMargins TForm1::frame_margins() const
{
    // Asked of the window system where it can be: while the window manager
    // frames the window, Qt's frame and client geometry can be from
    // different moments, and margins taken from them (even negative ones)
    // would size the window wildly.
    if (const std::optional<WindowFrame> now = shown_frame())
        return now->margins;
    const QRect frame = frameGeometry(), client = geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

int TForm1::least_client_height() const
{
    const QMargins m = frame_margins();
    return minClientHeight(work_area().height(), m.top() + m.bottom(), menuBar()->height());
}

void TForm1::set_frame(const QRect &frame)
{
    const QMargins m = frame_margins();
    if (!m.isNull()) {
        // Framed: the client area goes inside the margins the window
        // manager announced. Not move(), which takes the position as the
        // frame's only once Qt has heard of the margins itself; it hears
        // of them later than the window system announces them, and a move
        // in between put the client area where the frame belongs, with the
        // title bar above the screen.
        setGeometry(frame.marginsRemoved(m));
        return;
    }
    resize(frame.size());
    move(frame.topLeft());
    // Before the window is framed, move() places the client area; the
    // window system is told that the position is the frame's (see
    // restore_ini_values).
    if (QWindow *w = windowHandle())
        w->setFramePosition(frame.topLeft());
}

bool TForm1::normal_state() const
{
    return !isMaximized() && !isFullScreen() && !isMinimized();
}

std::optional<WindowFrame> TForm1::shown_frame() const
{
    // Hidden, the window has no frame: the window manager took it away.
    return isVisible() ? current_window_frame(windowHandle()) : std::nullopt;
}

QRect TForm1::normal_client() const
{
    if (normal_state()) {
        const std::optional<WindowFrame> now = shown_frame();
        return now ? now->client : geometry();
    }
    return normal_seen.isValid() ? normal_seen : normalGeometry();
}

QRect TForm1::normal_frame() const
{
    if (normal_state()) {
        // Where the window system has it now: soon after the start, Qt may
        // know the frame's margins but not yet where the client area went.
        const std::optional<WindowFrame> now = shown_frame();
        return now ? now->frame() : frameGeometry();
    }
    // The place it returns to, framed as it was then (a window manager may
    // draw a maximised window without its side borders).
    return normal_client().marginsAdded(normal_margins);
}

void TForm1::place_on_screen(bool stored)
{
    placement_pending = stored ? Placement::KeepInWorkArea : Placement::FirstStart;
    if (!stored) {
        // Centred at once, as well as the size of the frame to come allows;
        // settle_placement corrects it once the frame is there.
        const int menu = menuBar()->sizeHint().height();
        set_frame(firstStartFrame(work_area(), QSize(MIN_OUTER_WIDTH, MIN_CLIENT_HEIGHT + menu)));
    }
    maximise_pending = settings_.window_maximized > 0;
    settle_placement();
}

void TForm1::settle_placement()
{
    if (!normal_state())
        return;
    const QMargins m = frame_margins();
    if (m.isNull())
        return; // not framed yet
    // What it returns to from maximised: Qt's own record of it can be the
    // maximised size, where the window manager sized the window before it
    // said that it maximised it.
    normal_margins = m;
    normal_seen = geometry();
    if (placement_pending == Placement::None)
        return;
    const Placement placement = std::exchange(placement_pending, Placement::None);
    const QRect work = work_area();
    if (placement == Placement::FirstStart) {
        const int menu = menuBar()->height();
        const int least = minClientHeight(work.height(), m.top() + m.bottom(), menu);
        set_frame(firstStartFrame(work, QSize(MIN_OUTER_WIDTH, least + menu + m.top() + m.bottom())));
    } else {
        // The stored place and size, framed: before the frame was known,
        // the least outer width may have widened the client area by the
        // frame's borders.
        const Settings &s = settings_;
        const QRect stored(QPoint(s.window_left, s.window_top),
                           QSize(s.window_width, s.window_height).grownBy(m));
        const QRect kept = keptInWorkAreaHeight(stored, work);
        if (kept != normal_frame())
            set_frame(kept);
    }
    // Maximised once it stands framed where it returns to: a window shown
    // maximised at once would return to where the window manager puts it.
    if (std::exchange(maximise_pending, false))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TForm1::moveEvent(QMoveEvent *e)
{
    QMainWindow::moveEvent(e);
    settle_placement();
}
