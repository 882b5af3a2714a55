#pragma once
// Number texts as the controller software writes them: fixed-point and
// general forms with a significant-digit precision, decimals rounded half
// away from zero on the decimal digits, '.' as separator whatever the
// locale, no grouping. Everything that shows or stores a number uses these,
// so texts written by this program match the ones users already have.
#include <QString>
#include <cstdint>

// Fixed-point text: rounded to at most `precision` significant digits and to
// `digits` decimals, written with exactly `digits` decimals (digits past the
// precision are written as 0). A value whose integer part needs more than
// `precision` digits is written in the general exponent form instead.
QString formatFixed(long double value, int precision, int digits);

// General (shortest) text: rounded to `precision` significant digits,
// trailing zeros dropped; the exponent form ("1.5E-7", "1E20") is used when
// the integer part needs more than `precision` digits or the value is below
// 0.0001. `expDigits` is the minimum number of exponent digits.
QString formatGeneral(long double value, int precision = 15, int expDigits = 0);

// The shortest general text with 15 significant digits.
inline QString floatToStr(long double value)
{
    return formatGeneral(value, 15, 0);
}

// Rounding to the nearest integer with halves going to the even neighbour.
// Values outside the 64-bit range report failure through `ok`.
int64_t roundHalfEven(long double value, bool *ok = nullptr);
