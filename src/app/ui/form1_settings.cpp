// The main window's settings file: read once when it is first shown,
// written once when it closes.
#include "app/caption.h"
#include "app/ui/key_state.h"
#include "app/ui/unit_main.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "results/ui/unit_cursor.h"
#include "results/ui/unit_export.h"
#include "results/ui/unit_graph_export.h"
#include "results/ui/unit_values.h"

#include <QComboBox>
#include <QDebug>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>

namespace {

SettingsEnvironment environment()
{
    return {paths::programFolder(), paths::documentsFolder()};
}

void fillTemplateList(QComboBox *list, const QStringList &entries)
{
    if (!list)
        return;
    const QSignalBlocker block(list);
    list->clear();
    list->addItems(entries);
    list->setCurrentIndex(static_cast<int>(entries.size()) - 1); // the last one added is selected
}

QStringList entriesOf(QComboBox *list, const QStringList &fallback)
{
    if (!list)
        return fallback;
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

QSize desktopSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualSize() : QSize(1920, 1080);
}

} // namespace

void TForm1::restore_ini_values()
{
    const SettingsEnvironment env = environment();
    setStartValues(settings_, env);
    const SettingsFiles files =
        chooseSettingsFiles(shell_.use_global, shell_.instance, paths::programBaseName(),
                            paths::userAppDataFolder(), paths::globalAppDataFolder());
    shell_.settings_file = files.writePath;
    if (!files.set_aside.isEmpty()) {
        // Told once, on the error output and in a window that does not hold
        // the start up; shown once the main window stands.
        const QString text = files.set_aside.join(u'\n');
        qWarning().noquote() << text;
        QMetaObject::invokeMethod(
            this, [this, text] { show_notice(shell_ui_.settings_notice, "settings_notice", text); },
            Qt::QueuedConnection);
    }

    if (shiftCtrlHeld()) {
        // Safe start: a recovery path when a setting keeps the program from
        // working; the file is not read at all.
        applySafeStart(settings_);
        resize(settings_.window_width, settings_.window_height);
        move(settings_.window_left, settings_.window_top);
        // The position is the frame's, as below.
        if (QWindow *w = windowHandle())
            w->setFramePosition(QPoint(settings_.window_left, settings_.window_top));
    } else {
        IniFile ini;
        if (!files.readPath.isEmpty())
            ini.load(files.readPath);
        readSettings(ini, settings_, env);
        fillTemplateList(form_export ? form_export->xComboBoxTemplate : nullptr, settings_.export_templates);
        fillTemplateList(form_graph_export ? form_graph_export->xComboBoxTemplate : nullptr,
                         settings_.graph_export_templates);

        // A file that keeps no size for the window: its first start.
        const bool stored = ini.valueExists(QStringLiteral("window"), QStringLiteral("width"));
        const QSize desktop = desktopSize();
        Settings &s = settings_;
        s.window_left = clampWindowPosition(s.window_left, desktop.width(), s.window_width);
        s.window_top = clampWindowPosition(s.window_top, desktop.height(), s.window_height);
        resize(s.window_width, s.window_height);
        move(s.window_left, s.window_top);
        // The stored position is the frame's (what store_ini_values takes
        // from x() and y()). This runs while the window is first shown: it
        // exists but has no frame yet, so the move alone would put the
        // client area there and the window would creep up by its title
        // bar's height at every start; the window system is told that the
        // position is the frame's.
        if (QWindow *w = windowHandle())
            w->setFramePosition(QPoint(s.window_left, s.window_top));
        place_on_screen(stored);
        // The cursor and values windows are clamped with the main window's size.
        s.cursor_left = clampWindowPosition(s.cursor_left, desktop.width(), s.window_width);
        s.cursor_top = clampWindowPosition(s.cursor_top, desktop.height(), s.window_height);
        s.values_left = clampWindowPosition(s.values_left, desktop.width(), s.window_width);
        s.values_top = clampWindowPosition(s.values_top, desktop.height(), s.window_height);
        if (form_cursor)
            form_cursor->move(s.cursor_left, s.cursor_top);
        // The values window opens beside the main window until it was
        // somewhere.
        if (form_values && ini.valueExists(QStringLiteral("window"), QStringLiteral("values_left")))
            form_values->set_frame_place(QPoint(s.values_left, s.values_top));
    }

    settings_.program_language = resolveProgramLanguage(
        settings_.program_language, windowsUiLanguageId(QLocale::system().name()), env.programFolder);
    setPanelText(1, linkStatusText(settings_));
}

void TForm1::store_ini_values()
{
    if (shell_.settings_file.isEmpty())
        return; // the settings were never read
    settings_.export_templates =
        entriesOf(form_export ? form_export->xComboBoxTemplate : nullptr, settings_.export_templates);
    settings_.graph_export_templates = entriesOf(
        form_graph_export ? form_graph_export->xComboBoxTemplate : nullptr, settings_.graph_export_templates);
    // A maximised window keeps the place and size it returns to.
    const QRect normal = normal_frame();
    const QSize client = normal_client().size();
    settings_.window_left = normal.x();
    settings_.window_top = normal.y();
    settings_.window_width = client.width();
    settings_.window_height = client.height();
    settings_.window_maximized = isMaximized() ? 1 : 0;
    if (form_cursor) {
        settings_.cursor_left = form_cursor->x();
        settings_.cursor_top = form_cursor->y();
    }
    if (form_values) {
        const QPoint values = form_values->frame_place();
        settings_.values_left = values.x();
        settings_.values_top = values.y();
    }

    // Updated in place: keys the program does not write stay as they are.
    IniFile ini(shell_.settings_file);
    writeSettings(ini, settings_);
    if (!ini.save())
        QMessageBox::critical(this, messageBoxCaption(), ini.errorString());
}
