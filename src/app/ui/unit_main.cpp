#include "app/ui/unit_main.h"

#include "app/caption.h"
#include "app/command_line.h"
#include "app/main_layout.h"
#include "app/status_panels.h"
#include "app/ui/status_bar.h"
#include "app/unwired.h"
#include "app/window_messages.h"
#include "common/scope_guard.h"
#include "common/temp_names.h"
#include "link/pump_wait.h"
#include "platform/paths.h"
#include "results/ui/chart_plot.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <qcustomplot.h>

#include <pwd.h>
#include <unistd.h>

TForm1 *Form1 = nullptr;

namespace {

// Designed client area of the main window.
constexpr int DESIGN_CLIENT_WIDTH = 1352;
constexpr int DESIGN_CLIENT_HEIGHT = 713;

struct PanelDesign {
    int width;
    bool ownerDrawn;
};
constexpr PanelDesign statusPanels[] = {{200, false}, {200, false}, {50, false}, {20, true},
                                        {250, false}, {238, false}, {300, true}, {100, false}};

QString systemUserName()
{
    // getpwuid_r into a fixed buffer, like the system call it stands for.
    char buf[4096];
    struct passwd pw;
    struct passwd *result = nullptr;
    if (getpwuid_r(geteuid(), &pw, buf, sizeof buf, &result) != 0 || !result || !result->pw_name ||
        !*result->pw_name)
        return QStringLiteral("Unknown");
    return QString::fromLocal8Bit(result->pw_name);
}

QWidget *addPage(QTabWidget *pages, const char *name, const QString &caption)
{
    auto *page = new QWidget;
    page->setObjectName(QLatin1String(name));
    pages->addTab(page, caption);
    return page;
}

} // namespace

TForm1::TForm1(const QStringList &args, QWidget *parent) : QMainWindow(parent)
{
    shell_.command_args = args;
    if (!Form1)
        Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    // Waits pump events again for this window's life (a test makes several).
    set_program_ending(false);
    // The wiring only stores pointers between objects that exist already, so
    // it comes first: building the controls may call a part (the sequencer
    // builds its page).
    wire_subsystems();
    buildWindow();
    FormCreate();
}

