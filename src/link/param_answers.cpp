/*
 * Decodes parameter answer frames into the ParamState tables. parse_param_cmd reads program, step
 * and number from fixed hex fields and routes program-level answers (step 0xFFFF) and step-level
 * answers. Calibration and basic answers share parse_table_answer. Number 0xFFFF (0xFF in tables)
 * carries the list of implemented numbers, 0xFFFE a bulk of 28-character records, and any other
 * number a single value with minimum and maximum, or a text.
 */
#include "link/param_answers.h"

#include "common/str_convert.h"
#include "common/win1252.h"
#include "link/param_reports.h"

namespace {

// Hexadecimal field of `len` characters at position p (1 = the STX).
int32_t hex_field(const QByteArray &bytes, int p, int len)
{
    // Positions count from 1 as the frame does, hence p - 1; digits that are not hex read as 0, as
    // the header states.
    return str2int(QStringLiteral("0x") + QString::fromLatin1(bytes.mid(p - 1, len)));
}

// Blanks and control characters off both ends, as the controller pads.
QString trimmed_text(const QByteArray &bytes)
{
    qsizetype b = 0, e = bytes.size();
    // Bytes up to 0x20 are dropped only at both ends before the Windows-1252 conversion; blanks
    // inside stay.
    while (b < e && quint8(bytes[b]) <= ' ')
        ++b;
    while (e > b && quint8(bytes[e - 1]) <= ' ')
        --e;
    return fromWin1252(bytes.mid(b, e - b));
}

void set_value(Param_t &p, const QByteArray &bytes, int at)
{
    // Value, minimum and maximum are three consecutive 8-digit fields; original_value keeps the
    // received value beside the editable one.
    p.Value = p.original_value = hex_field(bytes, at, 8);
    p.min = hex_field(bytes, at + 8, 8);
    p.max = hex_field(bytes, at + 16, 8);
}

// Groups of four hex digits from `from` while more than four characters are
// left, so the checksum and ETX end the list.
template <typename Mark> void parse_list(const QByteArray &frame, int from, Mark mark)
{
    QByteArray rest = frame.mid(from - 1);
    // The loop needs more than four characters left, so 14 characters yield three numbers and
    // leave 2 unread.
    while (rest.size() > 4) {
        const int32_t m = hex_field(rest, 1, 4);
        if (m >= 0 && m < PARAM_COUNT)
            mark(m);
        rest.remove(0, 4);
    }
}

// Records of 28 characters from position 16, at most 2048 characters.
template <typename Store> void parse_bulk(const QByteArray &frame, Store store)
{
    // Offset 15 is position 16; anything past 2048 characters is ignored.
    QByteArray rest = frame.mid(15, 2048);
    while (rest.size() > 28) {
        const int32_t m = hex_field(rest, 1, 4);
        if (m >= 0 && m < PARAM_COUNT)
            store(m, rest.left(28));
        rest.remove(0, 28);
    }
}

void parse_program_level(ParamState &s, int act_edit_program, int p, int n, const QByteArray &frame)
{
    // Flags are cleared first, so numbers absent from the list end up not implemented.
    if (n == 0xFFFF) {
        for (Param_t &q : s.program_params)
            q.implemented = false;
        parse_list(frame, 16, [&](int m) { s.program_params[size_t(m)].implemented = true; });
    } else if (n == 0xFFFE) {
        parse_bulk(frame, [&](int m, const QByteArray &rec) {
            Param_t &q = s.program_params[size_t(m)];
            // In a record the number takes characters 1..4 and the value fields start at 5; text
            // numbers have 24 characters there instead.
            if (m < FIRST_TEXT_PARAM)
                set_value(q, rec, 5);
            else
                q.text = q.original_text = trimmed_text(rec.mid(4, 24));
        });
    } else if (n < FIRST_TEXT_PARAM) {
        // Stored whatever program the answer names: the controller answers
        // for the edited program only.
        set_value(s.program_params[size_t(n)], frame, 16);
    } else if (n < PARAM_COUNT) {
        const QString text = trimmed_text(frame.mid(15, 24));
        // Texts go into the table only for the edited program, while number 0xF0 also updates the
        // named program's entry in program_names.
        if (p == act_edit_program) {
            Param_t &q = s.program_params[size_t(n)];
            q.text = q.original_text = text;
        }
        if (n == 0xF0 && p >= 0 && p < MAX_PROGRAM_NAMES) {
            s.program_names[size_t(p)] = text;
            s.window->program_name_changed(p);
        }
    }
}

void parse_step_level(ParamState &s, int step, int n, const QByteArray &frame)
{
    // The list of implemented numbers applies to every step table alike.
    if (n == 0xFFFF) {
        for (ParamTable &t : s.step_params)
            for (Param_t &q : t)
                q.implemented = false;
        parse_list(frame, 16, [&](int m) {
            for (ParamTable &t : s.step_params)
                t[size_t(m)].implemented = true;
        });
        return;
    }
    // Other step answers need a step inside the tables; the rest are dropped.
    if (step < 0 || step >= STEP_COUNT)
        return;
    ParamTable &t = s.step_params[size_t(step)];
    if (n == 0xFFFE)
        parse_bulk(frame, [&](int m, const QByteArray &rec) { set_value(t[size_t(m)], rec, 5); });
    else if (n < PARAM_COUNT)
        set_value(t[size_t(n)], frame, 16);
}

void parse_table_answer(ParamTable &t, const QByteArray &frame)
{
    // Table answers carry the number at position 4 rather than 12, and 0xFF marks the list.
    const int32_t n = hex_field(frame, 4, 4);
    if (n == 0xFF) {
        for (Param_t &q : t)
            q.implemented = false;
        parse_list(frame, 8, [&](int m) { t[size_t(m)].implemented = true; });
    } else if (n >= 0 && n < FIRST_TEXT_PARAM) {
        set_value(t[size_t(n)], frame, 8);
    } else if (n >= 0 && n < PARAM_COUNT) {
        // Untrimmed: the characters up to the checksum.
        Param_t &q = t[size_t(n)];
        // Offset 7 is position 8; size - 10 drops seven leading and three trailing characters,
        // clamped at 0 for short frames.
        q.text = q.original_text = fromWin1252(frame.mid(7, std::max<qsizetype>(0, frame.size() - 10)));
    }
}

} // namespace

void parse_param_cmd(ParamState &s, int act_edit_program, const QByteArray &frame)
{
    // Program, step and number are the 4-digit fields at positions 4, 8 and 12.
    const int32_t p = hex_field(frame, 4, 4);
    const int32_t step = hex_field(frame, 8, 4);
    const int32_t n = hex_field(frame, 12, 4);
    if (n < 0)
        return;
    if (step == 0xFFFF)
        parse_program_level(s, act_edit_program, p, n, frame);
    else
        parse_step_level(s, step, n, frame);
}

void parse_calib_param_cmd(ParamState &s, const QByteArray &frame)
{
    parse_table_answer(s.calib_params, frame);
}

void parse_basic_param_cmd(ParamState &s, const QByteArray &frame)
{
    parse_table_answer(s.basic_params, frame);
}
