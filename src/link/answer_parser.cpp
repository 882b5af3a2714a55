/*
 * Decodes the controller's answer frames into the shared LinkState. parse_stx_dataset dispatches
 * on the characters after STX. Acknowledgements clear the request flags whose commands have gone
 * out. Serial, counter, version, program-count and the two clock frames fill state fields and
 * display texts, then tell s.reports what changed. Parameter and result frames are handed on to
 * s.param_answers and s.results. Field positions count from 1 at the STX byte. The clock parser
 * also keeps a smoothed difference between the PC and controller clocks, plus a drift per minute
 * measured against a reference time.
 */
#include "link/answer_parser.h"
#include "common/saturate.h"

#include "common/str_convert.h"
#include "common/win1252.h"
#include "link/frames.h"
#include "link/link_reports.h"
#include "link/param_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Characters p..q of the frame, counting from 1 at its start byte.
QByteArray at(const QByteArray &frame, int p, int q)
{
    // at(frame, 4, 15) is the 12 bytes at indices 3 to 14. QByteArray::mid returns fewer bytes, or
    // none, past the end, so a short frame gives short or empty fields rather than an error.
    return frame.mid(p - 1, q - p + 1);
}

QString text_at(const QByteArray &frame, int p, int q)
{
    return fromWin1252(at(frame, p, q));
}

int hex_at(const QByteArray &frame, int p, int q)
{
    // The 0x prefix marks the field as hexadecimal for str2int.
    return str2int(QStringLiteral("0x") + fromWin1252(at(frame, p, q)));
}

// Wall-clock fields compared as they read, as the controller keeps local time.
QDateTime as_naive(const QDateTime &t)
{
    // The digits are kept but marked UTC, like controller_time's results, so comparing the two
    // involves no time-zone or daylight shift.
    return QDateTime(t.date(), t.time(), Qt::UTC);
}

void parse_ack(LinkState &s)
{
    // An acknowledgement ends only the requests whose command was sent or processed; a request
    // still waiting to be sent stays set. The io request is taken as done at the next
    // acknowledgement, and its wanted inputs become the current digital_in.
    if (s.counter_clear_sent) {
        s.counter_clear_sent = false;
        s.counter_clear_request = false;
    }
    if (s.param_save_request && s.param_save_request_processed) {
        s.param_save_request = false;
        s.param_save_request_processed = false;
    }
    if (s.calib_param_save_request && s.calib_param_save_request_processed) {
        s.calib_param_save_request = false;
        s.calib_param_save_request_processed = false;
    }
    if (s.error_clear_sent) {
        s.error_clear_sent = false;
        s.error_clear_request = false;
    }
    if (s.set_io_request) {
        s.set_io_request = false;
        s.digital_in = s.digital_in_changed;
    }
}

void parse_serial(LinkState &s, const QByteArray &frame)
{
    // A frame under 20 bytes fills xlb_serial from positions 4 to 15 and empties xlb_ctr_serial. A
    // longer frame puts positions 4 to 15 into xlb_ctr_serial and 16 to 27 into xlb_serial.
    if (frame.size() < 20) {
        s.xlb_serial = text_at(frame, 4, 15);
        s.xlb_ctr_serial.clear();
    } else {
        s.xlb_serial = text_at(frame, 16, 27);
        s.xlb_ctr_serial = text_at(frame, 4, 15);
    }
    s.serial_answered = true;
    s.reports->serial_changed();
}

void parse_counters(LinkState &s, const QByteArray &frame)
{
    // Five 8-digit hex fields follow one another from position 4: total, ok, bad, unscrew and
    // system error.
    s.counter_total = hex_at(frame, 4, 11);
    s.counter_ok = hex_at(frame, 12, 19);
    s.counter_bad = hex_at(frame, 20, 27);
    s.counter_unscrew = hex_at(frame, 28, 35);
    s.counter_system_error = hex_at(frame, 36, 43);
    s.reports->counters_changed();
}

