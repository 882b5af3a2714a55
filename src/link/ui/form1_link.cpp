// The main window's link methods: connect, disconnect, the 5 ms and 100 ms
// ticks' link work and the wiring of the link's answers to the window.
#include "app/ui/unit_main.h"

#include "app/access_level.h"
#include "app/ui/unit_progress.h"
#include "link/foot_switch.h"
#include "link/io_box.h"
#include "link/link_connect.h"
#include "link/parameter_pages.h"
#include "link/pump_wait.h"
#include "link/ui/link_widgets.h"
#include "link/ui/unit_debug.h"
#include "results/ui/chart_view.h"
#include "results/ui/unit_cursor.h"
#include "sequencer/scanner.h"
#include "sequencer/sequencer.h"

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

// Controls the connect and disconnect switch together.
const QStringList kConnectedButtons = {
    "btnplay",     "BtnSave",  "btnsaveExcel", "BtnOpen",    "btnWipe",     "btnexport", "btnqdas",
    "btnclear",    "btnStart", "btnreset",     "btnUnscrew", "btnzero",     "btnstart1", "btnreset1",
    "btnunscrew1", "btnzero1", "btnstart2",    "btnreset2",  "btnunscrew2", "btnzero2",  "btnresultsplay"};
const QStringList kToolButtons = {"btnStart",  "btnreset",  "btnUnscrew",  "btnzero",
                                  "btnstart1", "btnreset1", "btnunscrew1", "btnzero1",
                                  "btnstart2", "btnreset2", "btnunscrew2", "btnzero2"};

} // namespace

void TForm1::build_link_controls()
{
    MidiInput1.setObjectName(QStringLiteral("MidiInput1"));
    connect(&MidiInput1, &MidiInput::message, this,
            [this](const QByteArray &m) { parts.footswitch->midi_message(m); });
}

void TForm1::serial_changed()
{
    link_widgets::setText(this, "xlb_serial", link.xlb_serial);
    link_widgets::setText(this, "xlb_ctr_serial", link.xlb_ctr_serial);
}

void TForm1::counters_changed()
{
    link_widgets::setText(this, "lb_counter_total", QString::number(link.counter_total));
    link_widgets::setText(this, "lb_counter_ok", QString::number(link.counter_ok));
    link_widgets::setText(this, "lb_counter_bad", QString::number(link.counter_bad));
    link_widgets::setText(this, "lb_counter_unscrew", QString::number(link.counter_unscrew));
    link_widgets::setText(this, "lb_counter_system_error", QString::number(link.counter_system_error));
}

void TForm1::version_changed()
{
    setPanelText(4, link.status_panel4);
}

void TForm1::programs_changed()
{
    for (const char *name : {"cb_ed_program", "cb_programs"}) {
        if (QComboBox *box = findChild<QComboBox *>(QLatin1String(name))) {
            const QSignalBlocker block(box);
            box->clear();
            for (int i = 1; i <= link.num_of_programs; ++i)
                box->addItem(QStringLiteral("Program %1").arg(i));
            box->setCurrentIndex(box->count() > 0 ? 0 : -1);
        }
    }
}

void TForm1::clock_changed()
{
    link_widgets::setText(this, "lb_date", link.lb_date);
    link_widgets::setText(this, "lb_time", link.lb_time);
    link_widgets::setText(this, "lb_diffsec", link.lb_diffsec);
    link_widgets::setText(this, "lb_runtime", link.lb_runtime);
    link_widgets::setText(this, "lb_diffticks", link.lb_diffticks);
    link_widgets::setText(this, "lb_deviation", link.lb_deviation);
}

void TForm1::clock_reference_changed()
{
    link_widgets::setText(this, "lb_set_date", link.lb_set_date);
    link_widgets::setText(this, "lb_set_time", link.lb_set_time);
}

void TForm1::status_panel3_changed()
{
    setPanelText(3, link.status_panel3);
}

void TForm1::monitor(const QByteArray &line)
{
    if (form_debug)
        form_debug->add_line(line);
}

void TForm1::give_up()
{
    BtnDisconnectClick();
    show_link_message(message_text(0));
}

void TForm1::update_menu()
{
    // Runs on every transmitter call: the menu item is looked up once in a
    // while, not on every 5 ms tick.
    static QPointer<QAction> update;
    static int misses = 0;
    if (!update && misses++ % 200 == 0)
        update = findChild<QAction *>(QStringLiteral("Update1"));
    if (update)
        update->setEnabled(PageControl1->isTabVisible(PageControl1->indexOf(TabSheet3)) &&
                           settings.connect_type == 0 && parts.access->supervisor() >= 2);
}

void TForm1::flushcomm()
{
    link_transport.flushcomm();
}

void TForm1::Timer1Timer()
{
    link_tx.Timer1Timer();
}

void TForm1::show_link_message(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("link_message"));
    box.exec();
}

