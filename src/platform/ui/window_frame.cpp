#include "platform/ui/window_frame.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

template <class Reply> using Owned = std::unique_ptr<Reply, decltype(&free)>;

template <class Reply> Owned<Reply> owned(Reply *reply)
{
    return Owned<Reply>(reply, &free);
}

// The margins the window manager announces for the window's frame
// (_NET_FRAME_EXTENTS: left, right, top, bottom); empty where it announces
// none.
std::optional<QMargins> announced_margins(xcb_connection_t *c, xcb_window_t w)
{
    // Named once (the window is asked at every resize); a window manager
    // started later uses the same atom.
    static xcb_atom_t extents = XCB_ATOM_NONE;
    if (extents == XCB_ATOM_NONE) {
        static const char name[] = "_NET_FRAME_EXTENTS";
        const auto atom =
            owned(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr));
        if (!atom)
            return std::nullopt;
        extents = atom->atom;
    }
    const auto reply = owned(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto *v = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

// Without announced margins: the frame is the window's ancestor just below
// the root (none where the window is not framed).
QMargins ancestor_margins(xcb_connection_t *c, xcb_window_t w, const QRect &client)
{
    xcb_window_t top = w;
    for (int depth = 0; depth < 8; ++depth) {
        const auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr));
        if (!tree || tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            break;
        top = tree->parent;
    }
    if (top == w)
        return QMargins();
    const auto geometry = owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr));
    if (!geometry)
        return QMargins();
    const int border = geometry->border_width;
    const QRect frame(geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border);
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

} // namespace

std::optional<WindowFrame> current_window_frame(const QWindow *window)
{
    // Only the X11 platform's windows are X windows (the offscreen one
    // offers an X connection of its own, for drawing only).
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Scaled, the window system's pixels are not the window's.
    if (!x11 || !x11->connection() || !window || !window->handle() || window->devicePixelRatio() != 1.0)
        return std::nullopt;
    xcb_connection_t *c = x11->connection();
    const auto w = xcb_window_t(window->winId());
    const auto geometry = owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    if (!geometry)
        return std::nullopt;
    const auto at = owned(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, geometry->root, 0, 0), nullptr));
    if (!at)
        return std::nullopt;
    WindowFrame f;
    f.client = QRect(at->dst_x, at->dst_y, geometry->width, geometry->height);
    const std::optional<QMargins> announced = announced_margins(c, w);
    f.margins = announced ? *announced : ancestor_margins(c, w, f.client);
    return f;
}

#else

std::optional<WindowFrame> current_window_frame(const QWindow *)
{
    return std::nullopt;
}

#endif
