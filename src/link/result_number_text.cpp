#include "link/result_number_text.h"

#include "common/str_convert.h"
#include "common/win1252.h"

namespace result_text {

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
