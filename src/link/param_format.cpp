/*
 * Converts parameter values between the controller's raw counts and the texts and unit labels the
 * pages show, chosen by a numeric format code. A ParamFormatContext supplies the units, the Off
 * and Stop texts, and a step's parameters 0 and 3. param_text_to_raw and param_raw_to_text apply
 * matching scalings per code, and the torque codes scale so that the sensor nominal equals 32000
 * counts. Failed conversions return nullopt, and limit_param_value clamps a raw value into a
 * parameter's range.
 */
#include "link/param_format.h"
#include "common/saturate.h"

#include "common/number_format.h"
#include "common/str_convert.h"

#include <cmath>
#include <limits>

namespace {

std::optional<int32_t> round_value(long double x)
{
    bool ok = false;
    // roundHalfEven reports failure through ok. A successful result is saturated into the int32
    // range.
    const int64_t r = roundHalfEven(x, &ok);
    if (!ok)
        return std::nullopt;
    return saturate_int(r);
}

std::optional<int32_t> torque_counts(const QString &text, const ParamFormatContext &ctx)
{
    // Without units both values are 0, so the conversion fails rather than dividing by zero.
    const long double f = ctx.units ? ctx.units->unit_factor : 0;
    const long double n = ctx.units ? ctx.units->nominal() : 0;
    if (f == 0 || n == 0)
        return std::nullopt;
    // counts = value / factor * 32000 / nominal. Example: "5" with factor 1 and nominal 10 gives
    // 16000.
    return round_value((long double)str2float(text) / f * 32000 / n);
}

bool is_off(const QString &text, const ParamFormatContext &ctx)
{
    // Case-insensitive, so "off" and "OFF" both match the context's Off text.
    return text.compare(ctx.off_text, Qt::CaseInsensitive) == 0;
}

QString torque_text(int64_t counts, const ParamFormatContext &ctx)
{
    return ctx.units ? ctx.units->get_torque_string(saturate_int(counts)) : QString();
}

bool is_stop(ParamKind kind, const Param_t &p, const ParamFormatContext &ctx)
{
    // Only a step parameter at its minimum in a step of type 3 or 8 reads as Stop.
    return kind == ParamKind::step && p.Value == p.min && (ctx.step_type == 3 || ctx.step_type == 8);
}

} // namespace

ParamFormatContext param_format_context(const ParamState &s, ParamKind kind, int step,
                                        const QString &off_text, const QString &stop_text)
{
    ParamFormatContext ctx;
    ctx.units = &s.units;
    ctx.off_text = off_text;
    ctx.stop_text = stop_text;
    // Only a step kind with a valid step index fills the step fields. Every other context keeps 0
    // for both.
    if (kind == ParamKind::step && step >= 0 && step < STEP_COUNT) {
        ctx.step_type = s.step_params[size_t(step)][0].Value;
        ctx.step_param3 = s.step_params[size_t(step)][3].Value;
    }
    return ctx;
}

std::optional<int32_t> param_text_to_raw(ParamKind kind, int code, const QString &text,
                                         const ParamFormatContext &ctx)
{
    const long double x = str2float(text);
    switch (code) {
    case 1:
        return torque_counts(text, ctx);
    case 2:
    case 7:
    case 9:
        // Tenths: "2.5" gives 25.
        return round_value(x * 10);
    case 3:
        // Offset by 128: "-3" gives 125, and param_raw_to_text subtracts the 128 again.
        return saturate_int(int64_t(str2int(text)) + 128);
    case 5:
        // Percent of 32768: "50" gives 16384.
        return round_value(x * 32768 / 100);
    case 6:
        return round_value(x * 100);
    case 8:
        return is_off(text, ctx) ? std::optional<int32_t>(0) : torque_counts(text, ctx);
    case 10:
        // Shown one-based, stored zero-based: "1" gives 0.
        return saturate_int(int64_t(str2int(text)) - 1);
    case 11: {
        const std::optional<int32_t> counts = torque_counts(text, ctx);
        // Except in steps of type 6, a step value is stored relative to step parameter 3. Example:
        // 16000 counts with parameter 3 at 1000 store 15000.
        if (!counts || kind != ParamKind::step || ctx.step_type == 6)
            return counts;
        return saturate_int(int64_t(*counts) - ctx.step_param3);
    }
    case 13:
        return is_off(text, ctx) ? std::optional<int32_t>(0) : round_value(x * 10);
    default: // 0, 4, 12, 14: whole numbers
        return str2int(text);
    }
}

