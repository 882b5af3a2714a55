// The main window's access level: what the decision reads from the window
// and the controls it switches, the PIN dialog behind Extras > "Extended
// view", and the "Debug" button.
#include "app/ui/unit_main.h"

#include "app/ui/unit_pin.h"
#include "link/ui/unit_debug.h"
#include "platform/debugger.h"
#include "platform/paths.h"
#include "sequencer/sequencer_scans.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Controls of parts not built yet are null: they are left alone.
void set_enabled(QWidget *w, bool enabled)
{
    if (w)
        w->setEnabled(enabled);
}

void set_visible(QWidget *w, bool visible)
{
    if (w)
        w->setVisible(visible);
}

} // namespace

void TForm1::build_access_controls()
{
    // File > "Settings", before "Exit".
    auto *settings1 = new QAction(tr("Settings"), shell_ui_.File1);
    settings1->setObjectName(QStringLiteral("Settings1"));
    shell_ui_.File1->insertAction(shell_ui_.Exit1, settings1);
    link_ui_.Settings1 = settings1;
    connect(settings1, &QAction::triggered, this, &TForm1::Settings1Click);

    // Extras > "Extended view" and "Firmware Update"; the transmitter
    // enables the update while a USB sensor may be updated.
    QAction *extended = shell_ui_.Extras1->addAction(tr("Extended view"));
    extended->setObjectName(QStringLiteral("Extendedview1"));
    connect(extended, &QAction::triggered, this, &TForm1::Extendedview1Click);
    link_ui_.Update1 = shell_ui_.Extras1->addAction(tr("Firmware Update"));
    link_ui_.Update1->setObjectName(QStringLiteral("Update1"));
    link_ui_.Update1->setEnabled(false);
    connect(link_ui_.Update1, &QAction::triggered, this, &TForm1::Update1Click);

    // The update's tool beside the program, its backup in the documents
    // folder; the tool runs in the current folder.
    update_config_.tool_folder = paths::programFolder();
    update_config_.backup_folder = paths::documentsFolder();

    if (access_ui_.bt_debug)
        connect(access_ui_.bt_debug, &QAbstractButton::clicked, this, &TForm1::bt_debugClick);
}

AccessInputs TForm1::access_inputs() const
{
    AccessInputs in;
    in.param_password = settings_.param_password;
    in.codes = {settings_.extended_code, settings_.service_code};
    in.allow_7416 = settings_.allow_7416;
    in.enable_param_password = settings_.enable_param_password;
    in.enable_set_password = settings_.enable_set_password;
    // The serial the header row shows; without that label, the link's while
    // a controller is connected.
    if (link_ui_.xlb_serial)
        in.serial = link_ui_.xlb_serial->text();
    else if (connected())
        in.serial = link_.xlb_serial;
    const QTabWidget *pages = shell_ui_.PageControl1;
    in.controller_pages_shown = pages->isTabVisible(pages->indexOf(shell_ui_.TabSheet3));
    // A load counts while the link is open: one that a lost link left
    // unfinished must not lock the settings until the next connect.
    in.params_loading = params_.loader.get_params_request && connected();
    in.under_debugger = underDebugger();
    return in;
}

void TForm1::apply_access(const AccessDecision &d)
{
    for (QWidget *page : {shell_ui_.TabSheet6, shell_ui_.TabSheet8, access_ui_.TabSheet12,
                          access_ui_.TabSheet13, access_ui_.pg_s_FF})
        set_enabled(page, d.param_pages_enabled);
    for (QWidget *step : access_ui_.pg_s)
        set_enabled(step, d.param_pages_enabled);
    // A level decided while the sequencer page shows a run (a parameter load
    // at its start ends with one) leaves the editor closed: its Load would
    // replace the sequence under the running workpiece. The page opens it
    // again when the run ends.
    const bool running = parts_.sequencer_scans && !parts_.sequencer_scans->play_enabled();
    set_enabled(access_ui_.BtnSeqEdit, d.param_pages_enabled && !running);

    set_enabled(shell_ui_.btn_set, d.settings_enabled);
    if (link_ui_.Settings1)
        link_ui_.Settings1->setEnabled(d.settings_enabled);

    QTabWidget *pages = shell_ui_.PageControl1;
    pages->setTabVisible(pages->indexOf(shell_ui_.TabSheet4), d.calibration_tab_visible);
    for (QWidget *w : {access_ui_.TabSheet7, access_ui_.TabSheet9, access_ui_.TabSheet10,
                       static_cast<QWidget *>(access_ui_.btncalibsave)})
        set_enabled(w, d.calibration_pages_enabled);

    set_visible(access_ui_.bt_debug, d.debug_button_visible);
    set_visible(access_ui_.gb_time_debug, d.time_debug_visible);
    if (d.show_debug_window && form_debug)
        form_debug->show();
    shell_ui_.CreateMasterLanguageFile1->menuAction()->setVisible(d.master_language_menu_visible);
    set_visible(access_ui_.bt_counter_clear, d.counter_clear_visible);
}

void TForm1::Extendedview1Click()
{
    if (form_pin)
        form_pin->exec();
}

void TForm1::bt_debugClick()
{
    if (form_debug)
        form_debug->show();
}
