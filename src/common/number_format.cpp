/*
 * Formats long double values as decimal text with its own digit rounding. toDecimal takes 18
 * significant digits from the value, and roundDigits cuts them to the wanted count, rounding half
 * away from zero. formatFixed or generalText then lays the digits out with a decimal point or an E
 * exponent. roundHalfEven stands apart: it rounds to a whole number, with ties going to even.
 */
#include "common/number_format.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A value as decimal digits: value = 0.d1d2d3... x 10^exponent.
struct Decimal {
    bool negative = false;
    std::string digits; // no leading or trailing zeros; empty for zero
    int exponent = 0;
};

// 18 significant digits of the exact value, as the 80-bit conversion gives
// them; the requested rounding is then done on these digits.
Decimal toDecimal(long double value)
{
    Decimal d;
    d.negative = std::signbit(value);
    if (value == 0)
        return d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(value));
    // "d.ddddddddddddddddde[+-]x"
    std::string s(buf);
    const size_t e = s.find('e');
    // 1234.5 prints as "1.23450000000000000e+03", which gives digits "12345" after the zeros are
    // trimmed below, and exponent 3 + 1 = 4.
    d.digits = s.substr(0, 1) + s.substr(2, e - 2);
    d.exponent = std::atoi(s.c_str() + e + 1) + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Keeps `count` significant digits, rounding half away from zero.
void roundDigits(Decimal &d, int count)
{
    // A negative count means the first digit lies below the last kept place, so the value becomes
    // zero.
    if (count >= int(d.digits.size()))
        return;
    if (count < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[size_t(count)] >= '5';
    d.digits.resize(size_t(count));
    if (up) {
        // Carry: 999.5 kept to 3 digits turns "9995" into "000"; a leading '1' and exponent 4 then
        // make it 1000.
        int i = count - 1;
        while (i >= 0 && d.digits[size_t(i)] == '9') {
            d.digits[size_t(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[size_t(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
}

char digitAt(const Decimal &d, int i)
{
    // Places past the stored digits read as zeros, which pads both integer parts and decimals.
    return i >= 0 && i < int(d.digits.size()) ? d.digits[size_t(i)] : '0';
}

QString special(long double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString generalText(const Decimal &d, int precision, int expDigits)
{
    if (d.digits.empty())
        return QStringLiteral("0");
    std::string out = d.negative ? "-" : "";
    // E notation is used when the integer part needs more than precision digits or the value is
    // below 0.0001; 1234.5 at precision 3 gives "1.23E3", with the exponent zero-padded to
    // expDigits.
    if (d.exponent > precision || d.exponent < -3) {
        out += d.digits[0];
        if (d.digits.size() > 1)
            out += "." + d.digits.substr(1);
        out += 'E';
        int x = d.exponent - 1;
        if (x < 0) {
            out += '-';
            x = -x;
        }
        std::string xs = std::to_string(x);
        while (int(xs.size()) < expDigits)
            xs.insert(xs.begin(), '0');
        out += xs;
        return QString::fromLatin1(out.c_str());
    }
    if (d.exponent <= 0) {
        out += "0.";
        out.append(size_t(-d.exponent), '0');
        out += d.digits;
    } else {
        for (int i = 0; i < d.exponent; ++i)
            out += digitAt(d, i);
        if (int(d.digits.size()) > d.exponent)
            out += "." + d.digits.substr(size_t(d.exponent));
    }
    return QString::fromLatin1(out.c_str());
}

} // namespace

QString formatFixed(long double value, int precision, int digits)
{
    if (!std::isfinite(value))
        return special(value);
    precision = std::clamp(precision, 1, 18);
    digits = std::clamp(digits, 0, 18);
    Decimal d = toDecimal(value);
    // Rounds at the wanted decimal place but keeps at most precision significant digits: 0.125
    // with 2 decimals keeps 2 digits and gives 0.13.
    roundDigits(d, std::min(precision, d.exponent + digits));
    // A value that rounds to nothing prints as plain zeros, never as "-0.00".
    if (d.digits.empty()) {
        d.negative = false;
        d.exponent = 0;
    }
    // When the integer part is longer than precision allows, the text falls back to E notation
    // with no exponent padding.
    if (d.exponent > precision)
        return generalText(d, precision, 0);

    std::string out = d.negative ? "-" : "";
    if (d.exponent <= 0) {
        out += '0';
    } else {
        for (int i = 0; i < d.exponent; ++i)
            out += digitAt(d, i);
    }
    if (digits > 0) {
        out += '.';
        for (int i = 0; i < digits; ++i)
            out += digitAt(d, d.exponent + i);
    }
    return QString::fromLatin1(out.c_str());
}

QString formatGeneral(long double value, int precision, int expDigits)
{
    if (!std::isfinite(value))
        return special(value);
    precision = std::clamp(precision, 1, 18);
    Decimal d = toDecimal(value);
    roundDigits(d, precision);
    if (d.digits.empty())
        d.negative = false;
    return generalText(d, precision, std::clamp(expDigits, 0, 4));
}

int64_t roundHalfEven(long double value, bool *ok)
{
    // The limits sit just inside the int64 range, so the cast below cannot overflow; NaN,
    // infinities and values outside give 0 with *ok false.
    const bool fits = std::isfinite(value) && value > -9.2e18L && value < 9.2e18L;
    if (ok)
        *ok = fits;
    if (!fits)
        return 0;
    // nearbyint follows the current rounding mode, which is to-nearest-even
    // unless someone changed it; llrintl would too, so state it explicitly.
    const int mode = std::fegetround();
    // The caller's mode is restored afterwards; 2.5 gives 2 and 3.5 gives 4.
    std::fesetround(FE_TONEAREST);
    const long double r = std::nearbyintl(value);
    std::fesetround(mode);
    return int64_t(r);
}
