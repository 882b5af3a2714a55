#pragma once
// The status answer "RR" of the cyclic poll: the live result panel, sensor
// diagnostics, digital I/O, the running -> final edge and controller errors.
// The parser is a plain function over the frame and the kept state; the main
// window copies the outcome into its controls.
#include "link/result_formats.h"
#include "link/status_texts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// State the status answers keep from one to the next.
struct status_state {
    int screw_result = 255;      // no status yet
    int last_screw_result = 255; // status of the previous answer
    int screw_result_step = 0;
    int global_program_no = 0;
    int controller_error = 0;
    int digital_in = 0;
    int digital_out = 0;
    int motor_status = 0;
    QChar ext_tf;
    QString ext_unit_string = QStringLiteral("A");
    double ext_unit_factor = 1;
    double ext_max = 0;
    int ext_digits = 0;
    double ext_torque = 0;
    double ext_torque_max = 0;
    std::array<int32_t, 100> ad_average_array{};
    int ad_average_pointer = 0;
    int64_t ad_average_sum = 0;
    // The number fields' texts of the last answers.
    status_texts texts;
    // (The offset calibration sums its own 500 A/D values from the same
    // answers.)
};

// Settings and access level that decide sounds, names and the error window.
struct status_context {
    bool auto_errorclear = false;
    int supervisor = 0;
    int play_ok_sound = 0;
    int play_not_ok_sound = 0;
    int extern_unit_t_selected = 0; // 0-based among the first six torque units
    int extern_unit_f_selected = 0; // 0-based among the six force units
    // The operator is answering a controller error: its window is open or
    // waits to be shown, or the clear asked for is not acknowledged yet. The
    // answers that still report the error open no second window.
    bool error_being_answered = false;
    // Name of program p (0..100) as the controller reported it.
    std::function<QString(int)> program_name;
};

// Second-channel value text: channel unit factor and decimals, precision 10.
QString ext_torque_text(const status_state &state, double value);

struct error_window_request {
    QString text;
    uint32_t error_color = 0; // 0xRRGGBB
    uint32_t font_color = 0;
    bool show_clear = false;
    int form_type = 0; // 0: OK also asks for a controller error clear
};

struct status_outcome {
    bool accepted = false;
    // rlabel0..rlabel41; every text is set when accepted (some may be empty).
    std::array<QString, 42> rlabel;
    uint32_t status_colour = 0; // rlabel1, 0xRRGGBB
    QString status_panel2;      // motor status "0x.."
    QString xLabel10, xlb_voltage, xlb_temperature, xlb_magnet;
    std::optional<QString> xlb_proximity, xlb_error_rate; // only when the frame has them
    enum class sound { none, ok, not_ok } play = sound::none;
    enum class error_action { none, auto_clear, window } error = error_action::none;
    error_window_request error_window;
};

// Whether two outcomes show the same texts and colour (the result panel, the
// status bar's motor status and the sensor diagnostics).
bool shows_the_same(const status_outcome &a, const status_outcome &b);

// Program label text: p + 1 below 256, "U" + (p - 256 + 1) from 256 on.
QString status_program_text(int program_no);

status_outcome parse_results_cmd(const QByteArray &frame, status_state &state, const status_context &ctx,
                                 const result_formats &fmt);
