#pragma once
// The main window's own messages. They keep their Windows numbers so that
// traces and logs read the same; each becomes a Qt event type of its own.
// The after-show and the two export messages are posted. The three tick
// messages come from the timerfd ticks: a single tick at rest is sent as
// soon as the event loop comes back (its busy flag still guards re-entry),
// while a burst of missed ticks, and ticks that fall due during a tick's
// work, are posted. The three receive messages keep their handlers, but
// nothing sends or posts them: the sockets append their bytes on readyRead.
#include <QCoreApplication>
#include <QEvent>

constexpr int WM_USER = 0x0400;
constexpr int WM_AFTER_SHOW = WM_USER + 200;
constexpr int WM_FIRE_TIMER = WM_USER + 201;
constexpr int WM_GRAPH_RECEIVE = WM_USER + 202;
constexpr int WM_RESULT_RECEIVE = WM_USER + 203;
constexpr int WM_CMD_RECEIVE = WM_USER + 204;
constexpr int WM_EXPORT = WM_USER + 205;
constexpr int WM_FIRE_REFRESH_TIMER = WM_USER + 206;
constexpr int WM_BITCHECK_TIMER = WM_USER + 207;
constexpr int WM_QSEXPORT = WM_USER + 208;

// Qt event type carrying window message wm (QEvent::User + wm, well inside
// the user range).
constexpr QEvent::Type messageEventType(int wm)
{
    return static_cast<QEvent::Type>(QEvent::User + wm);
}

// Window message number of a Qt event type, or -1 when it is none of ours.
constexpr int windowMessageOf(QEvent::Type type)
{
    const int wm = int(type) - int(QEvent::User);
    return (wm >= WM_AFTER_SHOW && wm <= WM_QSEXPORT) ? wm : -1;
}

// Posts message wm to target (both message parameters are 0). Safe from any
// thread; the event is delivered on the target's thread.
inline void postWindowMessage(QObject *target, int wm)
{
    QCoreApplication::postEvent(target, new QEvent(messageEventType(wm)));
}
