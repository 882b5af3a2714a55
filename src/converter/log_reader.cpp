#include "converter/log_reader.h"

#include "common/win1252.h"

#include <QDate>
#include <QTime>

#include <algorithm>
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

constexpr qint64 kChunk = 64 * 1024;

} // namespace

bool LogRows::open(const QString &fileName)
{
    fileName_ = fileName;
    size_ = 0;
    count_ = 0;
    cursor_.file.close();
    cursor_.error.clear();
    cursor_.file.setFileName(fileName);
    if (!cursor_.file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, cursor_.file.errorString()));
    // Every '\n' ends a line, and so does the end of the file after text.
    char last = '\n';
    QByteArray chunk(kChunk, Qt::Uninitialized);
    qint64 got;
    while ((got = cursor_.file.read(chunk.data(), kChunk)) > 0) {
        count_ += int(std::count(chunk.constData(), chunk.constData() + got, '\n'));
        last = chunk[got - 1];
        size_ += got;
    }
    if (got < 0)
        return fail(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, cursor_.file.errorString()));
    if (last != '\n')
        ++count_;
    return rewind();
}

QVariant LogRows::value(int row, int column) const
{
    if (row < 0 || row >= count_ || !cursor_.error.isEmpty())
        return {};
    if (row < cursor_.row && !rewind())
        return {};
    while (cursor_.row < row)
        if (!nextRow())
            return {};
    return cursor_.values.value(column);
}

bool LogRows::rewind() const
{
    if (!cursor_.file.seek(0))
        return fail(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName_, cursor_.file.errorString()));
    cursor_.buffer.clear();
    cursor_.start = 0;
    cursor_.unread = size_;
    cursor_.row = -1;
    cursor_.values = {};
    return true;
}

bool LogRows::nextRow() const
{
    Cursor &c = cursor_;
    size_t end;
    while ((end = c.buffer.find('\n', c.start)) == std::string::npos && c.unread > 0) {
        c.buffer.erase(0, c.start);
        c.start = 0;
        const size_t had = c.buffer.size();
        const qint64 want = std::min(kChunk, c.unread);
        c.buffer.resize(had + size_t(want));
        const qint64 got = c.file.read(c.buffer.data() + had, want);
        if (got < 0)
            return fail(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName_, c.file.errorString()));
        if (got == 0)
            return fail(QStringLiteral("The file \"%1\" changed while it was read.").arg(fileName_));
        c.buffer.resize(had + size_t(got));
        c.unread -= got;
    }
    if (end == std::string::npos) {
        if (c.start >= c.buffer.size())
            return fail(QStringLiteral("The file \"%1\" changed while it was read.").arg(fileName_));
        end = c.buffer.size(); // the last line, without a line end
    }
    Field line(c.buffer.data() + c.start, end - c.start);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    ++c.row;
    readLine(line, c.row + 1, c.values);
    c.start = end + 1;
    return true;
}

bool LogRows::fail(const QString &why) const
{
    if (cursor_.error.isEmpty())
        cursor_.error = why;
    return false;
}

} // namespace logconv