TForm1::~TForm1()
{
    // Whatever happened before, no tick may reach a window that is gone.
    stopTimers();
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::buildWindow()
{
    ShellControls &ui = shell_ui_;
    ui.File1 = menuBar()->addMenu(tr("File"));
    ui.File1->setObjectName(QStringLiteral("File1"));
    ui.Exit1 = ui.File1->addAction(tr("Exit"));
    ui.Exit1->setObjectName(QStringLiteral("Exit1"));
    connect(ui.Exit1, &QAction::triggered, this, &TForm1::Exit1Click);

    auto *central = new QWidget;
    central->setObjectName(QStringLiteral("central"));
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    ui.Panel7 = new QWidget;
    ui.Panel7->setObjectName(QStringLiteral("Panel7"));
    ui.Panel7->setAutoFillBackground(true);
    auto *header = new QHBoxLayout(ui.Panel7);
    header->setContentsMargins(4, 4, 4, 4);
    ui.BtnConnect = new QPushButton(tr("Connect To Driver"));
    ui.BtnConnect->setObjectName(QStringLiteral("BtnConnect"));
    ui.BtnDisconnect = new QPushButton(tr("Disconnect From Driver"));
    ui.BtnDisconnect->setObjectName(QStringLiteral("BtnDisconnect"));
    ui.BtnDisconnect->setEnabled(false);
    ui.btn_set = new QPushButton(tr("SET"));
    ui.btn_set->setObjectName(QStringLiteral("btn_set"));
    ui.Image1 = new QLabel;
    ui.Image1->setObjectName(QStringLiteral("Image1"));
    ui.Image2 = new QLabel;
    ui.Image2->setObjectName(QStringLiteral("Image2"));
    header->addWidget(ui.BtnConnect);
    header->addWidget(ui.BtnDisconnect);
    header->addWidget(ui.btn_set);
    header->addStretch(1);
    header->addWidget(ui.Image2);
    header->addWidget(ui.Image1);
    column->addWidget(ui.Panel7);

    ui.PageControl1 = new QTabWidget;
    ui.PageControl1->setObjectName(QStringLiteral("PageControl1"));
    ui.TabSheet1 = addPage(ui.PageControl1, "TabSheet1", tr("Graph"));
    ui.TabSheet2 = addPage(ui.PageControl1, "TabSheet2", tr("Results"));
    ui.TabSheet3 = addPage(ui.PageControl1, "TabSheet3", tr("Controller Parameters"));
    ui.TabSheet11 = addPage(ui.PageControl1, "TabSheet11", tr("Programs"));
    ui.TabSheet4 = addPage(ui.PageControl1, "TabSheet4", tr("Calibration"));
    ui.Sequencer1 = addPage(ui.PageControl1, "Sequencer1", tr("Sequencer"));
    ui.Sequencer2 = addPage(ui.PageControl1, "Sequencer2", tr("Sequencer Results"));
    column->addWidget(ui.PageControl1, 1);

    ui.PageControl2 = new QTabWidget(ui.TabSheet3);
    ui.PageControl2->setObjectName(QStringLiteral("PageControl2"));
    ui.TabSheet6 = addPage(ui.PageControl2, "TabSheet6", tr("General Settings"));
    ui.TabSheet8 = addPage(ui.PageControl2, "TabSheet8", tr("Network"));
    auto *paramsLayout = new QVBoxLayout(ui.TabSheet3);
    paramsLayout->setContentsMargins(0, 0, 0, 0);
    paramsLayout->addWidget(ui.PageControl2);

    ui.Chart1 = new ChartPlot(ui.TabSheet1);
    ui.Chart1->setObjectName(QStringLiteral("Chart1"));
    auto *graphLayout = new QHBoxLayout(ui.TabSheet1);
    graphLayout->setContentsMargins(0, 0, 0, 0);
    graphLayout->addWidget(ui.Chart1, 1);

    // The sequencer page is a 2 x 2 grid laid out by FormResize; it takes
    // the page's height but for the button bar below it.
    ui.Panel10 = new QWidget(ui.Sequencer1);
    ui.Panel10->setObjectName(QStringLiteral("Panel10"));
    auto *seqLayout = new QVBoxLayout(ui.Sequencer1);
    seqLayout->setContentsMargins(0, 0, 0, 0);
    seqLayout->setSpacing(0);
    seqLayout->addWidget(ui.Panel10, 1);
    ui.gb_seq1 = new QGroupBox(tr("Sequencer Control"), ui.Panel10);
    ui.gb_seq1->setObjectName(QStringLiteral("gb_seq1"));
    ui.gb_seq2 = new QGroupBox(tr("Picture 1"), ui.Panel10);
    ui.gb_seq2->setObjectName(QStringLiteral("gb_seq2"));
    ui.gb_seq3 = new QGroupBox(tr("Picture 2"), ui.Panel10);
    ui.gb_seq3->setObjectName(QStringLiteral("gb_seq3"));
    ui.bt_seq_ok = new QPushButton(tr("OK"), ui.gb_seq1);
    ui.bt_seq_ok->setObjectName(QStringLiteral("bt_seq_ok"));
    ui.bt_seq_ng = new QPushButton(tr("N.G."), ui.gb_seq1);
    ui.bt_seq_ng->setObjectName(QStringLiteral("bt_seq_ng"));
    ui.Panel10->installEventFilter(this);

    setCentralWidget(central);

    ui.StatusBar1 = new TStatusBar;
    ui.StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    for (const PanelDesign &p : statusPanels)
        ui.StatusBar1->addPanel(p.width, p.ownerDrawn);
    ui.StatusBar1->drawPanel = [this](QPainter &painter, int panel, const QRect &rect) {
        StatusBar1DrawPanel(painter, panel, rect);
    };
    setStatusBar(ui.StatusBar1);
    panel3_brush = palette().color(QPalette::Button);

    ui.Timer3 = new QTimer(this);
    ui.Timer3->setObjectName(QStringLiteral("Timer3"));
    ui.Timer3->setInterval(100);
    connect(ui.Timer3, &QTimer::timeout, this, [this] { parts_.param_files->Timer3Timer(); });
    ui.Timer3->start();

    build_link_controls();
    build_params_controls();
    build_curve_controls();
    build_results_controls(); // its value panel goes right of the chart
    result_windows_.build_controls();
    parts_.sequencer->build_sequencer_controls();
    build_settings_controls();
    build_access_controls();
    build_command_controls(); // last: it connects the tool buttons the pages created

    const int menuHeight = menuBar()->sizeHint().height();
    resize(DESIGN_CLIENT_WIDTH, DESIGN_CLIENT_HEIGHT + menuHeight);
}

void TForm1::FormCreate()
{
    // The chart's value lists grow geometrically here; a growth step such
    // as long live curves needed elsewhere has nothing to set.
}

void TForm1::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // The start-up sequence runs once; showing the window again (after the
    // values window hid it) must not repeat it.
    if (form_shown)
        return;
    form_shown = true;
    show_running = true;
    FormShow();
    show_running = false;
    resume_requested_close();
}

