#pragma once
// The main window TForm1 (single instance Form1).
//
// HOW TO ADD YOUR SUBSYSTEM TO TForm1
// - State: declare one state struct in your own folder (e.g. LinkState in
//   src/link/link_state.h, GUI-free where it can be), include it below in
//   "Subsystem state" and add ONE member line (e.g. `LinkState link;`).
//   Fields that the start-up sequence sets to fixed values before any
//   settings are read (FormShow lists them step by step) take those values
//   as default member initializers: FormShow runs once, right after the
//   window was built.
// - Methods: add their declarations to your own block in "Subsystem
//   methods" below and define them in your own files (e.g.
//   src/link/ui/form1_link.cpp). Keep the names the program's routines
//   have (BtnConnectClick, parse_string, ...).
// - Calls the shell makes into your subsystem are already declared in
//   "Seams" and defined as no-ops in src/app/ui/form1_seams.cpp: move the
//   definition into your own file and delete it there.
// - Widgets of your pages: create them in your own method, called from the
//   constructor (your seam build_<subsystem>_controls()), as children
//   of the tab sheets below. Give every widget its objectName.
// - Tick work: link_tick() is the 5 ms work, refresh_tick() the 100 ms work,
//   bitcheck_tick() the 10 ms work; the shell's handlers around them keep
//   the busy flags and the timer_running guard.
// - Tests: `TForm1 form({"/i:x"}); form.show();` runs the start-up sequence
//   with those arguments under the offscreen platform; `form.close()` the
//   shut-down.
#include <QColor>
#include <QMainWindow>
#include <QStringList>

#include <array>
#include <atomic>

#include "platform/mm_timer.h"

// Subsystem state (one include and one member per subsystem).
#include "app/form1_parts.h"
#include "app/messages.h"
#include "app/settings.h"
#include "link/link_reports.h"
#include "link/link_state.h"
#include "link/link_transport.h"
#include "link/param_reports.h"
#include "link/param_state.h"
#include "link/transmitter.h"
#include "platform/midi_input.h"
#include "results/curve_state.h"
#include "results/results_state.h"

class QAction;
class QCustomPlot;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class QWidget;
class TStatusBar;
class QPainter;

