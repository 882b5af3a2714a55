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
using Fields = std::array<Field, kLogFields>;

// Cuts text at each ';' into fields[n] on, keeping the first kLogFields
// fields of the line; text after the last ';' is no field. Returns how many
// fields the line has in all.
size_t splitAtSemicolons(Field text, Fields &fields, size_t n)
{
    size_t start = 0;
    for (size_t semi = text.find(';'); semi != Field::npos; start = semi + 1, semi = text.find(';', start)) {
        if (n < fields.size())
            fields[n] = text.substr(start, semi - start);
        ++n;
    }
    return n;
}

// The serial (field 2) is the 12 characters of the result frame; part
// number, part name, batch and comment (fields 3 to 6) are cut and filled
// out to 40 characters. Nothing in a field is quoted, so a ';' that an
// earlier writer let into one of them split it in two; at their fixed widths
// they are whole again, and the rest then splits as usual. Returns how many
// fields the line has so, 0 when the widths do not fit.
constexpr size_t kSerialWidth = 12;
constexpr size_t kFirstText = 2;
constexpr size_t kTexts = 4;
constexpr size_t kTextWidth = 40;

size_t splitByWidths(Field line, Fields &fields, bool serialByWidth)
{
    size_t start = 0;
    const auto fixed = [&](size_t n, size_t width) {
        if (line.size() <= start + width || line[start + width] != ';')
            return false;
        fields[n] = line.substr(start, width);
        start += width + 1;
        return true;
    };
    const auto toSemicolon = [&](size_t n) {
        const size_t semi = line.find(';', start);
        if (semi == Field::npos)
            return false;
        fields[n] = line.substr(start, semi - start);
        start = semi + 1;
        return true;
    };
    if (!toSemicolon(0) || !(serialByWidth ? fixed(1, kSerialWidth) : toSemicolon(1)))
        return 0;
    for (size_t n = kFirstText; n < kFirstText + kTexts; ++n)
        if (!fixed(n, kTextWidth))
            return 0;
    return splitAtSemicolons(line.substr(start), fields, kFirstText + kTexts);
}

// The fields of a line and how many it has. A line of 39 fields is taken as
// it splits; any other count may be a ';' typed into a text of fixed width,
// which the widths mend when they fit. Otherwise the first 39 are read and
// the rest ignored, and a shorter line has only the fields it has.
size_t splitFields(Field line, Fields &fields)
{
    const size_t plain = splitAtSemicolons(line, fields, 0);
    if (plain == size_t(kLogFields) || plain == 0)
        return plain;
    Fields byWidth;
    for (bool serialByWidth : {true, false}) {
        const size_t n = splitByWidths(line, byWidth, serialByWidth);
        if (n > 0) {
            fields = byWidth;
            return n;
        }
    }
    return plain;
}

// Whether a first field may start a result line: empty (its date and time
// then stay empty), or starting with a date "YYYY-MM-DD" that exists.
bool startsResultLine(Field f)
{
    if (trimmed(f).empty())
        return true;
    int y, m, d;
    if (!readNumber(f, 4, 4, '-', y) || !readNumber(f, 1, 2, '-', m) || !readNumber(f, 1, 2, 0, d))
        return false;
    return (f.empty() || !isDigit(f.front())) && QDate(y, m, d).isValid();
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

enum class LineKind {
    NoResult,   // no row: no ';', or a first field that is no date
    Row,        // every field read
    DamagedRow, // a row with cells left empty: fields that did not read or that the line lacks
};

// What the line is; its values go to row when one is given. Only this line
// fills the row: a cell it does not fill stays empty.
LineKind readLogLine(Field line, int number, TMyValues *row)
{
    // A crash can leave NULs where a line was to be written; the line
    // written after them is whole.
    while (!line.empty() && line.front() == '\0')
        line.remove_prefix(1);
    Fields fields;
    const size_t count = splitFields(line, fields);
    if (count == 0 || !startsResultLine(fields[0]))
        return LineKind::NoResult;
    const size_t have = std::min(count, fields.size());
    bool damaged = have < fields.size();
    if (row) {
        *row = TMyValues();
        row->values[0] = number;
    }
    QDate date;
    QTime time;
    if (readDateTime(fields[0], date, time)) {
        if (row) {
            row->values[1] = date;
            row->values[2] = time;
        }
    } else {
        damaged = true;
    }
    // The date-time field fills slots 1 and 2; field n from 2 on fills slot n + 1.
    for (size_t i = 1; i < have; ++i) {
        const int slot = int(i) + 2;
        if (!readField(slot, fields[i], row ? &row->values[size_t(slot)] : nullptr))
            damaged = true;
    }
    return damaged ? LineKind::DamagedRow : LineKind::Row;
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
    damage_ = {};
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
        switch (readLogLine(line, cursor_.line, nullptr)) {
        case LineKind::NoResult:
            damage_.left_out.add(cursor_.line);
            break;
        case LineKind::DamagedRow:
            damage_.unreadable.add(cursor_.line);
            [[fallthrough]];
        case LineKind::Row:
            ++count_;
            break;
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
        if (!isBlank(line) && readLogLine(line, c.line, &c.values) != LineKind::NoResult) {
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