void TForm1::clear_leftover_temp_files()
{
    // A program killed while it wrote a file whole (settings, the kept
    // lines, a curve, a workbook) left its temporary copy beside the file:
    // gone before anything is written anew, so that the disk has its room
    // again. A copy that another running program is still writing stays.
    QStringList folders = {paths::documentsFolder(), paths::folderInUse(settings_.auto_save_results_path),
                           paths::folderInUse(settings_.auto_save_graph_path),
                           paths::folderInUse(settings_.auto_save_2nd_path),
                           paths::folderInUse(settings_.sequencer_log_path)};
    if (!shell_.settings_file.isEmpty())
        folders.prepend(QFileInfo(shell_.settings_file).absolutePath());
    removeLeftoverTempFiles(folders);
}

void TForm1::FormShow()
{
    // 1. Command line.
    const CommandLine cl = parseCommandLine(shell_.command_args);
    shell_.use_global = cl.use_global;
    shell_.instance = cl.instance;
    // 2. Settings folder kind.
    setPanelText(7, shell_.use_global ? QStringLiteral("Global") : QStringLiteral("Local"));
    // 3. User name.
    shell_.username = systemUserName();
    // 4. Start values of the sequencer and link state. The start inhibit
    // differs from the value last queued, so the first 5 ms tick queues
    // "DS0000". The sequencer's own start values (seq_scan_required,
    // img_seq1/img_seq2 1200 x 488, screw_result and last_screw_result 255,
    // iobox_output 0, first_connect false, sequencer_filename empty,
    // panning_defeat 0, seq_started false, last_seq_started true,
    // seq_start_request and seq_stop_request false) are their state's
    // initial values.
    link_.start_inhibit = 0;
    link_.old_start_inhibit = 255;
    shell_ui_.bt_seq_ok->hide();
    shell_ui_.bt_seq_ng->hide();
    // 5. Tab order of the step parameters.
    parts_.pages->number_step_tab_order();
    // 6. Step tabs 2 to 16.
    parts_.pages->create_step_sheets();
    access_params_controls();
    // 7.-9., 12., 15., 17. Start values of the link: 16 programs of 8
    // steps until the controller tells otherwise, transmitter idle, command
    // ring empty. The other start values (ad_calc_average false, sounds,
    // sockets and ports closed, read_params_request false,
    // rot_speed_samples 2, show_cursor, auto_errorclear and
    // save_graph_required false, write_temp_log_flag false,
    // transmit_digital_in true, timer2_enabled false, supervisor 0,
    // get_params_request, reset_request, zero_request false, global_digits
    // 255) are their state's initial values.
    link_.num_of_programs = 16;
    link_.num_of_steps = 8;
    link_.timer1_enabled = false;
    link_.counter_clear_request = false;
    link_.ring.clear();
    // 10. Custom logo beside the program.
    const QString logo = paths::findInProgramFolder(QStringLiteral("custom_logo.bmp"));
    if (QFileInfo::exists(logo)) {
        QPixmap pm;
        if (pm.load(logo))
            shell_ui_.Image2->setPixmap(pm);
    }
    // 11. Branding.
    set_color(shell_.DEFAULT_VENDOR);
    // 13. Message table.
    set_message_defaults();
    // 14. Chart set-up.
    setup_chart();
    // 16. Logo in front; export dialog folders.
    shell_ui_.Image1->raise();
    parts_.exports->init_export_dialogs();
    // 18. Settings file; then the result lines that waited at the last
    // close go to their daily logs, before any new result can come.
    restore_ini_values();
    clear_leftover_temp_files();
    write_kept_log_lines();
    // 19. SET button.
    if (settings_.disable_set_button >= 1)
        shell_ui_.btn_set->hide();
    // 20. Caption.
    setWindowTitle(mainCaption(shell_.prg_name, shell_.advanced_string, shell_.instance));
    // 21. Timers.
    ticks_.timer_running = false;
    ticks_.mm_timer_running = false;
    ticks_.refresh_timer_running = false;
    startTimers();
    // 22. Language file; an error inside it does not stop the start-up.
    try {
        loadlanguage(settings_.program_language);
    } catch (...) {
    }
    // 23. Units, results, time view, disconnected state.
    SelectUnit();
    clear_results();
    btngraphtimeClick();
    BtnDisconnectClick();
    // 24. First pages.
    shell_ui_.PageControl1->setCurrentIndex(0);
    shell_ui_.PageControl2->setCurrentIndex(0);
    // 25. Chart title "Torque / Time".
    set_chart_title(message_text(80));
    // 26. The automatic connect comes after the first ticks queued so far.
    postWindowMessage(this, WM_AFTER_SHOW);
    // 27. Value panels and unit buttons.
    parts_.cursor->show_value_items();
    show_unit_items();
}

