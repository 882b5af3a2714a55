#pragma once
// Language files applied to, and master files taken from, the running
// windows, which are found by their object names.
#include "app/language_file.h"

#include <QList>
#include <QWidget>

class MessageTable;
class GbHeaders;

// The application's windows in their order of creation (the main window
// first); unnamed windows and menus are none.
QList<QWidget *> applicationWindows();
QWidget *findApplicationWindow(const QString &name);
// One of the windows the program creates at start.
bool isProgramWindowName(const QString &name);
// A component owned by the window (a widget, menu, menu item or tab page).
QObject *findComponent(QWidget *window, const QString &name);

class WidgetLanguageTarget : public LanguageTarget {
public:
    bool hasWindow(const QString &window) override;
    Outcome setWindowCaption(const QString &window, const QString &text) override;
    Outcome setCaption(const QString &window, const QString &component, const QString &text) override;
    Outcome setRadioGroup(const QString &window, const QString &component, const QString &caption,
                          const QStringList &items) override;
    Outcome setComboItems(const QString &window, const QString &component, const QStringList &items) override;
    Outcome setCheckListItems(const QString &window, const QString &component,
                              const QStringList &items) override;
};

// Reads and applies a language file. False when the file can't be read
// (*failedLine empty) or a line failed (*failedLine that line).
bool applyLanguageFile(const QString &path, int unit_type, MessageTable &messages, GbHeaders &gb_headers,
                       QString *failedLine);

// The lines of the master file: windows, their components, then the
// non-empty table entries 0..500.
QStringList masterLanguageLines(const MessageTable &messages);
