#pragma once
// The main window TForm1 (single instance Form1).
//
// HOW THE WINDOW IS PUT TOGETHER
// - State lives in one object per subsystem (ShellState, Settings,
//   LinkState, ParamState, CurveState, ResultsState, ...), declared in the
//   subsystem's folder, GUI-free where it can be. The window keeps them
//   private; its methods, the other windows and the tests reach them through
//   the accessors below (form.link(), form.params(), ...).
// - Controls live in one struct of typed pointers per subsystem
//   (ShellControls, LinkControls, ParamControls, CurveControls,
//   ResultControls), filled by the code that creates them. Nothing is looked
//   up by name on a tick; only the language files, the access levels and the
//   branding's pass over the parameter pages' buttons (set_color, at start
//   and after each load) find controls by name.
// - Methods keep the names the program's routines have (BtnConnectClick,
//   parse_results_cmd, ...) and are defined in the subsystem's own
//   form1_*.cpp; each build_*_controls connects the handlers its file defines.
// - Subsystems meet through the interfaces of the core (src/link/
//   link_reports.h, param_reports.h, ...). The window implements the ones
//   it owns, each in its subsystem's file; the parts built in their own files
//   are reached through Form1Parts. wire_subsystems (form1_wiring.cpp) is the
//   one place that connects them. To add a part: implement its interface
//   (TForm1 privately or an object of your own) and change its line there.
// - Tick work: link_tick() is the 5 ms work, refresh_tick() the 100 ms work,
//   the I/O box's bitcheck_tick() the 10 ms work; the shell's handlers around
//   them keep the busy flags and the timer_running guard.
// - Tests: `TForm1 form({"/i:x"}); form.show();` runs the start-up sequence
//   with those arguments under the offscreen platform; `form.close()` the
//   shut-down.
#include <QColor>
#include <QMainWindow>
#include <QMargins>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

#include "app/firmware_update.h"
#include "app/form1_parts.h"
#include "app/messages.h"
#include "app/password_access.h"
#include "app/settings.h"
#include "app/settings_dialog_rules.h"
#include "app/shell_state.h"
#include "app/tick_timers.h"
#include "app/ui/access_controls.h"
#include "app/ui/shell_controls.h"
#include "link/clock_setter.h"
#include "link/footswitch_input.h"
#include "link/iobox_link.h"
#include "link/link_reports.h"
#include "link/link_state.h"
#include "link/link_transport.h"
#include "link/param_file_transfer.h"
#include "link/param_reports.h"
#include "link/param_state.h"
#include "link/parameter_files.h"
#include "link/transmitter.h"
#include "link/ui/link_controls.h"
#include "link/ui/param_controls.h"
#include "link/ui/param_pages.h"
#include "platform/midi_input.h"
#include "platform/ui/document_opener.h"
#include "platform/ui/window_frame.h"
#include "results/curve_state.h"
#include "results/results_state.h"
#include "results/ui/curve_controls.h"
#include "results/ui/result_controls.h"
#include "results/ui/result_windows.h"
#include "sequencer/seq_edit_host.h"
#include "sequencer/sequence_editor.h"
#include "sequencer/ui/scan_dispatcher.h"

class QPainter;
struct error_window_request;
struct result_formats;
struct result_outcome;
struct result_sinks;
struct result_settings;

