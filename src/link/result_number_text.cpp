/*
 * Reads fields of controller frames by 1-based position and length, and turns them into numbers or
 * padded texts. The readers take their bytes through field_view, which clips a field at the
 * frame's end, so a short frame gives a short or empty field rather than an error.
 */
#include "link/result_number_text.h"

#include "common/str_convert.h"

#include <algorithm>

namespace result_text {

// Read on every status answer, so nothing is copied for it.
QByteArrayView field_view(const QByteArray &frame, int pos, int len)
{
    // A frame of 10 bytes asked for pos 9, len 5 gives sliced(8, 2): two bytes.
    if (pos < 1 || len <= 0 || pos > frame.size())
        return {};
    return QByteArrayView(frame).sliced(pos - 1, std::min<qsizetype>(len, frame.size() - (pos - 1)));
}

QByteArray field(const QByteArray &frame, int pos, int len)
{
    return field_view(frame, pos, len).toByteArray();
}

int32_t hex(const QByteArray &frame, int pos, int len)
{
    // As str2int("0x" + text): every character a hexadecimal digit, at most
    // eight significant ones, the 32-bit pattern taken as signed.
    const QByteArrayView f = field_view(frame, pos, len);
    if (f.isEmpty())
        return 0;
    HexPattern digits;
    // One character that HexPattern refuses makes the whole field 0.
    for (char c : f)
        if (!digits.add(QChar(uchar(c))))
            return 0;
    return digits.pattern();
}

double decimal(const QByteArray &frame, int pos, int len)
{
    return str2float(field_view(frame, pos, len));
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
        // The loop stops at the first non-hex character, so "1A;Z" gives 26. The shift wraps, so
        // more than eight digits keep only the last eight.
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
