// The main window's link methods: connect, disconnect, the 5 ms and 100 ms
// ticks' link work, and what the link reports (LinkReports) shown in the window.
#include "app/caption.h"
#include "app/ui/unit_main.h"

#include "app/access_level.h"
#include "app/ui/changed_only.h"
#include "app/ui/unit_progress.h"
#include "link/foot_switch.h"
#include "link/io_box.h"
#include "link/link_connect.h"
#include "link/parameter_pages.h"
#include "link/pump_wait.h"
#include "link/ui/unit_debug.h"
#include "results/ui/chart_view.h"
#include "results/ui/unit_cursor.h"
#include "sequencer/scanner.h"
#include "sequencer/sequencer.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Controls of parts not built yet are null: they are left alone.
void set_enabled(std::initializer_list<QWidget *> controls, bool enabled)
{
    for (QWidget *w : controls)
        if (w)
            w->setEnabled(enabled);
}

void set_enabled(QAction *action, bool enabled)
{
    if (action)
        action->setEnabled(enabled);
}

// A result-panel label: empty caption, button-face colour.
void clear_result_label(QLabel *label)
{
    if (!label)
        return;
    label->setText(QString());
    QPalette p = label->palette();
    p.setColor(QPalette::Window, label->palette().color(QPalette::Button));
    label->setPalette(p);
}

void fill_program_selector(QComboBox *box, int programs)
{
    if (!box)
        return;
    const QSignalBlocker block(box);
    box->clear();
    for (int i = 1; i <= programs; ++i)
        box->addItem(QStringLiteral("Program %1").arg(i));
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

} // namespace

void TForm1::build_link_controls()
{
    connect(shell_ui_.BtnConnect, &QPushButton::clicked, this, &TForm1::BtnConnectClick);
    connect(shell_ui_.BtnDisconnect, &QPushButton::clicked, this, &TForm1::BtnDisconnectClick);
    MidiInput1.setObjectName(QStringLiteral("MidiInput1"));
    connect(&MidiInput1, &MidiInput::message, this,
            [this](const QByteArray &m) { parts_.footswitch->midi_message(m); });
}

void TForm1::serial_changed()
{
    set_label_text(link_ui_.xlb_serial, link_.xlb_serial);
    set_label_text(link_ui_.xlb_ctr_serial, link_.xlb_ctr_serial);
    name_waiting_log_lines(false);
}

void TForm1::counters_changed()
{
    set_label_text(link_ui_.lb_counter_total, QString::number(link_.counter_total));
    set_label_text(link_ui_.lb_counter_ok, QString::number(link_.counter_ok));
    set_label_text(link_ui_.lb_counter_bad, QString::number(link_.counter_bad));
    set_label_text(link_ui_.lb_counter_unscrew, QString::number(link_.counter_unscrew));
    set_label_text(link_ui_.lb_counter_system_error, QString::number(link_.counter_system_error));
}

void TForm1::version_changed()
{
    setPanelText(4, link_.status_panel4);
}

void TForm1::programs_changed()
{
    fill_program_selector(link_ui_.cb_ed_program, link_.num_of_programs);
    fill_program_selector(link_ui_.cb_programs, link_.num_of_programs);
}

void TForm1::clock_changed()
{
    set_label_text(link_ui_.lb_date, link_.lb_date);
    set_label_text(link_ui_.lb_time, link_.lb_time);
    set_label_text(link_ui_.lb_diffsec, link_.lb_diffsec);
    set_label_text(link_ui_.lb_runtime, link_.lb_runtime);
    set_label_text(link_ui_.lb_diffticks, link_.lb_diffticks);
    set_label_text(link_ui_.lb_deviation, link_.lb_deviation);
}

void TForm1::clock_reference_changed()
{
    set_label_text(link_ui_.lb_set_date, link_.lb_set_date);
    set_label_text(link_ui_.lb_set_time, link_.lb_set_time);
}

void TForm1::status_panel3_changed()
{
    setPanelText(3, link_.status_panel3);
}

void TForm1::monitor(const QByteArray &line)
{
    if (form_debug)
        form_debug->add_line(line);
}

