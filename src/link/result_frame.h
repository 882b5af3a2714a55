#pragma once
// The result frame (SO 'A' ... SI) the controller pushes after each rundown,
// and the two texts made from it: the result-table row and the line of the
// daily result log.
#include "link/result_formats.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>

constexpr int RESULT_COLUMNS = 44;
constexpr int VALIDCOL = 43;
using result_row = std::array<QString, RESULT_COLUMNS>;

struct result_record {
    QString serial; // the 12 characters at positions 3..14, as they stand
    int n = 1;      // program number field + 1
    int result = 0; // result code
    int step = 1;   // step field + 1
    // Steps 0..7, 8..15 unused (0), 16 the totals.
    std::array<double, 17> torque{}, angle{}, time{};
    double min_target = 0, max_target = 0;
    bool has_ext = false; // second-channel pair present
    QChar ext_kind;
    double ext_max = 0;
};

// True for a frame the result parser takes (second character 'A').
bool is_result_frame(const QByteArray &frame);
result_record parse_result_record(const QByteArray &frame);

// "P" + n while n <= 256, else "U" + (n - 256).
QString result_program_text(int n);

// The texts written next to the measured values.
struct result_header {
    QString partno, partname, batch, comment;
};

// Row r (from 1) of the result table. ext_max_text is the second-channel
// maximum as formatted when the frame arrived; ext_unit the channel's unit.
result_row make_result_row(const result_record &rec, int r, const QDateTime &when, const result_header &hdr,
                           const result_formats &fmt, const QString &ext_max_text, const QString &ext_unit,
                           bool validating);

// One line of the daily result log: 39 fields each closed by ';', ended by
// CR LF, Windows-1252.
QByteArray make_daily_log_line(const result_record &rec, const QDateTime &when, const result_header &hdr,
                               const result_formats &fmt);
