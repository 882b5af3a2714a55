/*
 * Turns each status answer of the cyclic poll into the texts, colour, sound and error request that
 * the main window shows, and keeps in status_state what must outlast one answer. parse_results_cmd
 * reads fixed 1-based positions, updates the state and fills a status_outcome, and
 * read_second_channel handles the second-channel fields at positions 338..358. Number texts go
 * through status_texts, which hands back the kept text for unchanged bytes, so use_format has to
 * run before any lookup. last_screw_result is set last, so the running-to-final edge is seen once.
 */
#include "link/status_answer.h"

#include "common/number_format.h"
#include "common/str_convert.h"
#include "common/win1252.h"
#include "link/result_number_text.h"
#include "link/status_codes.h"

#include <numeric>

using namespace result_text;

// Precision 10, with the decimals that read_second_channel chose from the channel's range.
QString ext_torque_text(const status_state &state, double value)
{
    return formatFixed(state.ext_unit_factor * value, 10, state.ext_digits);
}

QString status_program_text(int program_no)
{
    // Program 0 shows "1", 255 shows "256" and 256 shows "U1".
    if (program_no < 256)
        return QString::number(program_no + 1);
    return u'U' + QString::number(program_no - 256 + 1);
}

bool shows_the_same(const status_outcome &a, const status_outcome &b)
{
    // Only what the window shows is compared; play, error and error_window are not.
    return a.accepted == b.accepted && a.rlabel == b.rlabel && a.status_colour == b.status_colour &&
           a.status_panel2 == b.status_panel2 && a.xLabel10 == b.xLabel10 && a.xlb_voltage == b.xlb_voltage &&
           a.xlb_temperature == b.xlb_temperature && a.xlb_magnet == b.xlb_magnet &&
           a.xlb_proximity == b.xlb_proximity && a.xlb_error_rate == b.xlb_error_rate;
}

namespace {

// Hex text of at least `width` digits; a negative 64-bit value shows its
// two's-complement pattern.
QString hex_text(int64_t value, int width)
{
    // Width is a minimum: -1 at width 8 gives sixteen F digits.
    return QString::number(quint64(value), 16).toUpper().rightJustified(width, u'0');
}

void read_second_channel(const QByteArray &s, status_state &st, const status_context &ctx,
                         const result_formats &fmt, status_outcome &out)
{
    const int from328 = int(s.size()) - 327;
    // from328 counts the bytes from position 328 on. A frame under 348 bytes has no second
    // channel, so its labels and state are reset and its kept texts forgotten; the next channel
    // that appears is then formatted anew.
    if (from328 < 21) {
        out.rlabel[32].clear();
        out.rlabel[33].clear();
        st.ext_torque = 0;
        st.ext_torque_max = 0;
        st.ext_unit_string = QStringLiteral("-");
        st.ext_unit_factor = 1;
        st.texts.forget(32);
        st.texts.forget(33);
        return;
    }
    // The channel's kind, values and range. The same bytes as last time
    // leave the channel's state as it is and show what they showed.
    const QByteArrayView channel = field_view(s, 338, 21);
    const QString *value_text = st.texts.find(32, channel);
    const QString *max_text = st.texts.find(33, channel);
    // A hit needs both slots kept from these same 21 bytes; if either is missing, both texts are
    // made again.
    if (value_text && max_text) {
        out.rlabel[32] = *value_text;
        out.rlabel[33] = *max_text;
        return;
    }
    // The 0-based unit choice of the settings file as the tables' 1-based
    // index; a value far outside them names no unit and cannot overflow.
    const auto unit_index = [](int selected) { return selected >= 0 && selected < 100 ? selected + 1 : 0; };
    // s[337] is position 338: 'I' means a current in A, 'T' a torque unit, and anything else a
    // force unit. A missing unit table leaves unit as constructed.
    st.ext_tf = QChar(uchar(s[337]));
    unit_entry unit;
    if (st.ext_tf == u'I') {
        unit = {QStringLiteral("A"), 1};
    } else if (st.ext_tf == u'T') {
        if (fmt.torque_unit)
            unit = fmt.torque_unit(unit_index(ctx.extern_unit_t_selected));
    } else if (fmt.force_unit) {
        unit = fmt.force_unit(unit_index(ctx.extern_unit_f_selected));
    }
    st.ext_unit_string = unit.name;
    st.ext_unit_factor = unit.factor;
    st.ext_max = st.ext_unit_factor * str2float(QStringLiteral("99999") + fromWin1252(field(s, 345, 4)));
    st.ext_digits = 5;
    // A larger range gets fewer decimals: ext_max 150 passes 9 and 99, which leaves 3.
    if (st.ext_max > 9)
        st.ext_digits = 4;
    if (st.ext_max > 99)
        st.ext_digits = 3;
    if (st.ext_max > 999)
        st.ext_digits = 2;
    if (st.ext_max > 9999)
        st.ext_digits = 1;
    if (st.ext_max > 99999)
        st.ext_digits = 0;
    // A value that is not a number leaves it and the maximum as they were.
    double v;
    // The maximum is read only after the value itself reads as a number.
    if (strict_decimal(field(s, 339, 10), v)) {
        st.ext_torque = v;
        if (strict_decimal(field(s, 349, 10), v))
            st.ext_torque_max = v;
    }
    const auto ext = [&](double x) { return fmt.ext_torque ? fmt.ext_torque(x) : ext_torque_text(st, x); };
    out.rlabel[32] = ext(st.ext_torque) + u' ' + st.ext_unit_string;
    out.rlabel[33] = ext(st.ext_torque_max) + u' ' + st.ext_unit_string;
    st.texts.keep(32, channel, out.rlabel[32]);
    st.texts.keep(33, channel, out.rlabel[33]);
}

} // namespace

