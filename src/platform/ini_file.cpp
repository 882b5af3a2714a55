/*
 * Reads, edits and writes ini text kept as a list of lines, each remembering its raw text and,
 * when it parses as one, its section header or key and raw value. fromBytes builds that list and
 * toBytes joins the raw texts back; every lookup first finds a section's line range with
 * sectionRange, and findKey searches only inside it. Writers change or insert single lines and
 * rebuild only their text, so untouched lines come back byte for byte apart from line ends, which
 * are always CR LF on output.
 */
#include "platform/ini_file.h"

#include "common/whole_file.h"
#include "common/win1252.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Only space and tab count as blanks; other whitespace stays part of names and values.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString trimBlanks(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Decimal with an optional sign; the whole text must be the number.
bool parseDecimal(const QString &text, int64_t min, int64_t max, int64_t *out)
{
    const QString t = trimBlanks(text);
    if (t.isEmpty())
        return false;
    qsizetype i = 0;
    bool neg = false;
    if (t[0] == u'+' || t[0] == u'-') {
        neg = t[0] == u'-';
        ++i;
    }
    if (i >= t.size())
        return false;
    // Accumulate negatively so that the minimum value fits.
    int64_t v = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        const int d = c - u'0';
        // Stops before v * 10 - d could go below INT64_MIN; the test uses the negative side, where
        // the range is one larger.
        if (v < (INT64_MIN + d) / 10)
            return false;
        v = v * 10 - d;
    }
    if (!neg) {
        if (v == INT64_MIN)
            return false;
        v = -v;
    }
    if (v < min || v > max)
        return false;
    *out = v;
    return true;
}

} // namespace

IniFile::IniFile(const QString &path)
{
    load(path);
}

bool IniFile::load(const QString &path)
{
    m_path = path;
    m_lines.clear();
    // Only a regular file is read: a named pipe at the name would hold the
    // program up for good.
    QByteArray bytes;
    if (!readWholeFile(path, &bytes))
        return false;
    fromBytes(bytes);
    return true;
}

void IniFile::fromBytes(const QByteArray &bytes)
{
    m_lines.clear();
    const QString text = fromWin1252(bytes);
    QStringList rows = text.split(u'\n');
    // A final newline leaves an empty last piece; dropping it keeps "a=1\r\n" as one line, so
    // toBytes does not add a blank line on every round trip.
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    QString current;
    for (QString row : rows) {
        if (row.endsWith(u'\r'))
            row.chop(1);
        Line line;
        line.text = row;
        const QString t = trimBlanks(row);
        // The trimmed text is tested, so a header may have leading blanks; without ']' the name is
        // the rest of the line after '['.
        if (t.startsWith(u'[')) {
            const qsizetype close = t.indexOf(u']');
            line.isSection = true;
            line.section = trimBlanks(t.mid(1, close < 0 ? -1 : close - 1));
            current = line.section;
        } else {
            const qsizetype eq = row.indexOf(u'=');
            // Any other row with '=' past its first character becomes a key line, its value kept
            // untrimmed; rows starting with '=' or without '=' keep an empty key and are never
            // found by findKey.
            if (eq > 0) {
                line.key = trimBlanks(row.left(eq));
                line.value = row.mid(eq + 1);
            }
        }
        m_lines.push_back(line);
    }
}

QByteArray IniFile::toBytes() const
{
    QByteArray out;
    for (const Line &line : m_lines) {
        out += toWin1252(line.text);
        out += "\r\n";
    }
    return out;
}

// Only the first header of that name counts: lines under a later header with the same name are
// never searched or written. The range ends at the next header or the end of the file.
std::pair<int, int> IniFile::sectionRange(const QString &section) const
{
    const int n = static_cast<int>(m_lines.size());
    for (int i = 0; i < n; ++i) {
        if (!m_lines[i].isSection || !sameName(m_lines[i].section, section))
            continue;
        int end = i + 1;
        while (end < n && !m_lines[end].isSection)
            ++end;
        return {i + 1, end};
    }
    return {-1, -1};
}