void TForm1::startTimers()
{
    // A tick that falls due while its own work runs (its busy flag set) is
    // dropped; those due at the same moment come in the order 5 ms, 100 ms,
    // 10 ms.
    ticks_.timers.start({{5, &ticks_.mm_timer_running, this, messageEventType(WM_FIRE_TIMER)},
                         {100, &ticks_.refresh_timer_running, this, messageEventType(WM_FIRE_REFRESH_TIMER)},
                         {10, &ticks_.bitcheck_timer_running, this, messageEventType(WM_BITCHECK_TIMER)}});
}

void TForm1::stopTimers()
{
    ticks_.timers.kill();
}

void TForm1::OnAfterShow()
{
    // No connect for a program that is being closed.
    if (form_closed || close_requested)
        return;
    // The ticks posted before this message must have run first: the
    // connect empties the command ring and so drops the "DS0000" the first
    // tick queues. When the first tick is still due, the first tick's work
    // posts this message again.
    if (!tick_work_ran) {
        after_show_deferred = true;
        return;
    }
    if (settings_.auto_connect > 0)
        BtnConnectClick();
}

void TForm1::OnFireTimer()
{
    ticks_.mm_timer_running = true;
    ScopeGuard clearBusy([this] { ticks_.mm_timer_running = false; });
    // A tick dispatched inside another tick's work (a modal dialog, a wait
    // that pumps messages) skips; after the close no work runs again.
    if (ticks_.timer_running)
        return;
    ticks_.timer_running = true;
    // After the release below: a close asked for inside the work comes now,
    // and what the work asked the operator is shown from the event loop.
    ScopeGuard resume([this] { resume_requested_close(); });
    ScopeGuard questions([this] { ticks_.questions.tick_returned(); });
    ScopeGuard release([this] { ticks_.timer_running = form_closed; });
    link_tick();
    tick_work_ran = true;
    if (after_show_deferred) {
        after_show_deferred = false;
        postWindowMessage(this, WM_AFTER_SHOW);
    }
}

