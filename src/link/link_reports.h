#pragma once
// What the link core reports, one interface per receiver. The splitter and
// the answer parser hand each frame to its receiver; the transmitter runs
// the side duties. The wiring (src/app/ui/form1_wiring.cpp) connects them.
#include "common/log_damage.h"

#include <QByteArray>
#include <QString>

// The link's own answers, its state and its give-up, as the main window
// shows them (src/link/ui/form1_link.cpp).
class LinkReports {
public:
    virtual ~LinkReports() = default;

    // Answers of the link itself changed what the window shows.
    virtual void serial_changed() = 0;          // "SG": xlb_serial, xlb_ctr_serial
    virtual void counters_changed() = 0;        // "ZG"
    virtual void version_changed() = 0;         // version answer: status panel 4
    virtual void programs_changed() = 0;        // "NG": refill the program lists
    virtual void clock_changed() = 0;           // "TG"
    virtual void clock_reference_changed() = 0; // "TR"
    virtual void status_panel3_changed() = 0;   // " " poll, ">" command, "E" time-out, "" closed
    // Protocol monitor: "> " + sent command or "< " + received answer.
    virtual void monitor(const QByteArray &line) = 0;
    // Whether the monitor shows lines now: a line is made only then, as
    // every command and answer would make one.
    virtual bool monitoring() const { return true; }
    // Six unanswered sends of one command: disconnect and tell the user.
    virtual void give_up() = 0;
    // The transmitter's first duty on every call: the firmware-update menu item.
    virtual void update_menu() = 0;
};

// Parameter answers "PG", "CG" and "BG" (whole frames, STX to ETX) for the
// parameter tables (ParamState).
class ParamAnswers {
public:
    virtual ~ParamAnswers() = default;
    // act_edit_program: the program being edited when the answer arrives.
    virtual void param_answer(const QByteArray &frame, int act_edit_program) = 0;
    virtual void calib_param_answer(const QByteArray &frame) = 0;
    virtual void basic_param_answer(const QByteArray &frame) = 0;
};

// Status answers and result frames for the result panel, the result table
// and the daily result log (src/link/ui/form1_status.cpp).
class StatusAndResults {
public:
    virtual ~StatusAndResults() = default;
    // A status answer (STX 'R' ... ETX).
    virtual void parse_results_cmd(const QByteArray &frame) = 0;
    // A result frame (SO ... SI).
    virtual void parse_result_dataset(const QByteArray &frame) = 0;
};

// The end of a log converter run that failed, of the first that went
// through after a failure was told, and of one that went through but left
// lines of the log out or cells of the workbook empty
// (src/link/converter_runs.cpp tells them, src/link/ui/form1_daily_log.cpp
// shows them).
class ConverterReports {
public:
    virtual ~ConverterReports() = default;
    // cause: the converter's own error line, or why it could not run.
    virtual void converter_failed(const QString &cause) = 0;
    virtual void converter_recovered() = 0;
    // log: the daily result log converted; damage: what the converter said of it.
    virtual void converter_short(const QString &log, const log_damage &damage) = 0;
};

// Live samples and the curves' duties of the transmitter
// (src/results/ui/form1_curves.cpp).
class LiveCurves {
public:
    virtual ~LiveCurves() = default;
    // One live-sample frame (ACK ... BS).
    virtual void graph_sample(const QByteArray &frame) = 0;
    // After every splitter call: status panel 0 shows the last live-sample error.
    virtual void show_live_sample_error() = 0;
    // Transmitter duties while connected, in this order after update_menu:
    // the drop files on every 11th call, then on every call the automatic
    // curve save and the data-drop alarm.
    virtual void exchange_drop_files() = 0;
    virtual void auto_curve_save() = 0;
    virtual void data_drop_alarm() = 0;
};
