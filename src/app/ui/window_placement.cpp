#include "app/ui/window_placement.h"

#include <QLayout>
#include <QWidget>

void centre_over(QWidget *window, const QWidget *over)
{
    // A window not shown yet has its designed size until its layout runs.
    window->ensurePolished();
    if (window->layout())
        window->layout()->activate();
    else
        window->adjustSize();
    QRect client(QPoint(), window->size());
    client.moveCenter(over->window()->geometry().center());
    // move() places the frame; the frame's offset is known once the window
    // was shown (and 0 before, when the window system adds it).
    const QPoint frame = window->geometry().topLeft() - window->frameGeometry().topLeft();
    window->move(client.topLeft() - frame);
}