int IniFile::findKey(const QString &section, const QString &key) const
{
    const auto [first, end] = sectionRange(section);
    // The first >= 0 test makes a missing section ({-1, -1}) give no loop at all.
    for (int i = first; first >= 0 && i < end; ++i)
        if (!m_lines[i].key.isEmpty() && sameName(m_lines[i].key, key))
            return i;
    return -1;
}

bool IniFile::sectionExists(const QString &section) const
{
    return sectionRange(section).first >= 0;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return findKey(section, key) >= 0;
}

QStringList IniFile::sections() const
{
    QStringList out;
    // Names repeated in the file, in any case, are listed once, in the spelling first seen.
    for (const Line &line : m_lines)
        if (line.isSection && !out.contains(line.section, Qt::CaseInsensitive))
            out << line.section;
    return out;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    const auto [first, end] = sectionRange(section);
    for (int i = first; first >= 0 && i < end; ++i)
        if (!m_lines[i].key.isEmpty() && !out.contains(m_lines[i].key, Qt::CaseInsensitive))
            out << m_lines[i].key;
    return out;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const int i = findKey(section, key);
    if (i < 0)
        return def;
    // Example: a raw value of two blanks, then "\" a b \"", then a blank, trims to the quoted text
    // and then loses the quotes, leaving " a b " with its inner blanks.
    QString v = trimBlanks(m_lines[i].value);
    // One pair of surrounding quotes goes, so blanks inside them survive.
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
        v = v.mid(1, v.size() - 2);
    return v;
}

int32_t IniFile::readInteger(const QString &section, const QString &key, int32_t def) const
{
    int64_t v;
    // An absent key reads as an empty string, which parseDecimal rejects, so def comes back; so
    // does text out of the int32 range.
    if (!parseDecimal(readString(section, key, QString()), INT32_MIN, INT32_MAX, &v))
        return def;
    return static_cast<int32_t>(v);
}

int64_t IniFile::readInt64(const QString &section, const QString &key, int64_t def) const
{
    int64_t v;
    if (!parseDecimal(readString(section, key, QString()), INT64_MIN, INT64_MAX, &v))
        return def;
    return v;
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    // def travels as 1 or 0 through readInteger, so a missing or non-integer value gives def and
    // any other integer, such as -3, gives true.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const int i = findKey(section, key);
    if (i >= 0) {
        // The line is rebuilt from the stored key, which keeps its spelling from the file, and the
        // new value; blanks around '=' and anything else on the old line are lost.
        Line &line = m_lines[i];
        line.value = value;
        line.text = line.key + u'=' + value;
        return;
    }
    Line line;
    line.key = key;
    line.value = value;
    line.text = key + u'=' + value;
    auto [first, end] = sectionRange(section);
    // A new section is appended with the name spelled as given, straight after the last line of
    // the file.
    if (first < 0) {
        Line header;
        header.isSection = true;
        header.section = section;
        header.text = u'[' + section + u']';
        m_lines.push_back(header);
        m_lines.push_back(line);
        return;
    }
    // After the section's last key, so trailing blank lines stay between sections.
    int at = end;
    // Example: a section whose lines are k1, k2 and two blank lines gets the new key after k2,
    // leaving the blank lines before the next header.
    while (at > first && trimBlanks(m_lines[at - 1].text).isEmpty())
        --at;
    m_lines.insert(m_lines.begin() + at, line);
}

void IniFile::writeInteger(const QString &section, const QString &key, int64_t value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    const int i = findKey(section, key);
    // Only the first matching line in the first section of that name goes.
    if (i >= 0)
        m_lines.erase(m_lines.begin() + i);
}

bool IniFile::save()
{
    return saveAs(m_path);
}

bool IniFile::saveAs(const QString &path)
{
    m_error.clear();
    // m_path changes only after a successful write, so after a failed saveAs, save() still targets
    // the previous file.
    if (!writeWholeFile(path, toBytes())) {
        m_error = QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    m_path = path;
    return true;
}