void TForm1::OnFireRefreshTimer()
{
    ticks_.refresh_timer_running = true;
    ScopeGuard clearBusy([this] { ticks_.refresh_timer_running = false; });
    if (form_closed)
        return;
    refresh_tick();
}

void TForm1::OnBitcheckTimer()
{
    ticks_.bitcheck_timer_running = true;
    ScopeGuard clearBusy([this] { ticks_.bitcheck_timer_running = false; });
    if (form_closed)
        return;
    parts_.iobox->bitcheck_tick();
}

void TForm1::OnExportReceive()
{
    run_scanned_export([this] { parts_.exports->btnexportClick(); });
}

void TForm1::OnQSExportReceive()
{
    run_scanned_export([this] { parts_.exports->btnqdasClick(); });
}

void TForm1::run_scanned_export(const std::function<void()> &export_now)
{
    // An export's window or message box runs its own event loop, in which
    // the next scanned export word is handled, one inside the other. A
    // scanner flooding the line with export words must not pile them up
    // until the stack runs out: beyond the bound, further words are dropped.
    if (exports_waiting >= kMaxWaitingScans)
        return;
    ++exports_waiting;
    const ScopeGuard done([this] { --exports_waiting; });
    export_now();
}

bool TForm1::event(QEvent *e)
{
    switch (windowMessageOf(e->type())) {
    case WM_AFTER_SHOW:
        OnAfterShow();
        return true;
    case WM_FIRE_TIMER:
        OnFireTimer();
        ticks_.timers.catch_up();
        return true;
    case WM_GRAPH_RECEIVE:
        OnGraphReceive();
        return true;
    case WM_RESULT_RECEIVE:
        OnResultReceive();
        return true;
    case WM_CMD_RECEIVE:
        OnCMDReceive();
        return true;
    case WM_EXPORT:
        OnExportReceive();
        return true;
    case WM_FIRE_REFRESH_TIMER:
        OnFireRefreshTimer();
        ticks_.timers.catch_up();
        return true;
    case WM_BITCHECK_TIMER:
        OnBitcheckTimer();
        ticks_.timers.catch_up();
        return true;
    case WM_QSEXPORT:
        OnQSExportReceive();
        return true;
    default:
        break;
    }
    return QMainWindow::event(e);
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::closeEvent(QCloseEvent *e)
{
    // A close request while the shut-down already runs (its disconnect
    // waits and pumps messages) is left to the running one.
    if (close_started) {
        e->ignore();
        return;
    }
    // Closing never asks; the shut-down runs and the program ends, whatever
    // other windows are still open.
    FormClose();
    e->accept();
    // A wait that pumps events around this close ends now instead of at
    // its deadline, so the program does not linger after its shut-down.
    set_program_ending(true);
    QCoreApplication::quit();
}

void TForm1::request_close()
{
    close_requested = true;
    if (close_started)
        return;
    if (show_running || (ticks_.timer_running && !form_closed)) {
        close_pending = true;
        return;
    }
    close();
    // A hidden main window (the values window can stand in for it) shuts
    // down the same way.
    if (!close_started) {
        FormClose();
        set_program_ending(true);
        QCoreApplication::quit();
    }
}

void TForm1::resume_requested_close()
{
    if (!close_pending || close_started)
        return;
    close_pending = false;
    // From the event queue: inside the tick's handler the ticks that the
    // shut-down's disconnect waits for could not run.
    QMetaObject::invokeMethod(this, &TForm1::request_close, Qt::QueuedConnection);
}

void TForm1::FormClose()
{
    if (close_started)
        return;
    close_started = true;
    // Waiting result lines are in their kept file before anything can hold
    // up the close (the disconnect waits up to 3 s).
    keep_waiting_log_lines(false);
    // 1. A connected controller is disconnected first; the link keeps
    // running while the disconnect waits for its queue.
    if (link_.connected())
        BtnDisconnectClick();
    // 2. No parameter-page refresh any more: the 100 ms work is shut off
    // with the 5 ms work in step 3.
    // 3. No tick work from now on, not even for messages still queued.
    form_closed = true;
    ticks_.timer_running = true;
    // 4. Timers stopped; no callback runs after this.
    stopTimers();
    // 5. The parameter-file timer.
    shell_ui_.Timer3->stop();
    // 6. Lines of results that came meanwhile: one last try; what the kept
    // file cannot hold goes to the error output.
    keep_waiting_log_lines(true);
    // 7. Settings file, last.
    store_ini_values();
}

void TForm1::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    FormResize();
    settle_placement();
}

