/*
 * Holds the torque and force unit tables and UnitState, which turns counts and values into text in
 * the chosen unit. update_unit_type picks the table kind from the calibration table. select_unit
 * sets unit_string and unit_factor from that kind. The text getters scale by unit_factor, taking
 * their decimals from torque_decimals while a nominal is known.
 */
#include "link/units.h"

#include "common/number_format.h"

#include <cmath>

const std::array<QString, 9> unit_t = {QString(),
                                       QStringLiteral("mNm"),
                                       QStringLiteral("cNm"),
                                       QStringLiteral("Nm"),
                                       QStringLiteral("In.Oz"),
                                       QStringLiteral("In.lbs"),
                                       QStringLiteral("Ft.lbs"),
                                       QStringLiteral("kgf\u00B7cm"),
                                       QStringLiteral("kgf\u00B7m")};
// Entry 0 is empty with factor 0. select_unit never leaves unit_selected at 0, and falls back to
// entry 3 (factor 1).
const std::array<double, 9> unit_factor_t = {0,           1000,        100,      1,        141.611928936,
                                             8.850745454, 0.737562121, 10.19716, 0.1019716};
const std::array<QString, 7> unit_f = {QString(),
                                       QStringLiteral("mN"),
                                       QStringLiteral("cN"),
                                       QStringLiteral("N"),
                                       QStringLiteral("kN"),
                                       QStringLiteral("lbf"),
                                       QStringLiteral("ozf")};
const std::array<double, 7> unit_factor_f = {0, 1000, 100, 1, 0.001, 0.22480902, 3.59694309};

// Returns the index of the first limit m reaches. For example, m = 250 first reaches 100, giving 2
// decimals, and m = 2 gives 4. Anything below 0.001, zero, negatives and NaN included, gives 8.
int torque_decimals(double m)
{
    static const double limits[] = {10000, 1000, 100, 10, 1, 0.1, 0.01, 0.001, 0.0001};
    for (int d = 0; d < 9; ++d)
        if (m >= limits[d])
            return d;
    return 8; // below a ten-thousandth of a unit nothing finer is shown
}

bool UnitState::nominal_known() const
{
    return calib && ::nominal_known(*calib);
}

double UnitState::nominal() const
{
    if (!nominal_known())
        return 0;
    const int32_t mantissa = (*calib)[5].Value, exponent = (*calib)[6].Value;
    NominalMemo &m = nominal_memo_;
    // The nominal is recomputed only when mantissa or exponent differ from the memo.
    if (!m.valid || m.mantissa != mantissa || m.exponent != exponent)
        m = {true, mantissa, exponent, nominal_value(*calib)};
    return m.value;
}

bool UnitState::select_unit(int button)
{
    const int old = unit_selected;
    // A button outside 1..TORQUE_UNIT_COUNT keeps the previous index, which is then checked
    // against the current sensor kind.
    if (button >= 1 && button <= TORQUE_UNIT_COUNT)
        unit_selected = button;
    // A stored index without an entry for this sensor kind (a force sensor
    // has six units) falls back to the base unit.
    const int count = unit_type == 0 ? TORQUE_UNIT_COUNT : FORCE_UNIT_COUNT;
    if (unit_selected < 1 || unit_selected > count)
        unit_selected = 3;
    if (unit_type == 0) {
        unit_string = unit_t[size_t(unit_selected)];
        unit_factor = unit_factor_t[size_t(unit_selected)];
        speed_unit_string = QStringLiteral("rpm");
        angle_unit_string = QStringLiteral("\u00B0");
    } else {
        unit_string = unit_f[size_t(unit_selected)];
        unit_factor = unit_factor_f[size_t(unit_selected)];
        speed_unit_string = QStringLiteral("\u00B5m/s");
        angle_unit_string = QStringLiteral("\u00B5m");
    }
    power_unit_string = QStringLiteral("W");
    // This is also true when only the fallback moved the index.
    return unit_selected != old;
}