// The window itself takes what the link and the parameter core report; the
// methods of each interface are defined in that subsystem's form1_*.cpp.
class TForm1 : public QMainWindow,
               private LinkReports,      // src/link/ui/form1_link.cpp
               private StatusAndResults, // src/link/ui/form1_status.cpp
               private LiveCurves,       // src/results/ui/form1_curves.cpp
               private ParamReports {    // src/link/ui/form1_params.cpp
    Q_OBJECT
public:
    // args: the command-line arguments after the program name.
    explicit TForm1(const QStringList &args, QWidget *parent = nullptr);
    ~TForm1() override;

    // ---- Shell state -------------------------------------------------
    QStringList command_args;
    bool use_global = false;
    QString instance;
    QString username;
    int DEFAULT_VENDOR = 0;
    // Branding words of the caption; set_color sets them from the branding
    // row, these are row 0's.
    QString prg_name = QStringLiteral("spindora QX");
    QString advanced_string = QStringLiteral("Advanced");
    // The three periodic timers (5 ms, 100 ms, 10 ms).
    MMTimer mmTimer;
    MMTimer refreshTimer;
    MMTimer bitcheckTimer;
    // Busy flags: a timer posts its message only while its flag is clear.
    // Written only on the GUI thread, read by the timer threads.
    std::atomic<bool> mm_timer_running{false};
    std::atomic<bool> refresh_timer_running{false};
    std::atomic<bool> bitcheck_timer_running{false};
    // Guard of the 5 ms tick's work; set for good when the window closes.
    bool timer_running = false;
    // Every user setting (restore_ini_values fills them, store_ini_values
    // writes them back at the close).
    Settings settings;
    QString settings_file; // the file store_ini_values writes
    // Run-time texts and step group captions (language files replace them).
    MessageTable Messages;
    GbHeaders gb_headers;
    // Controller link.
    LinkState link;
    // Branding (set_color): result table fixed cells ($BBGGRR colour
    // values) and the glyph resources of the parameter up/down buttons.
    uint32_t cellcolor = 0;
    uint32_t cellfontcolor = 0;
    QString bd_resource;
    QString bu_resource;

    // ---- Widgets -----------------------------------------------------
    QMenu *File1 = nullptr;
    QAction *Exit1 = nullptr;
    QWidget *Panel7 = nullptr; // header row
    QPushButton *BtnConnect = nullptr;
    QPushButton *BtnDisconnect = nullptr;
    QPushButton *btn_set = nullptr;
    QLabel *Image1 = nullptr; // vendor logo
    QLabel *Image2 = nullptr; // custom logo
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;  // "Graph"
    QWidget *TabSheet2 = nullptr;  // "Results"
    QWidget *TabSheet3 = nullptr;  // "Controller Parameters"
    QWidget *TabSheet11 = nullptr; // "Programs"
    QWidget *TabSheet4 = nullptr;  // "Calibration"
    QWidget *Sequencer1 = nullptr; // "Sequencer"
    QWidget *Sequencer2 = nullptr; // "Sequencer Results"
    QTabWidget *PageControl2 = nullptr;
    QWidget *TabSheet6 = nullptr; // "General Settings"
    QWidget *TabSheet8 = nullptr; // network settings
    QCustomPlot *Chart1 = nullptr;
    QWidget *Panel10 = nullptr;
    QGroupBox *gb_seq1 = nullptr;
    QGroupBox *gb_seq2 = nullptr;
    QGroupBox *gb_seq3 = nullptr;
    QPushButton *bt_seq_ok = nullptr;
    QPushButton *bt_seq_ng = nullptr;
    TStatusBar *StatusBar1 = nullptr;
    QTimer *Timer3 = nullptr;

    // ---- Shell handlers ----------------------------------------------
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormResize();
    void Exit1Click();
    void OnAfterShow();
    void OnFireTimer();
    void OnFireRefreshTimer();
    void OnBitcheckTimer();
    void OnExportReceive();
    void OnQSExportReceive();
    void StatusBar1DrawPanel(QPainter &painter, int panel, const QRect &rect);
    // Status-bar panel texts (panels 0 to 7; others are ignored / empty).
    void setPanelText(int panel, const QString &text);
    QString panelText(int panel) const;
    // True once the shut-down sequence has started.
    bool closing() const { return close_started; }

    // ---- Calls of the shell into the subsystems -------------------------
    // Settings, languages, branding.
    void restore_ini_values();
    void store_ini_values();
    void set_color(int vendor);
    void set_message_defaults(); // entries 0 to 500 emptied, English defaults set
    void loadlanguage(const QString &language);
    QString message_text(int index) const; // Messages[index], empty outside 0..900
    int language_unit_type() const;        // unit_type for the marks of language lines
    void set_stringgrid_header();          // result table column titles from Messages
    // Link.
    void BtnConnectClick();
    void BtnDisconnectClick();
    void link_tick();    // the 5 ms tick's work
    void refresh_tick(); // the 100 ms tick's work
    void OnCMDReceive();
    void OnGraphReceive();
    void OnResultReceive();
    // Parameters and units.
    void SelectUnit();
    void show_unit_items() override;
    // Results, chart.
    void setup_chart();
    void set_chart_title(const QString &title);
    void clear_results();
    void btngraphtimeClick() override;
    // Controls: each subsystem builds its own on the tab sheets and in the
    // menu bar; called at the end of the window's construction.
    void build_link_controls();
    void build_params_controls();
    void build_results_controls();

    // ---- Subsystem methods (one block per subsystem) -------------------
    // Settings, languages, branding and the small dialogs.
    QMenu *Extras1 = nullptr;
    QMenu *CreateMasterLanguageFile1 = nullptr; // shown only at service level
    QAction *Normal1 = nullptr;
    QAction *Differenatial1 = nullptr;
    QMenu *Help1 = nullptr;
    QAction *Manual1 = nullptr;
    QAction *About1 = nullptr;
    void build_settings_controls();
    void createMasterLanguageFile(bool diff);
    void Normal1Click();
    void Differenatial1Click();
    void Manual1Click();
    void About1Click();
    void btnresetClick();         // queues "G0"
    void bt_counter_clearClick(); // requests the counter clear
    // Parameters and units (src/link/ui/form1_params.cpp).
    ParamState params;
    QWidget *Panel8 = nullptr; // the unit buttons btnPhysUnit1..8
    void SelectUnit(QObject *Sender);
    void build_unit_buttons();
    void Timer2Timer();            // the cyclic generator, once per 5 ms tick while connected
    void params_connect_request(); // at connect: tables reset, full load, generator on
    void params_disconnect();      // generator off
    void cb_ed_programChange(int index);
    void btnParamSaveClick();
    void btncalibsaveClick();
    void btnsetoffsetClick();
    // Curves, chart, curve files, drop files (src/results/ui/form1_curves.cpp,
    // form1_chart.cpp).
    CurveState curves;
    class TChartView *chart_view = nullptr;
    QWidget *graph_view_buttons = nullptr; // the five view buttons, moving with the chart
    QWidget *Panel2 = nullptr;             // Graph page button bar
    QWidget *Panel4 = nullptr;             // Graph page chart area
    QWidget *Panel11 = nullptr;            // Sequencer page button bar
    class QToolButton *btnplay = nullptr, *BtnStop = nullptr, *BtnSave = nullptr, *BtnOpen = nullptr,
                      *btnrotate = nullptr, *btngraphtime = nullptr, *btngraphangle = nullptr,
                      *btngraphspeed = nullptr, *btngraphpower = nullptr, *btnGraphvarenta = nullptr,
                      *btnCursor = nullptr;
    void build_curve_controls();
    void btngraphangleClick();
    void btngraphspeedClick();
    void btngraphpowerClick();
    void btnGraphvarentaClick();
    void btnCursorClick();
    void PageControl1Change();
    void btnplayClick() override;
    void BtnStopClick();
    void BtnSaveClick();
    void BtnOpenClick();
    bool save_graphics(const QString &filename); // with "Cannot save file!" on failure
    void open_graph_file(const QString &filename, bool reference);
    // LiveCurves.
    void graph_sample(const QByteArray &frame) override; // one live-sample frame
    void show_live_sample_error() override;              // status panel 0, after each split
    void exchange_drop_files() override;                 // every 11th transmitter call
    void auto_curve_save() override;
    void data_drop_alarm() override;
    // Link: its ports and sockets, the transmitter and the MIDI input.
    LinkTransport link_transport{link};
    Transmitter link_tx{link};
    MidiInput MidiInput1;
    // The parts built in their own files (form1_wiring.cpp sets them).
    Form1Parts parts;
    void flushcomm();
    void Timer1Timer();
    void show_link_message(const QString &text); // modal, empty caption, OK
    // Results: status answers, result frames, the result panel and table
    // (src/results/ui/form1_results.cpp, src/link/ui/form1_status.cpp).
    ResultsState results;
    class result_table_model *results_model = nullptr;
    class QTableView *StringGrid_results = nullptr;
    std::array<class QLabel *, 42> rlabel{}; // the result panel's value labels
    // StatusAndResults.
    void parse_results_cmd(const QByteArray &s) override;
    void parse_result_dataset(const QByteArray &s) override;
    void btnclearClick();
    void Deleteselection1Click();
    void InvalidateSelection1Click();
    void btnresultsplayClick() override;
    void btnresultsstopClick();
    void ed_result_partnoChange();
    void footswitch_validate_result(); // the foot switch's press in mode 5
    void CheckBox1Click(bool checked); // "Temp log" of the sensor calibration page

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    // Connects the subsystems through their interfaces (form1_wiring.cpp).
    void wire_subsystems();
    void buildWindow();
    void build_chart_controls();

    // LinkReports (src/link/ui/form1_link.cpp).
    void serial_changed() override;
    void counters_changed() override;
    void version_changed() override;
    void programs_changed() override;
    void clock_changed() override;
    void clock_reference_changed() override;
    void status_panel3_changed() override;
    void monitor(const QByteArray &line) override;
    void give_up() override;
    void update_menu() override;

    // ParamReports (src/link/ui/form1_params.cpp).
    void progress_changed() override;
    void process_events() override;
    void hide_param_tabs() override;
    void show_tabs() override;
    void first_connect_sequencer() override;
    void set_color() override;
    void loadlanguage() override;
    void firmware_notice() override;
    void zero_buttons_visible(bool visible) override;
    void program_name_changed(int p) override;
    TestStandInputs teststand_inputs() override;
    void rundowns_changed(int rundowns) override;

    void startTimers();
    void stopTimers();
    void layoutSequencerPage();

    bool form_shown = false;
    bool close_started = false;       // the shut-down runs once, even when re-entered
    bool form_closed = false;         // no tick work from here on
    bool tick_work_ran = false;       // the 5 ms tick's work has run at least once
    bool after_show_deferred = false; // WM_AFTER_SHOW came before the first tick's work
    QColor panel3_brush;              // kept between paints, as a canvas brush is
};

extern TForm1 *Form1;
