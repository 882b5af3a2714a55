/*
 * Remembers the top-level window the operator last activated and presses Return in it. window()
 * prefers a running modal dialog, else that remembered window while it is still shown;
 * press_return_in raises that window and posts the key to its focus widget.
 */
#include "sequencer/ui/scan_enter.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

LastActiveWindow::LastActiveWindow(QObject *parent) : QObject(parent)
{
    // activeWindow() can be null when focus leaves the program; last then keeps the earlier window
    // instead of being cleared.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        if (QWidget *w = QApplication::activeWindow())
            last = w;
    });
    last = QApplication::activeWindow();
}

QWidget *LastActiveWindow::window() const
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return (last && last->isVisible()) ? last.data() : nullptr;
}

bool press_return_in(QWidget *window, std::initializer_list<const QWidget *> ignored)
{
    if (!window)
        return false;
    for (const QWidget *w : ignored)
        if (w == window)
            return false;
    window->raise();
    window->activateWindow();
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    // Posted, like a key from the keyboard: the dialog reacts once the
    // scan's own handling is over.
    QCoreApplication::postEvent(
        target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
    return true;
}