// The monitor window takes lines only while it is shown.
bool TForm1::monitoring() const
{
    return form_debug && form_debug->isVisible();
}

void TForm1::give_up()
{
    // Inside the tick: the message follows once the tick has returned.
    BtnDisconnectClick();
    const QString text = message_text(0);
    ticks_.questions.ask(text, [this, text] { show_link_message(text); });
}

void TForm1::update_menu()
{
    // Runs on every transmitter call: the tab is looked up only when the
    // link and the access level allow an update at all.
    QTabWidget *pages = shell_ui_.PageControl1;
    set_enabled(link_ui_.Update1, settings_.connect_type == 0 && parts_.access->supervisor() >= 2 &&
                                      pages->isTabVisible(pages->indexOf(shell_ui_.TabSheet3)));
}

void TForm1::flushcomm()
{
    link_transport_.flushcomm();
}

void TForm1::Timer1Timer()
{
    link_tx.Timer1Timer();
}

void TForm1::show_link_message(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, messageBoxCaption(), text, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("link_message"));
    box.exec();
}

void TForm1::BtnConnectClick()
{
    // 1-2. Fresh state of the I/O box, the monitor and the receive buffers.
    parts_.iobox->reset_iobox();
    parts_.footswitch->reset_on_connect();
    if (form_debug) {
        form_debug->Memo1->clear();
        if (form_debug->isVisible())
            form_debug->Memo1->appendPlainText(QStringLiteral("---- Started ----"));
    }
    link_.act_edit_program = 0;
    for (QLineEdit *edit : {result_ui_.ed_result_partno, result_ui_.ed_result_partname,
                            result_ui_.ed_result_batch, result_ui_.ed_result_comment})
        edit->clear();
    link_.results_buffer.clear();
    link_.graph_buffer.clear();
    // No serial number until this controller's serial answer: a result that
    // comes before it waits for it, never goes to the last sensor's log.
    link_.xlb_serial.clear();
    link_.xlb_ctr_serial.clear();
    link_.serial_answered = false;
    serial_changed();
    curves_.drop_folder.clear(); // found anew for this connection

    // 3. Scanner: opened once, never closed by a disconnect.
    if (settings_.barcode_enable && !parts_.scanner->open_scanner(settings_.barcode_port)) {
        BtnStopClick();
        // A confirmation box (question icon) with an OK button only.
        QMessageBox box(QMessageBox::Question, messageBoxCaption(), message_text(15), QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("link_message"));
        box.exec();
    }

    // 4-6. Result panel, curves and parameter tables.
    for (QLabel *label : result_ui_.rlabel)
        clear_result_label(label);
    results_.status_shown.valid = false;
    link_.counter_clear_sent = false;
    link_.error_clear_sent = false;
    curves_.live.resetOnConnect(curves_.rec);
    params_.reset_tables();
    params_.refresh_running = false;

    // 7-11. Link state, transport, forwarding and I/O box.
    reset_link_for_connect(link_, link_transport_);
    const ConnectFailure failure =
        open_link(link_transport_, settings_, [this](const QString &text) { show_link_message(text); });
    if (failure == ConnectFailure::IoBoxFailed)
        show_link_message(message_text(24));

    if (failure == ConnectFailure::None) {
        // 12. Connected; the version answer names the firmware in panel 4.
        setPanelText(4, QString());
        start_link(link_);
        set_enabled(link_ui_.Settings1, false);
        set_enabled({shell_ui_.btn_set, shell_ui_.BtnConnect}, false);
        shell_ui_.BtnDisconnect->setEnabled(true);
        shell_ui_.PageControl1->setCurrentIndex(0);
        BtnStopClick();
        curve_ui_.btnCursor->setEnabled(!curves_.sets.series(4).isEmpty());
        if (form_cursor)
            form_cursor->close();
        set_enabled({curve_ui_.btnplay, curve_ui_.BtnSave, curve_ui_.btnsaveExcel, curve_ui_.BtnOpen,
                     link_ui_.btnWipe, result_ui_.btnexport, result_ui_.btnqdas, result_ui_.btnclear,
                     result_ui_.btnresultsplay},
                    true);
        for (QAbstractButton *tool : link_ui_.tool_buttons())
            set_enabled({tool}, true);
        set_enabled({curve_ui_.BtnStop, result_ui_.btnresultsstop}, false);
        params_connect_request();
        clear_results();
        shell_ui_.PageControl1->setCurrentIndex(0);
        btnGraphvarentaClick();
        parts_.sequencer->seq_stop_request();
        if (settings_.footswitch != QLatin1String("-") && settings_.footswitch != QLatin1String("sq-PEDAL") &&
            !MidiInput1.open(settings_.footswitch))
            show_link_message(message_text(19));
    } else {
        // 13. The window stays disconnected.
        show_link_message(message_text(1));
    }
    // 14. The first poll after the load may switch to the sequencer page.
    params_.generator.first_connect = true;
    PageControl1Change();
}

