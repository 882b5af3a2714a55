#include "converter/log_reader.h"

#include "common/win1252.h"

#include <QDate>
#include <QTime>

#include <charconv>
#include <cmath>
#include <string_view>

namespace logconv {

namespace {

// Fields are read from the raw bytes: numbers and dates are plain ASCII, and
// only text fields need decoding, which keeps a day's log fast to read.
using Field = std::string_view;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

Field trimmed(Field f)
{
    while (!f.empty() && (f.front() == ' ' || f.front() == '\t'))
        f.remove_prefix(1);
    while (!f.empty() && (f.back() == ' ' || f.back() == '\t'))
        f.remove_suffix(1);
    return f;
}

QVariant readInteger(Field f)
{
    // A whole number; leading blanks are allowed, nothing after the digits.
    while (!f.empty() && f.front() == ' ')
        f.remove_prefix(1);
    bool negative = false;
    if (!f.empty() && (f.front() == '+' || f.front() == '-')) {
        negative = f.front() == '-';
        f.remove_prefix(1);
    }
    if (f.empty())
        return {};
    long long value = 0;
    for (char c : f) {
        if (!isDigit(c))
            return {};
        value = value * 10 + (c - '0');
        if (value > 2147483648LL)
            return {};
    }
    value = negative ? -value : value;
    if (value > 2147483647LL)
        return {};
    return int(value);
}

QVariant readReal(Field f)
{
    f = trimmed(f);
    if (f.empty())
        return 0.0;
    if (f.front() == '+')
        f.remove_prefix(1);
    double value = 0;
    auto res = std::from_chars(f.data(), f.data() + f.size(), value); // '.' whatever the locale
    if (res.ec != std::errc() || res.ptr != f.data() + f.size() || !std::isfinite(value))
        return {};
    return value;
}

// Reads up to maxDigits digits followed by sep (or the end when sep is 0).
bool readNumber(Field &f, int minDigits, int maxDigits, char sep, int &value)
{
    int n = 0;
    value = 0;
    while (n < int(f.size()) && n < maxDigits && isDigit(f[size_t(n)]))
        value = value * 10 + (f[size_t(n++)] - '0');
    if (n < minDigits)
        return false;
    f.remove_prefix(size_t(n));
    if (sep) {
        if (f.empty() || f.front() != sep)
            return false;
        f.remove_prefix(1);
    }
    return true;
}

// "YYYY-MM-DD hh:mm:ss": the date before the first blank, the time after it.
bool readDateTime(Field f, QDate &date, QTime &time)
{
    size_t blank = f.find(' ');
    if (blank == Field::npos)
        return false;
    Field d = f.substr(0, blank);
    Field t = trimmed(f.substr(blank + 1));
    int y, m, day, h, min, sec = 0;
    if (!readNumber(d, 4, 4, '-', y) || !readNumber(d, 1, 2, '-', m) || !readNumber(d, 1, 2, 0, day) ||
        !d.empty())
        return false;
    if (!readNumber(t, 1, 2, ':', h))
        return false;
    if (t.find(':') != Field::npos) {
        if (!readNumber(t, 1, 2, ':', min) || !readNumber(t, 1, 2, 0, sec))
            return false;
    } else if (!readNumber(t, 1, 2, 0, min)) {
        return false;
    }
    if (!t.empty())
        return false;
    date = QDate(y, m, day);
    time = QTime(h, min, sec);
    return date.isValid() && time.isValid();
}

void readLine(Field line, int number, TMyValues &row)
{
    size_t start = 0;
    size_t semi = line.find(';');
    if (semi == Field::npos)
        return; // no field: the row stays as the line before left it
    row.values[0] = number;
    int slot = 1;
    // Text after the last ';' is no field; fields past the last slot are dropped.
    for (; semi != Field::npos && slot < kValueCount; start = semi + 1, semi = line.find(';', start)) {
        const Field field = line.substr(start, semi - start);
        switch (log_field_types[slot]) {
        case 0:
            row.values[size_t(slot)] = readInteger(field);
            break;
        case 1: {
            QDate date;
            QTime time;
            bool ok = readDateTime(field, date, time);
            row.values[size_t(slot)] = ok ? QVariant(date) : QVariant();
            if (slot + 1 < kValueCount)
                row.values[size_t(slot + 1)] = ok ? QVariant(time) : QVariant();
            slot += 2;
            continue;
        }
        case 3:
            row.values[size_t(slot)] = fromWin1252(field.data(), qsizetype(field.size()));
            break;
        default:
            row.values[size_t(slot)] = readReal(field);
        }
        ++slot;
    }
}

} // namespace

QList<TMyValues> readLog(const QByteArray &content)
{
    QList<TMyValues> list;
    list.reserve(content.count('\n') + 1);
    TMyValues scratch;
    int number = 0;
    const Field all(content.constData(), size_t(content.size()));
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == Field::npos)
            end = all.size();
        Field line = all.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        readLine(line, ++number, scratch);
        list.append(scratch);
        start = end + 1;
    }
    return list;
}

} // namespace logconv