void parse_version(LinkState &s, const QByteArray &frame)
{
    QByteArray parsed;
    // A frame of 25 bytes or more carries two 16-character texts, 4 to 19 as controller_firmware
    // and 20 to 35 as firmware_version, and marks the controller as connected. A shorter frame has
    // firmware_version alone at 4 to 19. Either way, the version numbers below are parsed from
    // positions 4 to 19.
    if (frame.size() >= 25) {
        parsed = at(frame, 4, 19);
        s.controller_firmware = fromWin1252(parsed);
        s.firmware_version = text_at(frame, 20, 35);
        s.controller_connect = true;
    } else {
        parsed = at(frame, 4, 19);
        s.firmware_version = fromWin1252(parsed);
        s.controller_firmware = QStringLiteral("-");
        s.controller_connect = false;
    }
    const FirmwareVersion v = parse_firmware_version(parsed);
    s.firmware_main = v.main;
    s.firmware_sub = v.sub;
    s.firmware_sub_sub = v.sub_sub;
    s.firmware_decimal = v.decimal();
    s.status_panel4 = QStringLiteral("Firmware: ") + s.firmware_version.trimmed() + QStringLiteral(" / ") +
                      s.controller_firmware.trimmed();
    s.reports->version_changed();
}

void parse_program_count(LinkState &s, const QByteArray &frame)
{
    // Counts beyond the parameter tables (101 program names, 16 steps) are
    // cut here, so no user of the counts indexes past a table.
    s.num_of_programs = std::min(hex_at(frame, 4, 7), MAX_PROGRAM_NAMES);
    s.num_of_steps = std::min(hex_at(frame, 8, 11), STEP_COUNT);
    // Both program indices go back to 0, so neither can point past the new counts, which may be
    // smaller.
    s.act_edit_program = 0;
    s.act_run_program = 0;
    s.reports->programs_changed();
}

// Milliseconds from a to b, counting an invalid time as the zero time.
qint64 ms_between(const QDateTime &a, const QDateTime &b)
{
    const QDateTime from = a.isValid() ? a : zero_time();
    const QDateTime to = b.isValid() ? b : zero_time();
    return from.msecsTo(to);
}

void parse_clock(LinkState &s, const QByteArray &frame)
{
    const QDateTime pc = as_naive(s.pc_time());
    // The controller's clock is asked for many times a second and moves
    // once a second: its time and texts are made when its digits moved.
    const QByteArray digits = at(frame, 4, 15);
    if (!s.clock_read || digits != s.clock_digits) {
        s.clock_read = true;
        s.clock_digits = digits;
        // An invalid controller time shows "-" in both labels. Otherwise the labels are built from
        // the raw digits, two per field, with "20" put before the year.
        s.clock_controller_time = controller_time(digits);
        if (s.clock_controller_time.isValid()) {
            s.lb_date = QStringLiteral("20") + text_at(frame, 4, 5) + "-" + text_at(frame, 6, 7) + "-" +
                        text_at(frame, 8, 9);
            s.lb_time = text_at(frame, 10, 11) + ":" + text_at(frame, 12, 13) + ":" + text_at(frame, 14, 15);
        } else {
            s.lb_date = s.lb_time = QStringLiteral("-");
        }
    }
    const QDateTime &ctrl = s.clock_controller_time;
    // Positive when the controller clock is ahead of the PC. An invalid controller time counts as
    // the zero time, which gives a very large negative difference.
    const qint64 difference = ms_between(pc, ctrl);
    // 1/32768-second ticks; difference stays below 2^43 ms, so the product
    // stays well inside 64 bits. Division truncates toward zero.
    const qint64 ticks = difference * 32768 / 1000;
    // Smoothing with weight 1/30 for each new reading, truncated toward zero. For example,
    // starting from 0, a steady 3000 ticks gives (0 * 29 + 3000) / 30 = 100 after the first frame.
    s.time_diffticks = (s.time_diffticks * 29 + ticks) / 30;
    // Whole seconds between the two, whichever comes first (a reference set
    // by a controller clock ahead of the PC is still a distance in time).
    const qint64 elapsed = std::abs(ms_between(s.time_reference, pc) / 1000);
    // Smoothed ticks shown as seconds with two decimals (16384 ticks read "0.50"), and the elapsed
    // time as minutes.
    s.lb_diffsec = QString::number(double(s.time_diffticks) / 32768.0, 'f', 2);
    s.lb_runtime = QString::number(double(elapsed) / 60.0, 'f', 2);
    s.lb_diffticks = QString::number(s.time_diffticks);
    // The drift needs at least one second since the reference; until then time_deviation and its
    // label keep their previous values. The drift is smoothed ticks per elapsed minute: 3277 ticks
    // over 120 s gives 1638.5, which rounds to 1638.
    if (elapsed > 0) {
        // Round half to even, as the controller software's rounding does.
        s.time_deviation =
            static_cast<qint64>(std::nearbyint(double(s.time_diffticks) / (double(elapsed) / 60.0)));
        s.lb_deviation = QString::number(s.time_deviation);
    }
    s.reports->clock_changed();
}

