#pragma once
// State of the connect-time loader and the cyclic generator, and the calls
// they make into the windows. Every hook is optional: unset, it does
// nothing (or answers false), so the core runs without a window.
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

#include <functional>

struct LoaderState {
    bool get_params_request = false;       // a load is requested and running
    bool get_calib_params_request = false; // ... and it is a full load
    int get_params_status = 255;           // 0..90 loading, 255 done
    int program_ask_num = 0;
    int step_ask_num = 0;
    int get_program_names_count = 0;
    QList<QByteArray> get_params_sta; // basic or calibration requests of states 32/50
    int get_params_i = 1;             // 1-based position of the next one
    bool firmware_update_shown = false;
    // The progress window of a load.
    bool progress_visible = false;
    int progress_max = 0;
    int progress_position = 0;
};

struct TestStandInputs {
    bool active = false; // its tab is visible and "Test Stand" is ticked
    QString rundowns = QStringLiteral("10");
    QString pausetime = QStringLiteral("1");
    bool screw_unscrew = false; // "Screw / Unscrew"
    int program_index = 0;      // selected program of cb_programs
};

// Colour of the status label the status answers paint.
enum class RundownLabel { other, yellow, lime };

// The label state for the status colour (0xRRGGBB) a status answer gives:
// whoever paints rlabel1 also stores this in GeneratorState::rlabel1.
inline RundownLabel rundown_label(uint32_t rgb)
{
    return rgb == 0xFFFF00 ? RundownLabel::yellow : rgb == 0x00FF00 ? RundownLabel::lime : RundownLabel::other;
}

struct GeneratorState {
    bool timer2_enabled = false;
    int rr_delay = 0;
    bool first_connect = false;
    bool restore_running = false; // a parameter file is written: no status poll
    int teststand_status = 0;
    int teststand_rundowns = 0;
    qint64 teststand_delay = 0; // monotonic ms
    RundownLabel rlabel1 = RundownLabel::other;
};

// Settings the loader and generator read; they change only while
// disconnected.
struct PollerConfig {
    int connect_type = 0; // 0 USB serial, 1 LAN
    int connect_graph_port = 9000;
    int connect_results_port = 9001;
    bool sequencer_enabled = false;
    int auto_graph = 0;
    int auto_results = 0;
    bool transmit_digital_in = true;
};

struct ParamHooks {
    // The settings as they stand; read at every connect.
    std::function<PollerConfig()> config_source;
    // Link.
    std::function<bool()> serial_open; // controller's serial port open
    std::function<void(bool)> set_dtr;
    std::function<void()> flushcomm;
    std::function<void(const QByteArray &)> send_direct; // straight onto the command socket
    // Windows.
    std::function<bool(const QString &)> control_exists;
    std::function<void(const QString &, bool)> set_control_visible;
    std::function<void()> progress_changed; // show LoaderState's progress fields
    std::function<void()> process_events;
    std::function<void()> set_color;
    std::function<void()> btngraphtimeClick;
    std::function<void()> btnplayClick;
    std::function<void()> btnresultsplayClick;
    std::function<void()> check_password;
    std::function<void()> loadlanguage;
    std::function<void()> firmware_notice; // modal "Firmware update recommended ..."
    std::function<void()> show_unit_items;
    std::function<void()> hide_param_tabs;         // while a full load runs
    std::function<void()> show_tabs;               // after a load: pages by access level and sequencer
    std::function<void()> first_connect_sequencer; // sequencer page in front
    std::function<TestStandInputs()> teststand_inputs;
    std::function<void(int)> rundowns_changed;
    // The access level (0..3); the calibration page needs 2 or more.
    std::function<int()> supervisor;
    // The display unit changed: the cursor window redraws its labels.
    std::function<void()> unit_changed;
};
