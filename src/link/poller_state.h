#pragma once
// State of the connect-time loader and the cyclic generator.
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

struct LoaderState {
    bool get_params_request = false;       // a load is requested and running
    bool get_calib_params_request = false; // ... and it is a full load
    int get_params_status = 255;           // load::State: 0..90 loading, 255 done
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

// Colour of the status label the status answers paint.
enum class RundownLabel { other, yellow, lime };

// The label state for the status colour (0xRRGGBB) a status answer gives:
// whoever paints rlabel1 also stores this in GeneratorState::rlabel1.
inline RundownLabel rundown_label(uint32_t rgb)
{
    return rgb == 0xFFFF00   ? RundownLabel::yellow
           : rgb == 0x00FF00 ? RundownLabel::lime
                             : RundownLabel::other;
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
