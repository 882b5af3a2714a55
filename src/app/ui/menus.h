#pragma once
// Menus of the main window's menu bar found by name, so that every
// subsystem can add its items to a shared menu.
class QMainWindow;
class QMenu;
class QString;

// The top-level menu of that object name; created with the title when it
// does not exist yet (before "Help1", which stays last).
QMenu *menuBarMenu(QMainWindow *window, const QString &name, const QString &title);