void TForm1::FormResize()
{
    // 1. Never smaller than the minimum outer width and client height; on
    // a screen too low for that height, as high as its work area allows,
    // so that the status bar stays in sight.
    const int clientHeight = height() - menuBar()->height();
    const QMargins frame = frame_margins();
    const int frameExtra = frame.left() + frame.right();
    const int leastHeight = least_client_height();
    int newHeight = height();
    int newWidth = width();
    if (clientHeight < leastHeight)
        newHeight = leastHeight + menuBar()->height();
    if (width() + frameExtra < MIN_OUTER_WIDTH)
        newWidth = MIN_OUTER_WIDTH - frameExtra;
    if (newWidth != width() || newHeight != height())
        resize(newWidth, newHeight);
    layoutSequencerPage();
}

bool TForm1::eventFilter(QObject *watched, QEvent *e)
{
    // The panel gets its new size from the layouts after the window's own
    // resize; the grid follows it.
    if (watched == shell_ui_.Panel10 && e->type() == QEvent::Resize)
        layoutSequencerPage();
    return QMainWindow::eventFilter(watched, e);
}

void TForm1::layoutSequencerPage()
{
    // 2., 3. The 2 x 2 grid of the sequencer page.
    const SequencerCells cells = sequencerCells(shell_ui_.Panel10->width(), shell_ui_.Panel10->height());
    if (shell_ui_.Chart1 && shell_ui_.Chart1->parentWidget() == shell_ui_.Panel10)
        shell_ui_.Chart1->setGeometry(cells.chart);
    shell_ui_.gb_seq1->setGeometry(cells.control);
    shell_ui_.gb_seq2->setGeometry(cells.picture1);
    shell_ui_.gb_seq3->setGeometry(cells.picture2);
}

void TForm1::setPanelText(int panel, const QString &text)
{
    shell_ui_.StatusBar1->setPanelText(panel, text);
}

QString TForm1::panelText(int panel) const
{
    return shell_ui_.StatusBar1->panelText(panel);
}

void TForm1::StatusBar1DrawPanel(QPainter &painter, int panel, const QRect &rect)
{
    const QString text = shell_ui_.StatusBar1->panelText(panel);
    if (panel == 3) {
        switch (transmitIndicator(text)) {
        case TransmitIndicator::Poll:
            panel3_brush = QColor(0x00, 0xFF, 0x00);
            break;
        case TransmitIndicator::Command:
            panel3_brush = QColor(0xFF, 0xFF, 0x00);
            break;
        case TransmitIndicator::Idle:
            panel3_brush = palette().color(QPalette::Button);
            break;
        case TransmitIndicator::Timeout:
            panel3_brush = QColor(0xFF, 0x00, 0x00);
            break;
        case TransmitIndicator::Unchanged:
            break;
        }
        painter.fillRect(rect, panel3_brush);
    } else if (panel == 6) {
        QFont font = shell_ui_.StatusBar1->font();
        font.setFamily(QStringLiteral("Courier New"));
        font.setStyleHint(QFont::Monospace);
        painter.setFont(font);
        painter.setPen(shell_ui_.StatusBar1->palette().color(QPalette::WindowText));
        painter.drawText(rect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
    }
}