std::optional<QString> param_raw_to_text(ParamKind kind, int code, const Param_t &p,
                                         const ParamFormatContext &ctx)
{
    const int64_t raw = p.Value;
    // page_level only widens code 7: width 8 on program and step pages, 4 elsewhere.
    const bool page_level = kind == ParamKind::program || kind == ParamKind::step;
    switch (code) {
    case 1:
        return torque_text(raw, ctx);
    case 2:
        return formatFixed((long double)raw / 10, 5, 1);
    case 3:
        return QString::number(raw - 128);
    case 5:
        // The inverse of code 5 to three decimals: 16384 shows 50.000.
        return formatFixed((long double)raw * 100 / 32768, 6, 3);
    case 6:
        return formatFixed((long double)raw / 100, 4, 2);
    case 7:
        return formatFixed((long double)raw / 10, page_level ? 8 : 4, 1);
    case 8:
        return raw == 0 ? ctx.off_text : torque_text(raw, ctx);
    case 9:
        if (is_stop(kind, p, ctx))
            return ctx.stop_text;
        return formatFixed((long double)raw / 10, 5, 1);
    case 10:
        return QString::number(raw + 1);
    case 11:
        // Code 11 outside a step shows an empty text, while code 12 below returns nullopt and so
        // leaves the control's text as it was.
        if (kind != ParamKind::step)
            return QString();
        return torque_text(ctx.step_type == 6 ? raw : raw + ctx.step_param3, ctx);
    case 12:
        if (kind != ParamKind::step)
            return std::nullopt;
        return QString::number(raw);
    case 13:
        return raw == 0 ? ctx.off_text : formatFixed((long double)raw / 10, 5, 1);
    case 200:
        return p.text;
    default: // 0, 4, 14
        return QString::number(raw);
    }
}

std::optional<QString> param_unit_label(ParamKind kind, int code, const Param_t &p,
                                        const ParamFormatContext &ctx)
{
    const QString unit = ctx.units ? ctx.units->unit_string : QString();
    switch (code) {
    case 1:
    case 8:
    case 11:
        return unit;
    case 2:
    case 13:
        return QStringLiteral("s");
    case 3:
        return QStringLiteral("*10^x");
    case 4:
        return QStringLiteral("inc./rd.");
    case 5:
    case 6:
    case 14:
        return QStringLiteral("%");
    case 7:
        // Without units the label falls back to the degree sign.
        return ctx.units ? ctx.units->angle_unit_string : QStringLiteral("\u00B0");
    case 9:
        if (is_stop(kind, p, ctx))
            return QString();
        // A nonzero unit_type shows µm/s, otherwise rpm.
        return ctx.units && ctx.units->unit_type != 0 ? QStringLiteral("\u00B5m/s") : QStringLiteral("rpm");
    case 12:
        if (kind != ParamKind::step)
            return std::nullopt;
        return QStringLiteral("\u00B0");
    default:
        return QString();
    }
}

int32_t limit_param_value(int64_t value, const Param_t &p)
{
    if (value > p.max)
        value = p.max;
    // The minimum is applied last, so when min > max the result is min.
    if (value < p.min)
        value = p.min;
    return int32_t(value);
}

QString param_text_field(ParamKind kind, const QString &typed)
{
    const int len = kind == ParamKind::program ? PROGRAM_TEXT_LENGTH : CALIB_TEXT_LENGTH;
    // Cut to the field length and then padded with spaces, so the result always has exactly that
    // length.
    return typed.left(len).leftJustified(len, u' ');
}