void parse_clock_reference(LinkState &s, const QByteArray &frame)
{
    // An invalid reference is stored invalid, which ms_between treats as the zero time; the labels
    // then show the zero time.
    s.time_reference = controller_time(at(frame, 4, 15));
    const QDateTime shown = s.time_reference.isValid() ? s.time_reference : zero_time();
    s.lb_set_date = shown.toString(QStringLiteral("yyyy-MM-dd"));
    s.lb_set_time = shown.toString(QStringLiteral("HH:mm:ss"));
    s.reports->clock_reference_changed();
}

} // namespace

QDateTime zero_time()
{
    // Marked UTC like the other times, so differences against it carry no zone shift.
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
}

QDateTime controller_time(const QByteArray &digits)
{
    // Each field is two characters at offset i; the offsets 0, 2, 4, 6, 8 and 10 hold year (after
    // 2000), month, day, hour, minute and second.
    auto field = [&](int i) { return str2int(fromWin1252(digits.mid(i, 2))); };
    const QDate date(2000 + field(0), field(2), field(4));
    const QTime time(field(6), field(8), field(10));
    // Fewer than 12 digits, or an impossible date or time, gives an invalid QDateTime, which
    // callers test with isValid.
    if (digits.size() < 12 || !date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::UTC);
}

int FirmwareVersion::decimal() const
{
    // Computed in 64 bits and saturated to the int range: main 2, sub 5, sub_sub 3 gives 20000 +
    // 500 + 3 = 20503.
    const qint64 wide = qint64(main) * 10000 + qint64(sub) * 100 + sub_sub;
    return saturate_int(int64_t(wide));
}

FirmwareVersion parse_firmware_version(const QByteArray &version)
{
    FirmwareVersion v;
    QString text = fromWin1252(version);
    // After a leading V or W is dropped, the text before the first dot is main and the text before
    // the next dot is sub. The first two characters of the rest, trimmed, are sub_sub. A part with
    // no dot before it keeps the value FirmwareVersion starts with.
    if (text.startsWith('V') || text.startsWith('W'))
        text.remove(0, 1);
    qsizetype dot = text.indexOf('.');
    if (dot >= 0) {
        v.main = str2int(text.left(dot));
        text = text.mid(dot + 1);
    }
    dot = text.indexOf('.');
    if (dot >= 0) {
        v.sub = str2int(text.left(dot));
        text = text.mid(dot + 1);
    }
    v.sub_sub = str2int(text.left(2).trimmed());
    return v;
}

void parse_stx_dataset(LinkState &s, const QByteArray &frame)
{
    // A frame that does not start with STX is ignored.
    if (frame.isEmpty() || frame[0] != frames::STX)
        return;
    // The second byte alone picks acknowledgements (A or a), versions (V or W) and results (R);
    // every other kind needs both bytes. The first match wins, and a kind that matches nothing
    // does nothing. "PG" answers go to the program in act_edit_program, which parse_program_count
    // resets.
    const char c2 = frame.size() > 1 ? frame[1] : 0;
    const QByteArray kind = frame.mid(1, 2);
    if (c2 == 'A' || c2 == 'a')
        parse_ack(s);
    else if (kind == "SG")
        parse_serial(s, frame);
    else if (kind == "PG")
        s.param_answers->param_answer(frame, s.act_edit_program);
    else if (kind == "CG")
        s.param_answers->calib_param_answer(frame);
    else if (kind == "BG")
        s.param_answers->basic_param_answer(frame);
    else if (kind == "ZG")
        parse_counters(s, frame);
    else if (c2 == 'V' || c2 == 'W')
        parse_version(s, frame);
    else if (c2 == 'R')
        s.results->parse_results_cmd(frame);
    else if (kind == "NG")
        parse_program_count(s, frame);
    else if (kind == "TG")
        parse_clock(s, frame);
    else if (kind == "TR")
        parse_clock_reference(s, frame);
}
