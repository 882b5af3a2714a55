/*
 * Starts and drives a private X desktop for tests through Qt processes and a raw XCB connection.
 * startServer must come first: it launches Xvfb, learns the display number and opens conn_, on
 * which every later call relies. startWindowManager then runs openbox on that display, and
 * addPanel maps a dock window and waits until the announced work area has shrunk by its height.
 * The remaining methods either read root or window properties set by the window manager, or send
 * it client messages as a user action would. The destructor closes the connection, then stops the
 * window manager before the server.
 */
#include "x11_desktop.h"

#include "wait.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Asks the server with only_if_exists 0, so the atom is created if absent; a failed reply yields
// XCB_ATOM_NONE. Each call is a blocking round trip.
xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, uint16_t(strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                    &free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// XCB replies are malloc'd and must be released with free, which this deleter does.
template <class Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&free)>;

template <class Reply> ReplyPtr<Reply> owned(Reply *reply)
{
    return ReplyPtr<Reply>(reply, &free);
}

// A window's title as the window manager shows it (_NET_WM_NAME, else WM_NAME).
QString titleOf(xcb_connection_t *c, xcb_window_t w)
{
    // Tries _NET_WM_NAME first, then WM_NAME; both are decoded as UTF-8. The length 256 is in
    // 32-bit units, so at most 1024 bytes of title are read.
    for (const xcb_atom_t name : {atom(c, "_NET_WM_NAME"), xcb_atom_t(XCB_ATOM_WM_NAME)}) {
        const auto reply = owned(xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr));
        if (reply && xcb_get_property_value_length(reply.get()) > 0)
            return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply.get())),
                                     xcb_get_property_value_length(reply.get()));
    }
    return QString();
}

} // namespace

// The connection is closed before Xvfb stops. The window manager comes first in the list so it
// ends while its display still exists. Each process gets 5 s to terminate before being killed.
X11Desktop::~X11Desktop()
{
    if (conn_)
        xcb_disconnect(conn_);
    for (QProcess *p : {&wm_, &xvfb_}) {
        if (p->state() == QProcess::NotRunning)
            continue;
        p->terminate();
        if (!p->waitForFinished(5000))
            p->kill();
        p->waitForFinished(5000);
    }
}

// Records the reason and returns false, so callers can write return fail(...).
bool X11Desktop::fail(const QString &why)
{
    error_ = why;
    return false;
}

// -displayfd 1 makes Xvfb write its chosen display number on stdout. The loop reads until a whole
// line is there; if the 20 s wait times out, readLine gives an empty string and the display check
// below fails.
bool X11Desktop::startServer(QSize screen)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty())
        return fail(QStringLiteral("no Xvfb (scripts/deps.sh installs it)"));
    screen_ = screen;
    // The server picks a free display itself and writes its number.
    xvfb_.start(program,
                {"-displayfd", "1", "-screen", "0",
                 QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), "-nolisten", "tcp"});
    if (!xvfb_.waitForStarted(10000))
        return fail(QStringLiteral("Xvfb did not start"));
    // Waited for without an event loop: the desktop may come before the
    // application object, which needs its display.
    while (!xvfb_.canReadLine() && xvfb_.waitForReadyRead(20000)) {
    }
    const QString number = QString::fromLatin1(xvfb_.readLine().trimmed());
    if (number.isEmpty())
        return fail(QStringLiteral("Xvfb named no display"));
    display_ = ":" + number;
    conn_ = xcb_connect(display_.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(conn_))
        return fail(QStringLiteral("no connection to ") + display_);
    return true;
}

