#pragma once
// The road of one result frame: forwarding, the sequencer hand-off, the
// result-table row, the daily result log line and the converter start, in
// this order, each switched by its setting at the time the frame arrives.
#include "app/unwired.h"
#include "link/result_formats.h"
#include "link/result_frame.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

#include <functional>
#include <optional>

class result_table_model;

struct result_settings {
    bool zorvo = false;       // forwarding on
    bool results_on = false;  // result recording
    bool seq_started = false; // a sequence runs
    int footswitch_mode = 0;  // 5: new rows wait for the foot switch
    int auto_save_results = 0;
    int auto_save_2nd = 0;
    QString auto_save_results_path;
    QString auto_save_2nd_path;
    QString auto_save_2nd_template;
    // Names the daily result log once this connection's serial answer came,
    // also when it is blank; unset before it.
    std::optional<QString> sensor_serial;
    result_header header;
};

namespace daily_result_log {
class backlog;
}

struct result_sinks {
    LinkPorts *ports = &unwired();     // forwarding to the sibling program
    Sequencer *sequencer = &unwired(); // the step's record and its result text
    result_table_model *table = nullptr;
    // Lines waiting for the daily result log; the window keeps one for the
    // whole run. Without it a line that cannot be written waits nowhere.
    daily_result_log::backlog *log_backlog = nullptr;
    QString program_folder; // where the converter lives
    // Starts the converter; converter_launch::start when empty.
    std::function<bool(const QString &, const QStringList &)> start_converter;
};

struct result_outcome {
    bool accepted = false;
    bool forwarded = false;
    bool row_added = false;
    bool log_written = false;
    bool converter_started = false;
    result_record record;
    QString log_path;           // the log written, or the one the error is about
    QString log_error;          // non-empty: a log could not be written
    int log_caught_up = 0;      // earlier lines that had waited and went out now
    int log_waiting = 0;        // lines still waiting, this one included
    QString log_kept_error;     // the kept file of waiting lines could not follow
    QStringList log_written_to; // the logs lines went to, each once
    bool log_more = false;      // more waiting lines can go at once
    QStringList converter_args; // of the last converter started
};

// ext_max_text: the frame's second-channel maximum formatted by the caller
// with the channel's current factor and decimals; ext_unit its unit.
result_outcome dispatch_result(const QByteArray &frame, const result_settings &settings,
                               const result_formats &fmt, const QString &ext_unit, result_sinks &sinks,
                               const QDateTime &now = QDateTime::currentDateTime(),
                               const std::function<QString(double)> &ext_format = {});

// The daily result log's lines that wait, written without a new result (the
// window tries about once a second while any wait, at once while a large
// backlog goes out). The converter starts for each log that took lines, as
// after a result.
result_outcome retry_daily_log(const result_settings &settings, result_sinks &sinks);

// The serial answer came (a blank serial is a serial): the lines whose
// results came before it go to its logs now, ahead of any later result, made
// anew in fmt, the sensor's number format.
result_outcome name_daily_log_lines(const result_settings &settings, result_sinks &sinks,
                                    const QString &serial, const result_formats &fmt);
// The link ended before the serial answer: those lines take the serial
// characters of their own result frame, blank ones too.
result_outcome name_daily_log_lines_by_frame(const result_settings &settings, result_sinks &sinks);