status_outcome parse_results_cmd(const QByteArray &s, status_state &st, const status_context &ctx,
                                 const result_formats &fmt)
{
    status_outcome out;
    // A refused frame still advances last_screw_result, so an edge is not carried across it.
    if (s.size() < 83 || s[2] != 'R') {
        st.last_screw_result = st.screw_result;
        return out;
    }
    out.accepted = true;
    // This must run before any lookup, because texts kept under another format or unit choice are
    // dropped here.
    st.texts.use_format({fmt.torque_format, fmt.unit_string, fmt.angle_unit_string, fmt.speed_unit_string,
                         ctx.extern_unit_t_selected, ctx.extern_unit_f_selected});

    const int error_code = hex(s, 4, 4);
    const int program_no = hex(s, 8, 4);
    const int status = hex(s, 12, 4);
    const int step = hex(s, 16, 4);
    const int32_t ad_value = hex(s, 69, 8);
    st.digital_in = hex(s, 79, 4);
    st.digital_out = hex(s, 83, 4);
    st.controller_error = error_code;
    st.global_program_no = program_no;
    st.screw_result = status;
    st.screw_result_step = step;

    // A/D average over the last 100 answers.
    st.ad_average_array[size_t(st.ad_average_pointer)] = ad_value;
    st.ad_average_pointer = (st.ad_average_pointer + 1) % 100;
    st.ad_average_sum =
        std::accumulate(st.ad_average_array.begin(), st.ad_average_array.end(), int64_t(0)) / 100;

    read_second_channel(s, st, ctx, fmt, out);

    // A field's text is made only when its bytes are not those of the text
    // kept for it.
    const auto kept = [&](size_t slot, int pos, int len, auto make) {
        return st.texts.text(slot, field_view(s, pos, len), make);
    };
    const auto number = [&](size_t slot, int pos, int len, auto write) {
        return kept(slot, pos, len, [&] { return write(decimal(s, pos, len)); });
    };
    // An explicit torque format wins, then the torque callback, then six digits with three
    // decimals.
    const auto torque = [&](double v) {
        const QString t = fmt.torque_format ? fmt.torque_format->text(v)
                          : fmt.torque      ? fmt.torque(v)
                                            : formatFixed(v, 6, 3);
        return t + u' ' + fmt.unit_string;
    };
    const auto angle = [&](double v) { return formatFixed(v, 8, 1) + u' ' + fmt.angle_unit_string; };
    const auto time = [&](double v) { return formatFixed(v, 8, 1) + QStringLiteral(" s"); };
    const auto speed = [&](double v) { return formatFixed(v, 10, 1) + u' ' + fmt.speed_unit_string; };

    const int from328 = int(s.size()) - 327;
    // The eight angle fields of 11 bytes start at 359 and are read only when from328 reaches 41;
    // otherwise their labels are empty.
    for (int j = 0; j < 8; ++j)
        out.rlabel[size_t(34 + j)] =
            from328 >= 41 ? number(size_t(34 + j), 359 + 11 * j, 11, angle) : QString();

    st.motor_status = hex(s, 328, 2);
    out.status_panel2 = kept(status_texts::motor_status, 328, 2,
                             [&] { return QStringLiteral("0x") + hex_text(st.motor_status, 2); });

    QString program = status_program_text(program_no);
    // Only programs 0..100 have names, and a blank name leaves the bare program text.
    if (ctx.program_name && program_no >= 0 && program_no <= 100) {
        const QString name = ctx.program_name(program_no).trimmed();
        if (!name.isEmpty())
            program += QStringLiteral(" (") + name + u')';
    }
    out.rlabel[0] = program;
    // The step field counts from 0 and the text from 1.
    out.rlabel[1] = status_codes::status_text(fmt, status, step + 1);
    out.status_colour = status_codes::status_colour(status);

    // The sound plays only on the answer where the status leaves running; later answers find
    // last_screw_result already final.
    if (st.last_screw_result == status_codes::running && status != status_codes::running) {
        if (status == status_codes::ok) {
            if (ctx.play_ok_sound > 0)
                out.play = status_outcome::sound::ok;
        } else if (ctx.play_not_ok_sound > 0) {
            out.play = status_outcome::sound::not_ok;
        }
    }

    out.rlabel[2] = number(2, 20, 10, torque);
    out.rlabel[3] = number(3, 30, 11, angle);
    out.rlabel[4] = number(4, 94, 10, speed);
    out.rlabel[5] = number(5, 41, 10, torque);
    out.rlabel[6] = number(6, 51, 11, angle);
    out.rlabel[7] = number(7, 62, 7, time);
    // Eight step blocks lie 28 bytes apart: step k=1 has its torque at 132, angle at 142 and time
    // at 153.
    for (int k = 0; k < 8; ++k) {
        out.rlabel[size_t(8 + 3 * k)] = number(size_t(8 + 3 * k), 104 + 28 * k, 10, torque);
        out.rlabel[size_t(9 + 3 * k)] = number(size_t(9 + 3 * k), 114 + 28 * k, 11, angle);
        out.rlabel[size_t(10 + 3 * k)] = number(size_t(10 + 3 * k), 125 + 28 * k, 7, time);
    }

    const int64_t ad_average = st.ad_average_sum;
    // The average's own eight bytes are the key, so its text is remade only when the average
    // changes.
    out.xLabel10 =
        st.texts.text(status_texts::ad_average,
                      QByteArrayView(reinterpret_cast<const char *>(&ad_average), sizeof ad_average),
                      [&] { return QStringLiteral("0x") + hex_text(ad_average, 8); });
    // Hex tenths of a volt: "F0" is 240, shown as 24.0 V.
    out.xlb_voltage = kept(status_texts::voltage, 77, 2,
                           [&] { return formatFixed(hex(s, 77, 2) / 10.0, 3, 1) + QStringLiteral(" V"); });
    // The int16_t cast makes patterns from 8000 on negative: "FFF0" is -16, shown as -1.0 °C.
    out.xlb_temperature = kept(status_texts::temperature, 87, 4, [&] {
        return formatFixed(int16_t(hex(s, 87, 4)) / 16.0, 5, 1) + QStringLiteral(" °C");
    });
    out.xlb_magnet = kept(status_texts::magnet, 90, 4, [&] {
        return formatFixed(int16_t(hex(s, 90, 4)) / 100.0, 3, 2) + QStringLiteral(" V");
    });
    // Proximity and error rate stay nullopt in frames too short for them.
    if (from328 >= 6)
        out.xlb_proximity =
            kept(status_texts::proximity, 330, 4, [&] { return QString::number(leading_hex(s, 330, 4)); });
    if (from328 >= 10)
        out.xlb_error_rate = kept(status_texts::error_rate, 334, 4,
                                  [&] { return formatFixed(leading_hex(s, 334, 4) / 100.0, 5, 2) + u'%'; });

    if (error_code != 0) {
        // Auto-clear wins over the window, and no second window opens while the operator is
        // answering one.
        if (ctx.auto_errorclear) {
            out.error = status_outcome::error_action::auto_clear;
        } else if (!ctx.error_being_answered) {
            out.error = status_outcome::error_action::window;
            error_window_request &w = out.error_window;
            w.text = status_codes::controller_error_text(fmt, error_code);
            w.font_color = 0xFFFFFF;
            // Codes from 256 on use 0xFF0000 and offer clearing only when supervisor exceeds 1;
            // lower codes use 0x0000FF and form type 0.
            if (error_code >= 256) {
                w.error_color = 0xFF0000;
                w.show_clear = ctx.supervisor > 1;
                w.form_type = 1;
            } else {
                w.error_color = 0x0000FF;
                w.show_clear = false;
                w.form_type = 0;
            }
        }
    }

    st.last_screw_result = st.screw_result;
    return out;
}
