#pragma once
// Unwired: what every seam does while nothing is wired to it: nothing.
// Queries answer neutrally (false, 0, the "no box" status line, an open
// scanner so that no failure is reported).
//
// The core objects start out pointing here, so the link and the parameter
// core run on their own (the tests do). The wiring (src/app/ui/
// form1_wiring.cpp) points every seam at its owner; a seam whose owner is
// not built yet stays here, and the wiring says so. Tests may derive from
// this class and override only what they record.
#include "app/access_level.h"
#include "link/foot_switch.h"
#include "link/io_box.h"
#include "link/link_ports.h"
#include "link/link_reports.h"
#include "link/param_reports.h"
#include "link/parameter_files.h"
#include "link/parameter_pages.h"
#include "results/cursor_and_values.h"
#include "results/exports.h"
#include "sequencer/scanner.h"
#include "sequencer/sequence_editor.h"
#include "sequencer/sequencer.h"
#include "sequencer/sequencer_scans.h"

class Unwired : public LinkPorts,
                public LinkReports,
                public ParamAnswers,
                public StatusAndResults,
                public ConverterReports,
                public LiveCurves,
                public ParamReports,
                public ParameterPages,
                public ParameterFiles,
                public IoBox,
                public FootSwitch,
                public AccessLevel,
                public Sequencer,
                public SequenceEditor,
                public Scanner,
                public SequencerScans,
                public CursorAndValues,
                public Exports {
public:
    // LinkPorts: no channel is open.
    bool send(const QByteArray &) override { return false; }
    void write_tcp(const QByteArray &) override {}
    bool controller_port_open() const override { return false; }
    void set_dtr(bool) override {}
    void flushcomm() override {}
    void forward(const QByteArray &) override {}

    // LinkReports.
    void serial_changed() override {}
    void counters_changed() override {}
    void version_changed() override {}
    void programs_changed() override {}
    void clock_changed() override {}
    void clock_reference_changed() override {}
    void status_panel3_changed() override {}
    void monitor(const QByteArray &) override {}
    void give_up() override {}
    void update_menu() override {}

    // ParamAnswers, StatusAndResults, ConverterReports, LiveCurves.
    void param_answer(const QByteArray &, int) override {}
    void calib_param_answer(const QByteArray &) override {}
    void basic_param_answer(const QByteArray &) override {}
    void parse_results_cmd(const QByteArray &) override {}
    void parse_result_dataset(const QByteArray &) override {}
    void converter_failed(const QString &) override {}
    void converter_recovered() override {}
    void converter_short(const QString &, const log_damage &) override {}
    void graph_sample(const QByteArray &) override {}
    void show_live_sample_error() override {}
    void exchange_drop_files() override {}
    void auto_curve_save() override {}
    void data_drop_alarm() override {}

    // ParamReports: no window; the test stand is off.
    void progress_changed() override {}
    void process_events() override {}
    void hide_param_tabs() override {}
    void show_tabs() override {}
    void first_connect_sequencer() override {}
    void set_color() override {}
    void btngraphtimeClick() override {}
    void btnplayClick() override {}
    void btnresultsplayClick() override {}
    void sensor_kind_changed() override {}
    void loadlanguage() override {}
    void firmware_notice() override {}
    void show_unit_items() override {}
    void zero_buttons_visible(bool) override {}
    void program_name_changed(int) override {}
    TestStandInputs teststand_inputs() override { return {}; }
    void rundowns_changed(int) override {}

    // ParameterPages: no designed boxes.
    int designed_param_boxes() override { return 0; }
    void set_param_box_visible(ParamKind, int, bool) override {}
    void refresh_values() override {}
    void number_step_tab_order() override {}
    void create_step_sheets() override {}

    // ParameterFiles: nothing is ever pending.
    void Timer3Timer() override {}
    void read_params_request(const QString &) override {}
    bool read_params_requested() const override { return false; }
    bool save_params(const QString &) override { return false; }
    bool read_params(const QString &, bool, bool, bool, int) override { return false; }

    // IoBox: no box; the status line shows its empty state.
    void reset_iobox() override {}
    void bitcheck_tick() override {}
    QString io_status_line() override;
    int arm_x() const override { return 0; }
    int arm_y() const override { return 0; }
    bool arm_lefty() const override { return false; }

    // FootSwitch.
    void midi_message(const QByteArray &) override {}
    void joystick() override {}
    void reset_on_connect() override {}

    // AccessLevel: level 0.
    int supervisor() const override { return 0; }
    void check_password() override {}

    // Sequencer: never running.
    void build_sequencer_controls() override {}
    void manage_sequencer() override {}
    void seq_stop_request() override {}
    bool seq_started() const override { return false; }
    void add_seq_screw_result(const result_record &, const QString &) override {}
    void sequence_context(AutoSaveContext &) override {}
    void press_retry() override {}
    void press_skip() override {}
    void press_exit() override {}
    void press_remove_part_ok() override {}
    // No answer yet (255), as in a sequencer that has not run; an answer
    // given is dropped, since no step runs to read it.
    int seq_ok_result() const override { return 255; }
    void set_seq_ok_result(int) override {}
    QString sequencer_filename() const override { return {}; }
    bool load_sequence(const QString &) override { return false; }

    // SequenceEditor, Scanner: no scanner component, so nothing failed.
    void showlefty() override {}
    bool open_scanner(const QString &) override { return true; }
    void scan_line(const QString &) override {}
    QString barcode(int) const override { return QString(); }
    QString scan_code() const override { return QString(); }

    // SequencerScans: nothing shown, nothing idle, so a scan in sequencer
    // mode does nothing.
    void tell_in(ScanNotice *) override {}
    SequencerView scan_view() const override { return {}; }
    void bt_seq_ngClick() override {}
    void bt_seq_okClick() override {}
    void confirm_remove_part() override {}
    void enter_id(const QString &) override {}
    void enter_count(const QString &) override {}
    void take_scan(const QString &) override {}
    bool load_sequence_by_name(const QString &) override { return false; }
    bool play_enabled() const override { return false; }
    void btnSeqPlayClick() override {}

    // CursorAndValues, Exports.
    void Chart1ClickSeries(int, int) override {}
    void view_changed() override {}
    void unit_changed() override {}
    void show_value_items() override {}
    void reference_wiped() override {}
    void init_export_dialogs() override {}
    void btnexportClick() override {}
    void btnqdasClick() override {}
};

// The one shared instance (it keeps no state).
Unwired &unwired();
