#include "converter/log_reader.h"

#include "common/win1252.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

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

// A whole number; leading blanks are allowed, nothing after the digits.
bool readInteger(Field f, int &out)
{
    while (!f.empty() && f.front() == ' ')
        f.remove_prefix(1);
    bool negative = false;
    if (!f.empty() && (f.front() == '+' || f.front() == '-')) {
        negative = f.front() == '-';
        f.remove_prefix(1);
    }
    if (f.empty())
        return false;
    long long value = 0;
    for (char c : f) {
        if (!isDigit(c))
            return false;
        value = value * 10 + (c - '0');
        if (value > 2147483648LL)
            return false;
    }
    value = negative ? -value : value;
    if (value > 2147483647LL)
        return false;
    out = int(value);
    return true;
}

// A decimal number with '.' whatever the locale; an empty field reads as 0.
// A number past a double's range still is a number (the main program writes
// what its long doubles hold), as are the "INF" and "NAN" it writes for the
// values that are none; they read as NaN, and their cells stay empty.
bool readReal(Field f, double &out)
{
    f = trimmed(f);
    out = 0;
    if (f.empty())
        return true;
    if (f.front() == '+')
        f.remove_prefix(1);
    const auto res = std::from_chars(f.data(), f.data() + f.size(), out);
    if (res.ptr != f.data() + f.size())
        return false;
    if (res.ec == std::errc::result_out_of_range)
        out = std::numeric_limits<double>::quiet_NaN();
    return res.ec == std::errc() || res.ec == std::errc::result_out_of_range;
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

constexpr int kLogFields = 39;
static_assert(kLogFields + 2 == kValueCount, "the date-time field fills two slots, the count one");

// Cuts text at each ';' into fields[n] on: true when they fill the rest of
// the fields exactly and nothing but blanks follows the last.
bool splitAtSemicolons(Field text, std::array<Field, kLogFields> &fields, size_t n)
{
    size_t start = 0;
    for (size_t semi = text.find(';'); semi != Field::npos; start = semi + 1, semi = text.find(';', start)) {
        if (n == fields.size())
            return false;
        fields[n++] = text.substr(start, semi - start);
    }
    return n == fields.size() && trimmed(text.substr(start)).empty();
}

// Part number, part name, batch and comment (fields 3 to 6) are cut and
// filled out to 40 characters, and nothing in a field is quoted: a writer
// that let a typed ';' through split such a field in two. At their fixed
// widths the four are whole again, and the rest must then split as usual.
constexpr size_t kFirstText = 2;
constexpr size_t kTexts = 4;
constexpr size_t kTextWidth = 40;

bool splitByTextWidths(Field line, std::array<Field, kLogFields> &fields)
{
    size_t start = 0;
    for (size_t n = 0; n < kFirstText; ++n) {
        const size_t semi = line.find(';', start);
        if (semi == Field::npos)
            return false;
        fields[n] = line.substr(start, semi - start);
        start = semi + 1;
    }
    for (size_t n = kFirstText; n < kFirstText + kTexts; ++n) {
        if (line.size() <= start + kTextWidth || line[start + kTextWidth] != ';')
            return false;
        fields[n] = line.substr(start, kTextWidth);
        start += kTextWidth + 1;
    }
    return splitAtSemicolons(line.substr(start), fields, kFirstText + kTexts);
}

// The fields of a result line: 39, each closed by ';', and nothing but
// blanks after the last.
bool splitFields(Field line, std::array<Field, kLogFields> &fields)
{
    return splitAtSemicolons(line, fields, 0) || splitByTextWidths(line, fields);
}

// Whether a field reads as its slot's kind, and its cell when asked for.
// Texts (serial, part number and name, batch, comment, program, unit) are
// whatever was typed or sent, so any text reads.
bool readField(int slot, Field f, QVariant *cell)
{
    switch (log_field_types[slot]) {
    case 0: {
        int value;
        if (!readInteger(f, value))
            return false;
        if (cell)
            *cell = value;
        return true;
    }
    case 3:
        if (cell)
            *cell = fromWin1252(f.data(), qsizetype(f.size()));
        return true;
    default: {
        double value;
        if (!readReal(f, value))
            return false;
        if (cell)
            *cell = std::isfinite(value) ? QVariant(value) : QVariant();
        return true;
    }
    }
}

// Whether the line is a result line; its values go to row when one is
// given (a line that is none may leave row half filled).
bool readLogLine(Field line, int number, TMyValues *row)
{
    std::array<Field, kLogFields> fields;
    QDate date;
    QTime time;
    if (!splitFields(line, fields) || !readDateTime(fields[0], date, time))
        return false;
    if (row) {
        row->values[0] = number;
        row->values[1] = date;
        row->values[2] = time;
    }
    // The date-time field fills slots 1 and 2; field n from 2 on fills slot n + 1.
    for (size_t i = 1; i < fields.size(); ++i) {
        const int slot = int(i) + 2;
        if (!readField(slot, fields[i], row ? &row->values[size_t(slot)] : nullptr))
            return false;
    }
    return true;
}

bool isBlank(Field line)
{
    return trimmed(line).empty();
}

constexpr qint64 kChunk = 64 * 1024;

} // namespace

bool LogRows::open(const QString &fileName)
{
    fileName_ = fileName;
    size_ = 0;
    count_ = 0;
    left_out_ = 0;
    first_left_out_ = 0;
    cursor_.file.close();
    cursor_.error.clear();
    cursor_.file.setFileName(fileName);
    if (!cursor_.file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, cursor_.file.errorString()));
    size_ = cursor_.file.size();
    if (!rewind())
        return false;
    Line line;
    while (nextLine(line)) {
        if (isBlank(line))
            continue;
        if (readLogLine(line, cursor_.line, nullptr)) {
            ++count_;
        } else if (left_out_++ == 0) {
            first_left_out_ = cursor_.line;
        }
    }
    return cursor_.error.isEmpty() && rewind();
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
    cursor_.line = 0;
    cursor_.row = -1;
    cursor_.values = {};
    return true;
}

bool LogRows::nextLine(Line &line) const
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
            return false;      // the end
        end = c.buffer.size(); // the last line, without a line end
    }
    line = Line(c.buffer.data() + c.start, end - c.start);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    ++c.line;
    c.start = end + 1;
    return true;
}

bool LogRows::nextRow() const
{
    // The lines open() counted as rows, passing over the rest again.
    Cursor &c = cursor_;
    Line line;
    while (nextLine(line)) {
        if (!isBlank(line) && readLogLine(line, c.line, &c.values)) {
            ++c.row;
            return true;
        }
    }
    return fail(QStringLiteral("The file \"%1\" changed while it was read.").arg(fileName_));
}

bool LogRows::fail(const QString &why) const
{
    if (cursor_.error.isEmpty())
        cursor_.error = why;
    return false;
}

} // namespace logconv
