#pragma once
// A real X desktop for tests: an X server of its own (Xvfb, which
// scripts/deps.sh installs) at a given screen size, a window manager that
// frames windows (openbox) and, when asked, a panel along the bottom edge:
// a dock window that reserves its height (_NET_WM_STRUT_PARTIAL), as a
// desktop's task bar does, so that the work area is the screen less the
// panel.
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <optional>
#include <vector>

struct xcb_connection_t;

class X11Desktop {
public:
    X11Desktop() = default;
    X11Desktop(const X11Desktop &) = delete;
    X11Desktop &operator=(const X11Desktop &) = delete;
    ~X11Desktop();

    // The X server alone; true once it runs.
    bool startServer(QSize screen);
    // The window manager, its files in home; true once it runs.
    bool startWindowManager(const QString &home);
    // The panel, panel_height pixels high; true once the window manager has
    // taken it off the work area.
    bool addPanel(int panel_height);

    // Maximises the (top-level) window as its title bar's button does: the
    // window manager is asked, not the window.
    bool maximise(quint32 window);

    // ":N", empty before the server runs.
    QString display() const { return display_; }
    QSize screenSize() const { return screen_; }
    // The work area the window manager announces (_NET_WORKAREA), if any.
    std::optional<QRect> workArea() const;
    // Where the frame of the managed window whose title ends in title_end
    // stands, once the window manager has put the window into it; empty
    // before. Asked of the server directly (a few round trips), so that a
    // test can act the moment the frame is there.
    std::optional<QPoint> frameOf(const QString &title_end) const;
    // The same for a window known by its id.
    std::optional<QPoint> frameOf(quint32 window) const;
    // Moves the frame of the (top-level) window to at, as dragging its title
    // bar does: the window manager is asked, not the window.
    bool moveFrame(quint32 window, QPoint at);
    // The managed windows from the lowest to the highest (the window
    // manager's _NET_CLIENT_LIST_STACKING).
    std::vector<quint32> stacking() const;
    // Whether the window manager lets the user maximise the window, in
    // either direction (_NET_WM_ALLOWED_ACTIONS); empty before it said.
    std::optional<bool> maximiseAllowed(quint32 window) const;
    // What went wrong, for the test's message.
    QString error() const { return error_; }
    // Whether the window manager still runs (it frames new windows).
    bool windowManagerRuns() const { return wm_.state() == QProcess::Running; }

private:
    bool fail(const QString &why);
    // A client message about window to the window manager, as a pager or
    // the window's own title bar sends it.
    bool askWindowManager(quint32 window, const char *message, std::array<quint32, 5> data);

    QProcess xvfb_, wm_;
    QString display_, error_;
    QSize screen_;
    // Ours to the server; the panel lives as long as it.
    xcb_connection_t *conn_ = nullptr;
};
