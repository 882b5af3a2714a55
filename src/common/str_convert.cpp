/*
 * Locale-free conversions between text and numbers. str2int and str2float give 0 on any malformed
 * text, while parseDecimalInt reports failure and leaves its output untouched. Both str2float
 * overloads share decimalOf. It copies the accepted ASCII characters into a narrow buffer and
 * leaves the conversion to std::from_chars, so wide text and bytes give the same numbers.
 */
#include "common/str_convert.h"

#include <charconv>
#include <string>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

bool parseDecimalInt(QStringView s, int &value)
{
    qsizetype i = 0;
    // Only spaces are skipped here; str2int also skips tabs.
    while (i < s.size() && s[i] == u' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    if (i >= s.size())
        return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
        // The bound is 2147483648 so that "-2147483648" passes. The positive case is rejected only
        // after the sign is applied, so "2147483648" fails there.
        if (v > 2147483648LL)
            return false;
    }
    v = negative ? -v : v;
    if (v > 2147483647LL)
        return false;
    value = int(v);
    return true;
}

int32_t str2int(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i >= n)
        return 0;

    bool hex = false;
    if (text[i] == u'$' || text[i] == u'x' || text[i] == u'X') {
        hex = true;
        ++i;
    } else if (text[i] == u'0' && i + 1 < n && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n)
        return 0;

    if (hex) {
        HexPattern digits;
        for (; i < n; ++i)
            if (!digits.add(text[i]))
                return 0;
        const int32_t pattern = digits.pattern();
        // The negation is done in unsigned arithmetic. "-$FFFFFFFF" is pattern -1 and gives 1, and
        // a pattern of INT32_MIN negates to itself without signed overflow.
        return negative ? int32_t(0u - uint32_t(pattern)) : pattern;
    }

    int64_t value = 0;
    for (; i < n; ++i) {
        const ushort u = text[i].unicode();
        if (u < '0' || u > '9')
            return 0;
        value = value * 10 + (u - '0');
        // Stopping at INT32_MAX+1 keeps int64 from overflowing on a long run of digits and still
        // admits "-2147483648".
        if (value > int64_t(INT32_MAX) + 1)
            return 0;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        return 0;
    return int32_t(value);
}

namespace {

// The number of str2float() in n characters, character i being at(i); only
// ASCII characters count, so bytes and text give the same numbers.
template <class At> double decimalOf(qsizetype n, At at)
{
    qsizetype i = 0;
    while (i < n && (at(i) == u' ' || at(i) == u'\t'))
        ++i;
    std::string s;
    if (i < n && (at(i) == u'+' || at(i) == u'-')) {
        if (at(i) == u'-')
            s += '-';
        ++i;
    }
    int digits = 0;
    bool dot = false;
    for (; i < n; ++i) {
        const char16_t u = at(i);
        if (u >= '0' && u <= '9') {
            ++digits;
            s += char(u);
        } else if (u == '.' && !dot) {
            dot = true;
            s += '.';
        } else {
            break;
        }
    }
    if (digits == 0)
        return 0;
    // An exponent is read only after at least one mantissa digit. An "e" with no digits after it
    // makes the whole text 0.
    if (i < n && (at(i) == u'e' || at(i) == u'E')) {
        s += 'e';
        ++i;
        if (i < n && (at(i) == u'+' || at(i) == u'-')) {
            s += char(at(i));
            ++i;
        }
        int expDigits = 0;
        for (; i < n && at(i) >= u'0' && at(i) <= u'9'; ++i, ++expDigits)
            s += char(at(i));
        if (expDigits == 0)
            return 0;
    }
    // Any character left over, such as a trailing blank or a second '.', makes the result 0.
    if (i != n)
        return 0;
    double value = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    // A value beyond the double range sets ec, so "1e999" reads as 0 rather than infinity.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size())
        return 0;
    return value;
}

} // namespace

double str2float(const QString &text)
{
    return decimalOf(text.size(), [&](qsizetype i) { return text[i].unicode(); });
}

double str2float(QByteArrayView bytes)
{
    // Each byte is widened as unsigned, so bytes from 0x80 up never match a digit, sign or dot.
    return decimalOf(bytes.size(), [&](qsizetype i) { return char16_t(uchar(bytes[i])); });
}

QString intToBinstr(int32_t value, int len)
{
    if (len <= 0)
        return QString();
    // For example, intToBinstr(5, 4) gives "0101". When len exceeds 32, the positions above bit 31
    // stay '0'.
    QString out(len, u'0');
    for (int bit = 0; bit < len && bit < 32; ++bit)
        if (uint32_t(value) & (1u << bit))
            out[len - 1 - bit] = u'1';
    return out;
}
