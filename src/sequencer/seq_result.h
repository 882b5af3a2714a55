#pragma once
// The record of the workpiece in work and the result file written for it
// when it ends.
#include "link/result_frame.h"
#include "sequencer/seq_model.h"

#include <QDateTime>
#include <QString>

#include <array>

struct seq_result_step_type {
    int steptype = 0; // 0 tightening, 1 other / wait input / scan, 2 pick-up
    int programm = 0; // tightening: program of the result frame + 1
    int result = 0;   // tightening: controller result code; others: 1 OK, 0 not OK
    int result_step = 0;
    // [0] the totals, [1]..[8] controller steps 1 to 8.
    std::array<double, 9> torque{}, angle{}, time{};
    QDateTime datetime;
    QString stepname;
    QString screw_result; // result text of a tightening
    int retries = 0;
};

struct seq_result_type {
    std::array<QString, seq_type::max_scans + 1> id;      // 1..10
    std::array<QString, seq_type::max_scans + 1> id_name; // 1..10
    int result = 0; // 1 passed, 2 steps missing, 3 a step failed; 0 before
    QDateTime datetime;
    int steps = 0; // number of the step that stored a result last
    int req_steps = 0;
    std::array<seq_result_step_type, seq_type::max_steps + 1> step; // 1..200
    QString screwdriver_serial;
    QString screwdriver_type;
    QString progname;
    QString productno;
};

// A new workpiece: identifiers 1..scan_count copied from seq_id with their
// names, the sensor, the sequence's names and step count; per step only the
// result and the retries are cleared.
void clear_seq_results(seq_result_type &r, const seq_type &seq,
                       const std::array<QString, seq_type::max_scans + 1> &seq_id, int scan_count,
                       const QString &serial, const QString &sensor_type, const QDateTime &now);

// The step results; a step number outside 1..200 stores nothing. A later
// result of the same step replaces the earlier one. A tightening takes the
// result frame's program (+ 1), code, step (+ 1) and values.
void add_seq_screw_result(seq_result_type &r, int seq_step, const result_record &v, const QString &name,
                          const QString &result_string, int retries, const QDateTime &now);
void add_seq_other_result(seq_result_type &r, int seq_step, bool res, const QString &name,
                          const QDateTime &now);
void add_seq_pickup_result(seq_result_type &r, int seq_step, bool res, const QString &name,
                           const QDateTime &now);

// Settings that shape the result file's name.
struct seq_log_settings {
    QString log_path;
    bool log_filename = false;
    std::array<bool, 5> log_scan{false, true, true, true, true}; // 1..4
};

// The overall result: 2 when the last stored step is not the last step, else
// 3 when a stored step failed, else 1.
int judge_seq_result(const seq_result_type &r);

// Full name of the result file for a record judged at `now`. Identifiers and
// the serial number cannot leave the log folder.
QString seq_result_file_name(const seq_log_settings &settings, const QString &sequence_file,
                             const seq_result_type &r, const QDateTime &now);

// Judges the record and writes its file (an existing file of the same name is
// updated). False with *error set when it cannot be written; the record is
// judged either way.
bool create_seq_result_file(seq_result_type &r, const seq_log_settings &settings,
                            const QString &sequence_file, const QString &user, const QDateTime &now,
                            QString *file_name = nullptr, QString *error = nullptr);