bool UnitState::update_unit_type()
{
    // An entry 7 of 0 or 1, or no calibration table, gives type 0 (torque tables); any other value
    // gives type 1. No unit strings change here; only select_unit sets them.
    const int v = calib ? (*calib)[7].Value : 0;
    const int type = (v == 0 || v == 1) ? 0 : 1;
    const bool changed = type != unit_type;
    unit_type = type;
    return changed;
}

QString UnitState::unit_button_caption(int i) const
{
    if (unit_type == 0)
        return i >= 1 && i <= TORQUE_UNIT_COUNT ? unit_t[size_t(i)] : QString();
    return i >= 1 && i <= FORCE_UNIT_COUNT ? unit_f[size_t(i)] : QString();
}

QString UnitState::get_torque_string(int32_t counts) const
{
    if (!nominal_known())
        return QString();
    const long double n = nominal();
    // For example, counts 16000 with nominal 2 and factor 1 give 1. The decimals come from n times
    // unit_factor, and torque_decimals(2) is 4.
    const long double value = (long double)counts * n / 32000 * unit_factor;
    return formatFixed(value, 6, torque_decimals(double(n * unit_factor)));
}

namespace {

// How many times a value must be multiplied by 10 to become whole.
int decimal_places(double v)
{
    int count = 0;
    // The loop is capped at 18, and infinities and NaN stop it at once. For example, 0.25 gives 2
    // (2.5, then 25).
    while (count < 18 && std::isfinite(v) && v != std::nearbyint(v)) {
        v *= 10;
        ++count;
    }
    return count;
}

} // namespace

torque_text_format UnitState::torque_format() const
{
    if (nominal_known()) {
        const long double n = nominal();
        return {unit_factor, torque_decimals(double(n * unit_factor))};
    }
    // With no nominal, values are shown unscaled, with the decimals the finer axis extreme needs.
    // With no extremes callback, both extremes are 0, giving 0 decimals.
    std::pair<double, double> extremes{0, 0};
    if (left_axis_extremes)
        extremes = left_axis_extremes();
    return {1, std::max(decimal_places(extremes.first), decimal_places(extremes.second))};
}

void UnitState::torque_texts_made(const torque_text_format &f)
{
    // The digits are kept only while the nominal is known; otherwise 255 is stored.
    global_digits = nominal_known() ? f.digits : 255;
}

QString UnitState::get_torque_string_value(double value)
{
    const torque_text_format f = torque_format();
    torque_texts_made(f);
    return f.text(value);
}

QString UnitState::get_ext_torque_string_value(char, double value) const
{
    // The char argument is ignored, and a non-finite product prints as 0.
    const long double v = (long double)ext_unit_factor * value;
    if (!std::isfinite(v))
        return formatFixed(0, 10, ext_digits);
    return formatFixed(v, 10, ext_digits);
}

QString UnitState::get_torque_string_value_loaded(double value) const
{
    bool ok = false;
    const long double t = (long double)value * unit_factor;
    // The value is rounded to four decimals with ties to even. If roundHalfEven reports failure,
    // the unrounded value is printed.
    const int64_t r = roundHalfEven(t * 10000, &ok);
    if (!ok)
        return floatToStr(t);
    return floatToStr((long double)r / 10000);
}

UnitItemsLayout unit_items_layout(int mask, int disable_set_button)
{
    UnitItemsLayout l;
    int shown = 0;
    // Bit i-1 of mask shows item i, and shown items are placed 47 apart starting at 11. For
    // example, mask 5 puts items 1 and 3 at 11 and 58, with panel height 108.
    for (int i = 1; i <= 8; ++i) {
        l.visible[size_t(i)] = (mask >> (i - 1)) & 1;
        if (l.visible[size_t(i)]) {
            l.top[size_t(i)] = 11 + 47 * shown;
            ++shown;
        }
    }
    l.set_button_visible = disable_set_button == 0;
    l.panel_height = 47 * shown + 14;
    return l;
}
