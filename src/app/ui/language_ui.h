#pragma once
// Language files applied to, and master files taken from, the running
// windows, which are found by their object names.
#include "app/language_file.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>

class MessageTable;
class GbHeaders;

// The application's windows in their order of creation (the main window
// first); unnamed windows and menus are none.
QList<QWidget *> applicationWindows();
// One of the windows the program creates at start.
bool isProgramWindowName(const QString &name);

// Applies one load's lines to the running windows. The windows, and each
// window's components, are looked up by name once per load: a file has a
// line for nearly every control, and walking every widget per line made the
// load the larger part of the start-up. Windows and components made or
// removed during the load are not seen by it (applying a line makes none),
// but for the controls a window makes only when they are first needed:
// before a line's control counts as missing, the window is asked to make
// them (makeLater returns true when it made some).
class WidgetLanguageTarget : public LanguageTarget {
public:
    using MakeLater = std::function<bool(QWidget *window)>;
    explicit WidgetLanguageTarget(MakeLater makeLater = {}) : makeLater_(std::move(makeLater)) {}

    bool hasWindow(const QString &window) override;
    Outcome setWindowCaption(const QString &window, const QString &text) override;
    Outcome setCaption(const QString &window, const QString &component, const QString &text) override;
    Outcome setRadioGroup(const QString &window, const QString &component, const QString &caption,
                          const QStringList &items) override;
    Outcome setComboItems(const QString &window, const QString &component, const QStringList &items) override;
    Outcome setCheckListItems(const QString &window, const QString &component,
                              const QStringList &items) override;

private:
    struct ComponentLookup;
    QWidget *window(const QString &name);
    ComponentLookup lookUpComponent(const QString &window, const QString &component);

    MakeLater makeLater_;
    bool windowsIndexed_ = false;
    QHash<QString, QWidget *> windows_;
    QHash<QWidget *, QHash<QString, QObject *>> components_;
};

// Reads and applies a language file. False when the file can't be read
// (*failedLine empty) or a line failed (*failedLine that line).
bool applyLanguageFile(const QString &path, int unit_type, MessageTable &messages, GbHeaders &gb_headers,
                       QString *failedLine, const WidgetLanguageTarget::MakeLater &makeLater = {});

// The lines of the master file: windows, their components, then the
// non-empty table entries 0..500.
QStringList masterLanguageLines(const MessageTable &messages);