// HOME and the XDG folders point openbox at the given folder, so it reads and writes only there.
bool X11Desktop::startWindowManager(const QString &home)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (program.isEmpty())
        return fail(QStringLiteral("no openbox (scripts/deps.sh installs it)"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_CACHE_HOME", home + "/.cache");
    wm_.setProcessEnvironment(env);
    // Its start-up command leaves a file once it manages the screen.
    const QString ready = home + "/wm-ready";
    // Removed first so that a file left by an earlier run is not taken as readiness.
    QFile::remove(ready);
    wm_.start(program, {"--sm-disable", "--startup", "touch " + ready});
    // The wait also ends if openbox exits; the last exists check then tells success from an early
    // exit.
    if (!wm_.waitForStarted(10000) ||
        !waitFor([&] { return QFile::exists(ready) || wm_.state() != QProcess::Running; }, 20000) ||
        !QFile::exists(ready))
        return fail(QStringLiteral("openbox did not start"));
    return true;
}

// The panel spans the bottom edge: on a 1024x768 screen with height 40 it sits at y 728, and the
// expected work area is (0, 0, 1024, 728).
bool X11Desktop::addPanel(int height)
{
    if (!conn_)
        return fail(QStringLiteral("no X server"));
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data;
    const int width = screen->width_in_pixels;
    const xcb_window_t w = xcb_generate_id(conn_);
    const int top = screen->height_in_pixels - height;
    const uint32_t grey = 0x303030;
    xcb_create_window(conn_, XCB_COPY_FROM_PARENT, w, screen->root, 0, int16_t(top), uint16_t(width),
                      uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL, &grey);
    // Where it is, as the user placed it: the window manager keeps it there.
    uint32_t hints[18] = {1 | 2 | 4 | 8, 0, uint32_t(top), uint32_t(width), uint32_t(height)};
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                        18, hints);
    // A dock: never framed, above the windows, its strut kept free.
    const xcb_atom_t dock = atom(conn_, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, w, atom(conn_, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM,
                        32, 1, &dock);
    // left, right, top, bottom, then the start and end of each edge's strut.
    const uint32_t strut[12] = {0, 0, 0, uint32_t(height), 0, 0, 0, 0, 0, 0, 0, uint32_t(width - 1)};
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, w, atom(conn_, "_NET_WM_STRUT_PARTIAL"),
                        XCB_ATOM_CARDINAL, 32, 12, strut);
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, w, atom(conn_, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32,
                        4, strut);
    xcb_map_window(conn_, w);
    xcb_flush(conn_);
    const QRect wanted(0, 0, width, screen->height_in_pixels - height);
    // workArea() is empty until the property exists, so the comparison stays false until then.
    if (!waitFor([&] { return workArea() == wanted; }, 20000))
        return fail(QStringLiteral("the window manager did not take the panel off the work area"));
    return true;
}

bool X11Desktop::maximise(quint32 window)
{
    if (!conn_)
        return false;
    // One _NET_WM_STATE message adds both maximised states at once.
    return askWindowManager(window, "_NET_WM_STATE",
                            {1 /* add */, atom(conn_, "_NET_WM_STATE_MAXIMIZED_VERT"),
                             atom(conn_, "_NET_WM_STATE_MAXIMIZED_HORZ"), 2 /* asked by the user */});
}

// Sent to the root window with the substructure masks, which a window manager selects on the root,
// and with propagate 0. The result only says whether the flush succeeded, not whether the window
// manager obeyed.
bool X11Desktop::askWindowManager(quint32 window, const char *message, std::array<quint32, 5> data)
{
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data;
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = window;
    e.type = atom(conn_, message);
    std::copy(data.begin(), data.end(), e.data.data32);
    xcb_send_event(conn_, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&e));
    return xcb_flush(conn_) > 0;
}

// Reads only the first four cardinals, the rectangle of the first desktop. The value length is in
// bytes, so fewer than 16 means fewer than four values.
std::optional<QRect> X11Desktop::workArea() const
{
    if (!conn_)
        return std::nullopt;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(conn_, 0, screen->root, atom(conn_, "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 0, 4);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(conn_, cookie, nullptr), &free);
    if (!reply || xcb_get_property_value_length(reply.get()) < 16)
        return std::nullopt;
    const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3]));
}