void TForm1::BtnConnectClick()
{
    using namespace link_widgets;
    // 1-2. Fresh state of the I/O box, the monitor and the receive buffers.
    parts.iobox->reset_iobox();
    parts.footswitch->reset_on_connect();
    if (form_debug) {
        form_debug->Memo1->clear();
        if (form_debug->isVisible())
            form_debug->Memo1->appendPlainText(QStringLiteral("---- Started ----"));
    }
    link.act_edit_program = 0;
    for (const char *name :
         {"ed_result_partno", "ed_result_partname", "ed_result_batch", "ed_result_comment"})
        setText(this, name, QString());
    link.results_buffer.clear();
    link.graph_buffer.clear();

    // 3. Scanner: opened once, never closed by a disconnect.
    if (settings.barcode_enable && !parts.scanner->open_scanner(settings.barcode_port)) {
        BtnStopClick();
        // A confirmation box (question icon) with an OK button only.
        QMessageBox box(QMessageBox::Question, QString(), message_text(15), QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("link_message"));
        box.exec();
    }

    // 4-6. Result panel, curves and parameter tables.
    for (int i = 0; i <= 41; ++i)
        clearResultLabel(this, QStringLiteral("rlabel%1").arg(i));
    link.counter_clear_sent = false;
    curves.live.resetOnConnect(curves.rec);
    params.reset_tables();
    params.refresh_running = false;

    // 7-11. Link state, transport, forwarding and I/O box.
    reset_link_for_connect(link, link_transport);
    const ConnectFailure failure =
        open_link(link_transport, settings, [this](const QString &text) { show_link_message(text); });
    if (failure == ConnectFailure::IoBoxFailed)
        show_link_message(message_text(24));

    if (failure == ConnectFailure::None) {
        // 12. Connected.
        start_link(link);
        setEnabledNamed(this, {"Settings1", "btn_set", "BtnConnect"}, false);
        BtnDisconnect->setEnabled(true);
        PageControl1->setCurrentIndex(0);
        BtnStopClick();
        setEnabledNamed(this, {"btnCursor"}, !curves.sets.series(4).isEmpty());
        if (form_cursor)
            form_cursor->close();
        setEnabledNamed(this, kConnectedButtons, true);
        setEnabledNamed(this, {"BtnStop", "btnresultsstop"}, false);
        params_connect_request();
        clear_results();
        PageControl1->setCurrentIndex(0);
        btnGraphvarentaClick();
        parts.sequencer->seq_stop_request();
        if (settings.footswitch != QLatin1String("-") && settings.footswitch != QLatin1String("sq-PEDAL") &&
            !MidiInput1.open(settings.footswitch))
            show_link_message(message_text(19));
    } else {
        // 13. The window stays disconnected.
        show_link_message(message_text(1));
    }
    // 14. The first poll after the load may switch to the sequencer page.
    params.generator.first_connect = true;
    PageControl1Change();
}

void TForm1::BtnDisconnectClick()
{
    using namespace link_widgets;
    // 1. A recent controller drops its start inhibit; the tick sends it
    // while we wait (unless this runs inside the tick: then the full wait).
    if (queue_stop_inhibit(link))
        pump_until([this] { return link.transmit_queue_empty; }, STOP_WAIT_MS);
    // 2-3.
    MidiInput1.close();
    setEnabledNamed(this, {"Update1"}, false);
    setPanelText(4, QString());
    params_disconnect();
    BtnConnect->setEnabled(true);
    BtnDisconnect->setEnabled(false);
    // 4-7. Every port and socket but the scanner's; the queue is idle.
    close_link(link, link_transport);
    // 8.
    setEnabledNamed(this, {"Settings1", "btn_set"}, true);
    for (QWidget *page : {TabSheet3, TabSheet11, TabSheet4, Sequencer1, Sequencer2})
        PageControl1->setTabVisible(PageControl1->indexOf(page), false);
    parts.access->check_password();
    // 9.
    BtnStopClick();
    setEnabledNamed(this, {"btnCursor"}, false);
    if (form_cursor)
        form_cursor->close();
    setEnabledNamed(this,
                    {"btnplay", "BtnStop", "BtnSave", "btnexport", "btnqdas", "btnclear", "btnresultsplay",
                     "btnresultsstop"},
                    false);
    setEnabledNamed(this, kToolButtons, false);
    setEnabledNamed(this, {"BtnOpen", "btnWipe"}, true);
    if (curves.sets.series(1).isEmpty() && curves.sets.series(3).isEmpty())
        setEnabledNamed(this, {"btngraphtime", "btngraphangle", "btngraphspeed", "btngraphpower"}, false);
    // 10.
    if (form_progress)
        form_progress->close();
    params.refresh_required = true;
    PageControl1Change();
    params.generator.first_connect = false;
}

void TForm1::link_tick()
{
    TickParts tick;
    if (settings.footswitch == QLatin1String("sq-PEDAL"))
        tick.pedal = parts.footswitch;
    tick.params = &params;
    tick.sequencer = parts.sequencer;
    ::link_tick(link, link_transport, link_tx, tick);
}

void TForm1::refresh_tick()
{
    if (params.refresh_required) {
        params.refresh_required = false;
        parts.pages->refresh_values();
    }
    chart_view->panningDefeatTick();
    setPanelText(6, parts.iobox->io_status_line());
}

void TForm1::OnCMDReceive()
{
    link_transport.receive_cmd();
}

void TForm1::OnGraphReceive()
{
    link_transport.receive_graph();
}

void TForm1::OnResultReceive()
{
    link_transport.receive_results();
}