void TForm1::BtnDisconnectClick()
{
    // 1. A recent controller drops its start inhibit; the tick sends it
    // while we wait (unless this runs inside the tick: then the full wait).
    if (queue_stop_inhibit(link_))
        pump_until([this] { return link_.transmit_queue_empty; }, STOP_WAIT_MS);
    // 2-3.
    MidiInput1.close();
    set_enabled(link_ui_.Update1, false);
    // Panel 1 names the link that Connect would open; this one says that it
    // is not open now (also after the start, which ends here).
    setPanelText(4, message_text(94));
    params_disconnect();
    shell_ui_.BtnConnect->setEnabled(true);
    shell_ui_.BtnDisconnect->setEnabled(false);
    // 4-7. Every port and socket but the scanner's; the queue is idle.
    close_link(link_, link_transport_);
    // Results that came before the serial answer will not get it now.
    name_waiting_log_lines(true);
    // 8.
    set_enabled(link_ui_.Settings1, true);
    shell_ui_.btn_set->setEnabled(true);
    for (QWidget *page : {shell_ui_.TabSheet3, shell_ui_.TabSheet11, shell_ui_.TabSheet4,
                          shell_ui_.Sequencer1, shell_ui_.Sequencer2})
        shell_ui_.PageControl1->setTabVisible(shell_ui_.PageControl1->indexOf(page), false);
    parts_.access->check_password();
    // 9.
    BtnStopClick();
    curve_ui_.btnCursor->setEnabled(false);
    if (form_cursor)
        form_cursor->close();
    set_enabled({curve_ui_.btnplay, curve_ui_.BtnStop, curve_ui_.BtnSave, result_ui_.btnexport,
                 result_ui_.btnqdas, result_ui_.btnclear, result_ui_.btnresultsplay,
                 result_ui_.btnresultsstop},
                false);
    for (QAbstractButton *tool : link_ui_.tool_buttons())
        set_enabled({tool}, false);
    set_enabled({curve_ui_.BtnOpen, link_ui_.btnWipe}, true);
    if (curves_.sets.series(1).isEmpty() && curves_.sets.series(3).isEmpty())
        set_enabled({curve_ui_.btngraphtime, curve_ui_.btngraphangle, curve_ui_.btngraphspeed,
                     curve_ui_.btngraphpower},
                    false);
    // 10.
    if (form_progress)
        form_progress->close();
    params_.refresh_required = true;
    PageControl1Change();
    params_.generator.first_connect = false;
}

void TForm1::link_tick()
{
    TickParts tick;
    if (settings_.footswitch == QLatin1String("sq-PEDAL"))
        tick.pedal = parts_.footswitch;
    tick.params = &params_;
    tick.sequencer = parts_.sequencer;
    ::link_tick(link_, link_transport_, link_tx, tick);
}

void TForm1::refresh_tick()
{
    if (params_.refresh_required) {
        params_.refresh_required = false;
        parts_.pages->refresh_values();
    }
    curve_ui_.chart_view->panningDefeatTick();
    setPanelText(6, parts_.iobox->io_status_line());
    retry_daily_log();
}

void TForm1::OnCMDReceive()
{
    link_transport_.receive_cmd();
}

void TForm1::OnGraphReceive()
{
    link_transport_.receive_graph();
}

void TForm1::OnResultReceive()
{
    link_transport_.receive_results();
}