// Scans up to 1024 managed windows and uses the first whose title ends with title_end.
std::optional<QPoint> X11Desktop::frameOf(const QString &title_end) const
{
    if (!conn_)
        return std::nullopt;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data;
    const auto clients = owned(xcb_get_property_reply(
        conn_,
        xcb_get_property(conn_, 0, screen->root, atom(conn_, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 1024),
        nullptr));
    if (!clients)
        return std::nullopt;
    const auto *windows = static_cast<const xcb_window_t *>(xcb_get_property_value(clients.get()));
    // The value length is in bytes, so dividing by the 4-byte window id gives the number of
    // windows.
    const int count = xcb_get_property_value_length(clients.get()) / int(sizeof(xcb_window_t));
    for (int i = 0; i < count; ++i)
        if (titleOf(conn_, windows[i]).endsWith(title_end))
            return frameOf(quint32(windows[i]));
    return std::nullopt;
}

// Before reparenting, the window's parent is the root. Afterwards the frame's origin is its
// parent's (0, 0) translated into root coordinates.
std::optional<QPoint> X11Desktop::frameOf(quint32 window) const
{
    if (!conn_)
        return std::nullopt;
    const auto tree = owned(xcb_query_tree_reply(conn_, xcb_query_tree(conn_, window), nullptr));
    if (!tree || tree->parent == tree->root)
        return std::nullopt; // not in its frame yet
    const auto frame = owned(xcb_translate_coordinates_reply(
        conn_, xcb_translate_coordinates(conn_, tree->parent, tree->root, 0, 0), nullptr));
    if (!frame)
        return std::nullopt;
    return QPoint(frame->dst_x, frame->dst_y);
}

bool X11Desktop::moveFrame(quint32 window, QPoint at)
{
    if (!conn_)
        return false;
    // North-west gravity (the frame's corner), x and y given, asked by the user.
    return askWindowManager(window, "_NET_MOVERESIZE_WINDOW",
                            {1 | (1 << 8) | (1 << 9) | (2 << 12), quint32(at.x()), quint32(at.y())});
}

namespace {

// The 32-bit values of a property of window (atoms, windows, cardinals);
// empty when it has none.
std::optional<std::vector<quint32>> values32(xcb_connection_t *c, xcb_window_t w, const char *property)
{
    const auto reply = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, atom(c, property), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr));
    // A missing property comes back with type XCB_ATOM_NONE. Only 32-bit data is accepted, so the
    // byte length divided by 4 counts the values.
    if (!reply || reply->format != 32 || reply->type == XCB_ATOM_NONE)
        return std::nullopt;
    const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return std::vector<quint32>(v, v + xcb_get_property_value_length(reply.get()) / 4);
}

} // namespace

// Returns an empty list both without a connection and when the property is not set.
std::vector<quint32> X11Desktop::stacking() const
{
    if (!conn_)
        return {};
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data;
    return values32(conn_, screen->root, "_NET_CLIENT_LIST_STACKING").value_or(std::vector<quint32>());
}

// True if either the horizontal or the vertical maximise action is listed. Empty if the window has
// no 32-bit _NET_WM_ALLOWED_ACTIONS.
std::optional<bool> X11Desktop::maximiseAllowed(quint32 window) const
{
    if (!conn_)
        return std::nullopt;
    const std::optional<std::vector<quint32>> actions = values32(conn_, window, "_NET_WM_ALLOWED_ACTIONS");
    if (!actions)
        return std::nullopt;
    const quint32 horizontal = atom(conn_, "_NET_WM_ACTION_MAXIMIZE_HORZ");
    const quint32 vertical = atom(conn_, "_NET_WM_ACTION_MAXIMIZE_VERT");
    return std::any_of(actions->begin(), actions->end(),
                       [&](quint32 a) { return a == horizontal || a == vertical; });
}
