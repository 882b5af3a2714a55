#include "link/result_number_text.h"

#include "common/str_convert.h"
#include "common/win1252.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>

namespace result_text {

QString fixed(double value, int precision, int digits)
{
    if (!std::isfinite(value))
        value = 0;
    precision = std::clamp(precision, 1, 18);
    digits = std::clamp(digits, 0, 18);
    const bool negative = value < 0;

    // 18 significant digits, as the extended-precision conversion gives; the rounding is then done
    // on those decimal digits, half away from zero. value = 0.D x 10^exponent.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(value));
    QByteArray mant;
    const char *p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            mant += *p;
    int exponent = std::atoi(p + 1) + 1;

    const int keep = std::min(precision, exponent + digits);
    QByteArray kept;
    if (value != 0 && keep >= 0) {
        kept = mant.left(keep);
        if (keep < mant.size() && mant[keep] >= '5') {
            int i = int(kept.size()) - 1;
            for (; i >= 0 && kept[i] == '9'; --i)
                kept[i] = '0';
            if (i >= 0) {
                kept[i] = char(kept[i] + 1);
            } else {
                kept.prepend('1');
                ++exponent;
            }
        }
    }
    if (kept.count('0') == kept.size()) {
        QString zero = QStringLiteral("0");
        if (digits > 0)
            zero += u'.' + QString(digits, u'0');
        return zero;
    }
    const QString sign = negative ? QStringLiteral("-") : QString();

    if (exponent > precision) {
        // More integer digits than the precision holds: exponent form.
        QByteArray m = kept.left(precision);
        if (m.size() < precision)
            m += QByteArray(precision - m.size(), '0');
        QString out = sign + QChar(m[0]);
        if (precision > 1)
            out += u'.' + QString::fromLatin1(m.mid(1));
        return out + QStringLiteral("E+") + QString::number(exponent - 1);
    }

    QByteArray intPart, fracPart;
    if (exponent <= 0) {
        intPart = "0";
        fracPart = QByteArray(-exponent, '0') + kept;
    } else if (exponent >= kept.size()) {
        intPart = kept + QByteArray(exponent - kept.size(), '0');
    } else {
        intPart = kept.left(exponent);
        fracPart = kept.mid(exponent);
    }
    if (fracPart.size() < digits)
        fracPart += QByteArray(digits - fracPart.size(), '0');
    fracPart.truncate(digits);
    QString out = sign + QString::fromLatin1(intPart);
    if (digits > 0)
        out += u'.' + QString::fromLatin1(fracPart);
    return out;
}

QByteArray field(const QByteArray &frame, int pos, int len)
{
    if (pos < 1 || len <= 0 || pos > frame.size())
        return {};
    return frame.mid(pos - 1, len);
}

int32_t hex(const QByteArray &frame, int pos, int len)
{
    return str2int(QStringLiteral("0x") + fromWin1252(field(frame, pos, len)));
}

double decimal(const QByteArray &frame, int pos, int len)
{
    return str2float(fromWin1252(field(frame, pos, len)));
}

int32_t leading_hex(const QByteArray &frame, int pos, int len)
{
    uint32_t value = 0;
    for (char c : field(frame, pos, len)) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            break;
        value = (value << 4) | uint32_t(d);
    }
    return int32_t(value);
}

bool strict_decimal(const QByteArray &text, double &value)
{
    const QByteArray t = text.trimmed();
    if (t.isEmpty())
        return false;
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return false;
    value = v;
    return true;
}

QString pad_left(const QString &text, int width)
{
    return text.size() >= width ? text : QString(width - text.size(), u' ') + text;
}

QString pad_right(const QString &text, int width)
{
    return text.size() >= width ? text : text + QString(width - text.size(), u' ');
}

} // namespace result_text
