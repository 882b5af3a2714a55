/*
 * Reads the fixed-column result frame into a result_record and writes that record as a
 * result-table row and as one daily log line. Fields sit at fixed offsets: the serial, the
 * program, the result and the step, a total block, then eight step blocks of 28 characters.
 * Optional targets and a second-channel maximum follow, each present only when the frame is long
 * enough. Torques go through the caller's formatter when one is given; angles and times always get
 * one decimal.
 */
#include "link/result_frame.h"

#include "common/number_format.h"
#include "common/win1252.h"
#include "link/result_number_text.h"

#include <algorithm>

using namespace result_text;

bool is_result_frame(const QByteArray &frame)
{
    return frame.size() >= 2 && frame[1] == 'A';
}

result_record parse_result_record(const QByteArray &s)
{
    result_record r;
    // A frame cut short inside the serial number must not lend its end byte
    // to the text.
    const int text_end = s.endsWith('\x0F') ? int(s.size()) - 1 : int(s.size());
    // At most 12 serial characters. For a 10-byte frame without the end byte, text_end - 2 gives
    // 8; the clamp keeps frames of two bytes or less at length 0.
    r.serial = fromWin1252(field(s, 3, std::clamp(text_end - 2, 0, 12)));
    // Program and step come 0-based and are stored 1-based; the result code is kept as sent.
    r.n = hex(s, 15, 4) + 1;
    r.result = hex(s, 19, 4);
    r.step = hex(s, 23, 4) + 1;
    // Index 16 holds the totals, 0..7 the eight step blocks.
    r.torque[16] = decimal(s, 27, 10);
    r.angle[16] = decimal(s, 37, 11);
    r.time[16] = decimal(s, 48, 7);
    for (int k = 0; k < 8; ++k) {
        // Each step block is torque 10, angle 11 and time 7 characters, so step k = 1 starts at
        // 83.
        r.torque[size_t(k)] = decimal(s, 55 + 28 * k, 10);
        r.angle[size_t(k)] = decimal(s, 65 + 28 * k, 11);
        r.time[size_t(k)] = decimal(s, 76 + 28 * k, 7);
    }
    // Targets when more than 20 characters (SI included) follow the steps.
    int next = 279;
    // A 299-byte frame has 21 characters past 278, so its targets are read; a shorter one keeps
    // the record's default targets.
    if (s.size() - 278 > 20) {
        r.min_target = decimal(s, 279, 10);
        r.max_target = decimal(s, 289, 10);
        next = 299;
    }
    // Second-channel pair when more than 10 characters remain from there on.
    if (s.size() - next + 1 > 10) {
        r.has_ext = true;
        r.ext_kind = QChar(uchar(s[next - 1]));
        r.ext_max = decimal(s, next + 1, 10);
    }
    return r;
}

QString result_program_text(int n)
{
    // Up to 256 the number is shown as P1..P256; higher ones restart at U1, so 257 gives U1.
    return n <= 256 ? u'P' + QString::number(n) : u'U' + QString::number(n - 256);
}

namespace {

QString torque_text(const result_formats &fmt, double v)
{
    // The fallback writes six significant digits and three decimals.
    return fmt.torque ? fmt.torque(v) : formatFixed(v, 6, 3);
}

QString one_decimal(double v)
{
    return formatFixed(v, 8, 1);
}

} // namespace

result_row make_result_row(const result_record &rec, int r, const QDateTime &when, const result_header &hdr,
                           const result_formats &fmt, const QString &ext_max_text, const QString &ext_unit,
                           bool validating)
{
    result_row row;
    // Columns 11 to 34 hold the eight step blocks, three each, and the header texts follow from
    // 35.
    row[0] = QString::number(r);
    row[1] = when.toString(QStringLiteral("yyyy-MM-dd"));
    row[2] = when.toString(QStringLiteral("HH:mm:ss"));
    row[3] = rec.serial;
    row[4] = result_program_text(rec.n);
    row[5] = QString::number(rec.result);
    row[6] = QString::number(rec.step);
    row[7] = fmt.unit_string;
    row[8] = torque_text(fmt, rec.torque[16]);
    row[9] = one_decimal(rec.angle[16]);
    row[10] = one_decimal(rec.time[16]);
    for (int k = 0; k < 8; ++k) {
        row[size_t(11 + 3 * k)] = torque_text(fmt, rec.torque[size_t(k)]);
        row[size_t(12 + 3 * k)] = one_decimal(rec.angle[size_t(k)]);
        row[size_t(13 + 3 * k)] = one_decimal(rec.time[size_t(k)]);
    }
    row[35] = hdr.partno;
    row[36] = hdr.partname;
    row[37] = hdr.batch;
    row[38] = hdr.comment;
    row[39] = torque_text(fmt, rec.min_target);
    row[40] = torque_text(fmt, rec.max_target);
    // Both second-channel columns stay empty when the frame carried none.
    row[41] = rec.has_ext ? ext_max_text : QString();
    row[42] = rec.has_ext ? ext_unit : QString();
    // With the foot switch validating, a new row starts as 0 in the valid column; otherwise it
    // starts as 1.
    row[VALIDCOL] = validating ? QStringLiteral("0") : QStringLiteral("1");
    return row;
}

QByteArray make_daily_log_line(const result_record &rec, const QDateTime &when, const result_header &hdr,
                               const result_formats &fmt)
{
    QString line;
    // Reserved up front, since a full line of fixed-width fields runs to several hundred
    // characters.
    line.reserve(600);
    // ';' closes a field and CR LF a line: inside a text (a serial number
    // from the controller, a part number typed or scanned) each becomes a
    // blank, so a result is always one line of 39 fields.
    const auto add = [&line](const QString &f) {
        for (const QChar c : f)
            line += (c == u';' || c == u'\r' || c == u'\n') ? u' ' : c;
        line += u';';
    };
    // Hours, minutes and seconds always joined by ':' here, whatever the locale.
    add(when.toString(QStringLiteral("yyyy-MM-dd  HH:mm:ss")));
    add(rec.serial);
    // The header texts are cut and padded to 40 characters. add swaps characters one for one, so
    // these fields keep that width.
    add(pad_right(hdr.partno.left(40), 40));
    add(pad_right(hdr.partname.left(40), 40));
    add(pad_right(hdr.batch.left(40), 40));
    add(pad_right(hdr.comment.left(40), 40));
    add(pad_left(result_program_text(rec.n), 5));
    add(pad_left(QString::number(rec.result), 5));
    add(pad_left(QString::number(rec.step), 5));
    add(pad_left(fmt.unit_string, 10));
    add(pad_left(torque_text(fmt, rec.torque[16]), 15));
    add(pad_left(one_decimal(rec.angle[16]), 15));
    add(pad_left(one_decimal(rec.time[16]), 15));
    for (int k = 0; k < 8; ++k) {
        add(pad_left(torque_text(fmt, rec.torque[size_t(k)]), 15));
        add(pad_left(one_decimal(rec.angle[size_t(k)]), 15));
        add(pad_left(one_decimal(rec.time[size_t(k)]), 15));
    }
    // The targets are written unpadded, unlike the columns before them.
    add(torque_text(fmt, rec.min_target));
    add(torque_text(fmt, rec.max_target));
    // Encoded as Windows-1252 and closed by CR LF, the only line break left in the line.
    return toWin1252(line) + "\r\n";
}