// The window itself takes what the link and the parameter core report; the
// methods of each interface are defined in that subsystem's form1_*.cpp.
class TForm1 : public QMainWindow,
               private LinkReports,              // src/link/ui/form1_link.cpp
               private StatusAndResults,         // src/link/ui/form1_status.cpp
               private ConverterReports,         // src/link/ui/form1_daily_log.cpp
               private LiveCurves,               // src/results/ui/form1_curves.cpp
               private ParamReports,             // src/link/ui/form1_params.cpp
               private FootswitchTarget,         // src/link/ui/form1_commands.cpp
               private SequenceEditor,           // src/sequencer/ui/form1_seq_edit.cpp
               private SeqEditHost,              // src/sequencer/ui/form1_seq_edit.cpp
               private PasswordAccess::Controls, // src/app/ui/form1_access.cpp
               private SettingsDialogHost,       // src/app/ui/form1_settings_dialog.cpp
               private FirmwareUpdateHost,       // src/app/ui/form1_update.cpp
               private ParamPagesWindow,         // src/link/ui/form1_params.cpp
               private ParamFileHost {           // src/link/ui/form1_param_files.cpp
    Q_OBJECT
public:
    // args: the command-line arguments after the program name.
    explicit TForm1(const QStringList &args, QWidget *parent = nullptr);
    ~TForm1() override;

    // ---- Subsystem objects ---------------------------------------------
    ShellState &shell() { return shell_; }
    TickTimers &ticks() { return ticks_; }
    // Every user setting (restore_ini_values fills them, store_ini_values
    // writes them back at the close).
    Settings &settings() override { return settings_; }
    // Run-time texts and step group captions (language files replace them).
    MessageTable &Messages() { return Messages_; }
    GbHeaders &gb_headers() { return gb_headers_; }
    LinkState &link() { return link_; }
    LinkTransport &link_transport() { return link_transport_; }
    ParamState &params() { return params_; }
    CurveState &curves() { return curves_; }
    ResultsState &results() { return results_; }
    // The I/O box's state: the sequencer reads its inputs and holder bits
    // and sets its LEDs and output bits.
    IoBoxState &iobox() { return iobox_link_.state; }
    // The parts built in their own files, as the wiring connected them.
    Form1Parts &parts() { return parts_; }
    // The access level with the last text entered in the PIN dialog.
    PasswordAccess &password_access() { return access_; }
    SettingsDialogHost &settings_dialog_host() { return *this; }
    // Where the firmware update finds its tool and keeps its backup.
    FirmwareUpdateConfig &update_config() { return update_config_; }
    // Controls, by subsystem.
    const ShellControls &shell_ui() const { return shell_ui_; }
    AccessControls &access_ui() { return access_ui_; }
    LinkControls &link_ui() { return link_ui_; }
    const ParamControls &param_ui() const { return param_ui_; }
    ParamPages &pages() { return pages_; }
    CurveControls &curve_ui() { return curve_ui_; }
    ResultControls &result_ui() { return result_ui_; }
    // What the sequence editor reads from the main window.
    SeqEditHost &seq_edit_host() { return *this; }
    // The scanner's port and the scan dispatcher.
    ScanDispatcher &scanner() { return scanner_; }
    // Opens a file with the desktop's program for it and tells when nothing could.
    DocumentOpener &document_opener() { return document_opener_; }

    // ---- Shell (src/app/ui/unit_main.cpp) -------------------------------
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
    // Closes as the close box does (a stop signal asks this way), but never
    // in the middle of the start-up sequence or of the 5 ms tick's work: a
    // request made while they run (from a box they opened) is carried out
    // when they have finished, so the start-up does not go on after the
    // shut-down and no result is handled after it.
    void request_close();

    // ---- Settings, languages, branding, small dialogs (src/app/ui) -------
    void restore_ini_values();
    void store_ini_values();
    void set_color(int vendor);
    void set_message_defaults(); // entries 0 to 500 emptied, English defaults set
    void loadlanguage(const QString &language) override;
    QString message_text(int index) const override; // Messages[index], empty outside 0..900
    int language_unit_type() const;                 // unit_type for the marks of language lines
    void createMasterLanguageFile(bool diff);
    void Normal1Click();
    void Differenatial1Click();
    void Manual1Click();
    void About1Click();
    void btnresetClick();         // queues "G0"
    void bt_counter_clearClick(); // requests the counter clear

    // ---- Access levels, settings dialog, firmware update (src/app/ui) ----
    void Extendedview1Click(); // Extras > "Extended view": the PIN dialog
    void bt_debugClick();      // the frame log window
    void Settings1Click();     // File > "Settings": the SET button's work, its follow-ups again
    void Update1Click();       // Extras > "Firmware Update"

    // ---- Link (src/link/ui/form1_link.cpp) -------------------------------
    void BtnConnectClick();
    void BtnDisconnectClick();
    void link_tick();    // the 5 ms tick's work
    void refresh_tick(); // the 100 ms tick's work
    void OnCMDReceive();
    void OnGraphReceive();
    void OnResultReceive();
    void flushcomm();
    void Timer1Timer();
    void show_link_message(const QString &text); // modal, empty caption, OK

    // ---- Operator commands (src/link/ui/form1_commands.cpp) --------------
    void btnStartClick();   // also the foot switch and the sequencer's automatic start
    void btnUnscrewClick(); // also the foot switch
    void btnzeroClick();
    void btnzero1Click();
    void btnzero2Click();
    void btnstart2Click();
    void btnunscrew2Click();
    void bt_setclockClick();
    void btnWipeClick();
    void btnrotateClick();
    void btn_setClick();
    void IOStatus1Click();

    // ---- Parameters and units (src/link/ui/form1_params.cpp) -------------
    void SelectUnit();
    void SelectUnit(QObject *Sender);
    void show_unit_items() override;
    void Timer2Timer();            // the cyclic generator, once per 5 ms tick while connected
    void params_connect_request(); // at connect: tables reset, full load, generator on
    void params_disconnect();      // generator off
    void cb_ed_programChange(int index);
    void btnParamSaveClick();
    void btncalibsaveClick();
    void btnsetoffsetClick();

    // ---- Parameter files (src/link/ui/form1_param_files.cpp) -------------
    // The open buttons: the chosen file loaded (the calibration page's with
    // the calibration parameters), then the controller told to store it.
    void btn_param_openClick(QObject *Sender);
    // The save buttons: every parameter into the chosen file.
    void btn_param_saveClick();
    FileOutcome save_param_file(const QString &filename);
    FileOutcome read_param_file(const QString &filename, const ParamLoadRequest &request);
    // Timer3, every 100 ms: a load a scan or the sequencer requested.
    void Timer3Timer();

    // ---- Chart (src/results/ui/form1_chart.cpp) --------------------------
    void setup_chart();
    void set_chart_title(const QString &title);
    void btngraphtimeClick() override;
    void btngraphangleClick();
    void btngraphspeedClick();
    void btngraphpowerClick();
    void btnGraphvarentaClick();
    void PageControl1Change();
    void place_graph_page(); // chart and value boxes in the Graph page's chart area

    // ---- Curves (src/results/ui/form1_curves.cpp) ------------------------
    void btnCursorClick();
    void btnplayClick() override;
    void BtnStopClick();
    void BtnSaveClick();
    void BtnOpenClick();
    bool save_graphics(const QString &filename); // with "Cannot save file!" on failure
    // The automatic save's writer: a new file that replaces none (a numbered
    // name when the name is taken); false with the reason in *error.
    bool save_new_curve_file(const QString &name, QString *error);
    void open_graph_file(const QString &filename, bool reference);
    // LiveCurves.
    void graph_sample(const QByteArray &frame) override; // one live-sample frame
    void show_live_sample_error() override;              // status panel 0, after each split
    void exchange_drop_files() override;                 // every 11th transmitter call
    void auto_curve_save() override;
    void data_drop_alarm() override;

    // ---- Results (src/results/ui/form1_results.cpp, src/link/ui/form1_status.cpp)
    void set_stringgrid_header(); // result table column titles from Messages
    void clear_results();
    void btnclearClick();
    void Deleteselection1Click();
    void InvalidateSelection1Click();
    void btnresultsplayClick() override;
    void btnresultsstopClick();
    void ed_result_partnoChange();
    void footswitch_validate_result(); // the foot switch's press in mode 5
    void CheckBox1Click(bool checked); // "Temp log" of the sensor calibration page
    // StatusAndResults.
    void parse_results_cmd(const QByteArray &s) override;
    void show_status(const status_outcome &out);
    void ask_controller_error(const error_window_request &request);
    void parse_result_dataset(const QByteArray &s) override;
    // ConverterReports.
    void converter_failed(const QString &cause) override;
    void converter_recovered() override;
    void converter_short(const QString &log, const log_damage &damage) override;

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    // Connects the subsystems through their interfaces (form1_wiring.cpp).
    void wire_subsystems();
    // The window's controls; each subsystem builds its own.
    void buildWindow();
    void build_link_controls();
    void build_params_controls();
    void access_params_controls(); // the access level's controls of the parameter pages
    void build_unit_buttons();
    void build_chart_controls();
    void build_curve_controls();
    void build_results_controls();
    void build_settings_controls();
    void build_command_controls();
    void build_access_controls();
    // What follows a closed settings dialog: access level, status panel 1,
    // value and unit items, the values window anew.
    void settings_dialog_closed();

    void startTimers();
    void stopTimers();
    void layoutSequencerPage();

    // Where the window stands on the screen (src/app/ui/form1_placement.cpp).
    // The settings' place is taken as it is read; once the window manager
    // has framed the window (the frame's size is known only then), a first
    // start is centred at its size and a stored place is kept inside the
    // work area from top to bottom.
    enum class Placement { None, FirstStart, KeepInWorkArea };
    void place_on_screen(bool stored);
    void settle_placement();
    QRect work_area() const;
    QMargins frame_margins() const;
    int least_client_height() const;
    void set_frame(const QRect &frame);
    // The frame the window has when it is neither maximised, minimised nor
    // full screen, and the frame's margins then.
    bool normal_state() const;
    QRect normal_frame() const;
    QRect normal_client() const;
    std::optional<WindowFrame> shown_frame() const; // asked of the window system

    Placement placement_pending = Placement::None;
    QMargins normal_margins;
    QRect normal_seen;             // the client area, last seen in the normal state
    bool maximise_pending = false; // the settings ask for a maximised window

    // Chart view buttons: the toggles read into the view logic, its outcome shown.
    void read_view_toggles();
    void apply_view_buttons();
    // Torque formats, unit names and tables, and messages as the window holds them now.
    result_formats current_result_formats();
    void play_sound(QSoundEffect *&effect, const char *name, const QString &file);
    // A result frame's outcome: its new row in view, the daily log's notice.
    void show_last_row();
    // also: a further text for the notice, shown alone when nothing else is told.
    void report_daily_log(const result_outcome &out, const QString &also = {});
    void warn_once(const QString &text);
    void show_log_notice(const QString &text);
    void show_notice(QPointer<QMessageBox> &notice, const char *name, const QString &text);
    // A failed automatic curve save in its notice, once per cause (form1_curves.cpp).
    void tell_curve_save(const AutoSaved &saved);
    void show_curve_progress(bool on);
    // The converter's folder, and its runs watched (form1_daily_log.cpp).
    void start_converters_through(result_sinks &sinks);
    // Status panel 0 while lines wait for the daily result log.
    void show_log_waiting();
    result_settings daily_log_settings(result_sinks &sinks);
    result_outcome retry_waiting_log_lines();

public:
    // Lines waiting for the daily result log (src/link/ui/form1_daily_log.cpp),
    // kept beside the settings file the moment they start to wait: tried
    // again about once a second (100 ms tick); those whose result came
    // before the sensor's serial number go out when it is known, or when the
    // link ends; at the close one last try, and what the file could not take
    // goes to the error output; after the next start they are written first.
    void retry_daily_log();
    void name_waiting_log_lines(bool link_ended);
    void keep_waiting_log_lines(bool last);
    void write_kept_log_lines();
    void clear_leftover_temp_files();

private:
    // LinkReports (src/link/ui/form1_link.cpp).
    void serial_changed() override;
    void counters_changed() override;
    void version_changed() override;
    void programs_changed() override;
    void clock_changed() override;
    void clock_reference_changed() override;
    void status_panel3_changed() override;
    void monitor(const QByteArray &line) override;
    bool monitoring() const override;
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

    // SequenceEditor and SeqEditHost (src/sequencer/ui/form1_seq_edit.cpp).
    void showlefty() override;
    QString message(int index) const override;
    QString sequencer_path() const override;
    QString sequencer_filename() const override;
    void take_sequence_file(const QString &file_name) override;
    int num_of_programs() const override;
    QString program_name(int index) const override;
    int arm_x() const override;
    int arm_y() const override;
    bool arm_lefty() const override;

    // FootswitchTarget (src/link/ui/form1_commands.cpp).
    FootswitchContext footswitch_context() const override;
    void footswitch_start() override;
    void footswitch_unscrew() override;
    void footswitch_stop() override;
    void footswitch_validate() override;

    // PasswordAccess::Controls (src/app/ui/form1_access.cpp).
    AccessInputs access_inputs() const override;
    void apply_access(const AccessDecision &decision) override;

    // FirmwareUpdateHost (src/app/ui/form1_update.cpp).
    void set_auto_errorclear(bool on) override;
    void set_window_enabled(bool on) override;
    int sensor_count() override;
    void stop_live_capture() override;
    void show_message(int index) override;
    void show_progress(int position) override;
    void close_progress() override;
    bool connected() const override;
    QString sensor_serial() const override;
    bool controller_connect() const override;
    bool params_loading() const override;
    void connect_link() override;
    void disconnect_link() override;
    bool save_params(const QString &path) override;
    bool read_params(const QString &path) override;
    void request_parameter_saves() override;
    bool parameter_saves_pending() const override;

    // ParamPagesWindow (src/link/ui/form1_params.cpp).
    bool loaded_curve_has_angle() override;
    void show_angle_views(bool available) override;
    void sensor_kind_changed() override; // ParamReports's as well

    // ParamFileHost (src/link/ui/form1_param_files.cpp).
    void pump() override;
    ResultHeader result_header() const override;
    void set_result_field(int field, const QString &text) override;
    void select_edit_program(int p) override;
    void refresh_values() override;
    bool ask(const QString &question) override;
    bool confirm(const QString &line1, const QString &line2) override;
    LoadChoice choose_load(const QStringList &file_programs, const QStringList &controller_programs) override;
    void clear_results_for_load() override;
    void progress(bool visible, int max, int position) override;
    void show_message(const QString &text) override;

    // Subsystem objects (declared before what refers to them).
    ShellState shell_;
    TickTimers ticks_;
    Settings settings_;
    MessageTable Messages_;
    GbHeaders gb_headers_;
    // The box saying the language file failed is asked or open: the loads
    // that end meanwhile (the link runs on beneath it) ask no second one.
    bool language_box_asked_ = false;
    LinkState link_;
    LinkTransport link_transport_{link_};
    Transmitter link_tx{link_};
    MidiInput MidiInput1;
    ParamState params_;
    ParamPages pages_{params_, link_, Messages_, gb_headers_, *this};
    ParamFileState param_files_;
    // ParameterFiles (src/link/ui/form1_param_files.cpp): the part that the
    // scanner, the sequencer and the firmware update reach.
    class ParamFilesPart : public ParameterFiles {
    public:
        explicit ParamFilesPart(TForm1 &form) : f(form) {}
        void Timer3Timer() override { f.Timer3Timer(); }
        void read_params_request(const QString &filename) override;
        bool read_params_requested() const override;
        bool save_params(const QString &filename) override;
        bool read_params(const QString &filename, bool read_calib, bool ask_update, bool dialog,
                         int load_program) override;

    private:
        TForm1 &f;
    };
    ParamFilesPart param_files_part_{*this};
    CurveState curves_;
    ResultsState results_;
    Form1Parts parts_;
    IoBoxLink iobox_link_{link_transport_.iobox(), parts_.sequencer, parts_.editor};
    FootswitchInput footswitch_{*this};
    ClockSetter clock_setter_{link_};
    PasswordAccess access_{*this};
    FirmwareUpdateConfig update_config_;
    ShellControls shell_ui_;
    AccessControls access_ui_;
    LinkControls link_ui_;
    ParamControls param_ui_;
    CurveControls curve_ui_;
    ResultControls result_ui_;
    ScanDispatcher scanner_{*this};
    // The cursor and values windows and the exports (src/results/ui/result_windows.cpp).
    ResultWindows result_windows_{*this};

    // An export asked for by a scanned word (WM_EXPORT, WM_QSEXPORT).
    void run_scanned_export(const std::function<void()> &export_now);

    // A close requested while the start-up or a tick's work ran, now that
    // they have finished (request_close).
    void resume_requested_close();

    // Help > "Manual" and the workbook exports open their files through it.
    DocumentOpener document_opener_;

    bool form_shown = false;
    bool show_running = false;        // the start-up sequence is under way
    bool close_requested = false;     // request_close was called
    bool close_pending = false;       // ... and waits for the start-up or the tick's work
    bool close_started = false;       // the shut-down runs once, even when re-entered
    bool form_closed = false;         // no tick work from here on
    bool tick_work_ran = false;       // the 5 ms tick's work has run at least once
    bool after_show_deferred = false; // WM_AFTER_SHOW came before the first tick's work
    int exports_waiting = 0;          // scanned exports running, one inside the other
    // Where show_tabs last found its five pages in PageControl1, and how
    // many pages it had then.
    std::array<int, 5> shown_tab_index{-1, -1, -1, -1, -1};
    int shown_tab_count = -1;
    QColor panel3_brush; // kept between paints, as a canvas brush is
};

extern TForm1 *Form1;
