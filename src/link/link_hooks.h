#pragma once
// Calls out of the link core. Each is optional: an unset hook does nothing,
// so the link runs before the parts that fill them exist.
#include <QByteArray>

#include <functional>

struct LinkHooks {
    // Frames owned by other parts of the program.
    std::function<void(const QByteArray &)> param_answer;       // "PG"
    std::function<void(const QByteArray &)> calib_param_answer; // "CG"
    std::function<void(const QByteArray &)> basic_param_answer; // "BG"
    std::function<void(const QByteArray &)> status_answer;      // kind "R"
    std::function<void(const QByteArray &)> result_frame;       // SO .. SI
    std::function<void(const QByteArray &)> live_sample;        // ACK .. BS
    // After every splitter call (status panel 0 shows the last live-sample error).
    std::function<void()> after_split;

    // The link's own answers changed what the window shows.
    std::function<void()> serial_changed;          // "SG"
    std::function<void()> counters_changed;        // "ZG"
    std::function<void()> version_changed;         // version answer, status panel 4
    std::function<void()> programs_changed;        // "NG": refill the program lists
    std::function<void()> clock_changed;           // "TG"
    std::function<void()> clock_reference_changed; // "TR"
    std::function<void()> status_panel3_changed;

    // Protocol monitor: "> " + sent command or "< " + parsed answer.
    std::function<void(const QByteArray &)> monitor;

    // Transmitter. send returns false when there is no open channel to write
    // to (serial port closed); the write's own outcome is not examined.
    std::function<bool(const QByteArray &)> send;
    // Six unanswered sends: disconnect and tell the user.
    std::function<void()> give_up;
    // Side duties of the transmitter, in their order.
    std::function<void()> update_menu; // firmware-update menu item
    std::function<void()> drop_files;  // every 11th call
    std::function<void()> auto_curve_save;
    std::function<void()> data_drop_alarm;
};
