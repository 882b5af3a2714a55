/*
 * Scans the menu bar's actions once, returning the menu whose object name matches and noting the
 * "Help1" entry on the way; when none matches, it makes a new menu with that name.
 */
#include "app/ui/menus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

QMenu *menuBarMenu(QMainWindow *window, const QString &name, const QString &title)
{
    QMenuBar *bar = window->menuBar();
    QAction *help = nullptr;
    for (QAction *a : bar->actions()) {
        QMenu *m = a->menu();
        if (!m)
            continue;
        if (m->objectName() == name)
            return m;
        if (m->objectName() == QLatin1String("Help1"))
            help = a;
    }
    auto *menu = new QMenu(title, bar);
    menu->setObjectName(name);
    // New menus go before Help1. Help1 itself is appended, and so is any menu when Help1 is
    // absent.
    if (help && name != QLatin1String("Help1"))
        bar->insertMenu(help, menu);
    else
        bar->addMenu(menu);
    return menu;
}
