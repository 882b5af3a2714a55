/*
 * Turns fixed-column language-file lines into changes to windows, message texts and step-group
 * captions, and builds the master and difference files from the same column layout. Text comes in
 * through readLanguageFile or languageFileLines, is parsed line by line by parseLanguageLine,
 * filtered by languageLineApplies, and dispatched by applyLanguageLines to the MessageTable, the
 * GbHeaders or the LanguageTarget. Writing runs the other way: masterComponentLine,
 * masterWindowLine and masterTableLine place names so that parseLanguageLine finds them again.
 * languageLineKey then lets writeLanguageFile drop lines a reference file already holds.
 */
#include "app/language_file.h"

#include "app/messages.h"
#include "common/str_convert.h"
#include "common/whole_file.h"
#include "common/win1252.h"

#include <QFile>

namespace {

// Splitting keeps the first 101 parts, so a text with 105 semicolon-separated parts loses its last
// 4.
constexpr int kMaxParts = 101;

// Padding to 30 characters lines the window up with columns 3-32 and the component with columns
// 35-64, as parseLanguageLine reads them.
QString padName(const QString &name)
{
    // A longer name is written whole and shifts the following columns.
    return name.leftJustified(30, u' ', false);
}

} // namespace

QString trimControl(const QString &text)
{
    // Every character with a code of 32 or less counts as blank, so tabs, CR and NUL are trimmed
    // as well as spaces; an all-blank text gives the empty string.
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= u' ')
        ++b;
    while (e > b && text[e - 1].unicode() <= u' ')
        --e;
    return text.mid(b, e - b);
}

LanguageLine parseLanguageLine(const QString &line)
{
    LanguageLine l;
    // Column 2 is never read; QString::mid past the end gives an empty string, so a short line
    // yields empty trailing fields and is not an error.
    l.kind = trimControl(line.mid(0, 1));
    l.window = trimControl(line.mid(2, 30));
    l.mark = trimControl(line.mid(32, 2));
    l.component = trimControl(line.mid(34, 30));
    l.text = trimControl(line.mid(64, 1024));
    return l;
}

bool languageLineApplies(const LanguageLine &line, int unit_type)
{
    // A unit_type other than 0 or 1 receives only the "X" lines.
    return line.mark == u"X" || (line.mark == u"T" && unit_type == 0) ||
           (line.mark == u"F" && unit_type == 1);
}

QStringList splitLanguageParts(const QString &text)
{
    // Empty parts are kept: "a;;b" gives three parts, and an empty text gives one empty part, so
    // parts.first() always exists.
    QStringList parts = text.split(u';');
    if (parts.size() > kMaxParts)
        parts.erase(parts.begin() + kMaxParts, parts.end());
    return parts;
}

bool readLanguageFile(const QString &path, QStringList *lines)
{
    // Cleared first, so on failure the caller sees no lines.
    lines->clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    *lines = languageFileLines(bytes);
    return true;
}

QStringList languageFileLines(const QByteArray &bytes)
{
    QString text = decodeTextFile(bytes);
    // CR LF, LF and a lone CR all end a line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Runs after the CR LF replacement; the other order would turn each CR LF into two breaks and
    // insert empty lines.
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // Only the one empty string left by a final line break is dropped: "a\r\nb\r\n" gives "a" and
    // "b".
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool isStepGroupName(const QString &window, const QString &component)
{
    // The step boxes are the main window's: the settings dialog's hidden
    // group "gb_speed_samples" begins the same way, and its line in a file
    // drawn from the master file would overwrite the step type's captions.
    return window == QLatin1String("Form1") && component.startsWith(QLatin1String("gb_sp"));
}

QString applyStepGroupHeader(GbHeaders &gb_headers, const QString &component, const QString &text)
{
    // Characters 9 and 10 as two hexadecimal digits; anything else is 0.
    const QString hex = component.mid(8, 2);
    // Example: "gb_sp0012A" has "2A" at positions 8 and 9, giving p = 2*16 + 10 = 42. A component
    // shorter than 10 characters, or a negative hexDigit result, leaves p at 0.
    int p = 0;
    for (const QChar c : hex) {
        const int d = hexDigit(c);
        if (hex.size() != 2 || d < 0) {
            p = 0;
            break;
        }
        p = p * 16 + d;
    }
    if (!text.contains(u';')) {
        for (int t = 0; t < GbHeaders::step_types; ++t)
            gb_headers.set(t, p, text);
        return text;
    }
    // Type t takes part t, or the last part when there are fewer than 9. "A;B;C" gives types 0 and
    // 1 "A" and "B", types 2-8 "C", and returns "C".
    QStringList parts = splitLanguageParts(text);
    if (parts.size() > GbHeaders::step_types)
        parts.erase(parts.begin() + GbHeaders::step_types, parts.end());
    for (int t = 0; t < GbHeaders::step_types; ++t)
        gb_headers.set(t, p, parts[std::min<qsizetype>(t, parts.size() - 1)]);
    return parts.last();
}

bool applyLanguageLines(const QStringList &lines, int unit_type, MessageTable &messages,
                        GbHeaders &gb_headers, LanguageTarget &target, QString *failedLine)
{
    for (const QString &raw : lines) {
        const LanguageLine l = parseLanguageLine(raw);
        if (!languageLineApplies(l, unit_type))
            continue;
        // "S" lines ignore the window and never stop the run; the component column holds the
        // index.
        if (l.kind == u"S") {
            messages.set(str2int(l.component), l.text); // outside 0..900 is ignored
            continue;
        }
        static const QString kinds = QStringLiteral("FLBGTXMRCY");
        // Unknown or multi-letter kinds are skipped without stopping.
        if (l.kind.size() != 1 || !kinds.contains(l.kind))
            continue;
        LanguageTarget::Outcome outcome = LanguageTarget::Missing;
        if (!target.hasWindow(l.window)) {
            outcome = LanguageTarget::Missing;
        } else if (l.kind == u"F") {
            outcome = target.setWindowCaption(l.window, l.text);
        } else if (l.kind == u"R") {
            const QStringList parts = splitLanguageParts(l.text);
            // The first part is the group caption and the rest are its items.
            outcome = target.setRadioGroup(l.window, l.component, parts.first(), parts.mid(1));
        } else if (l.kind == u"C") {
            outcome = target.setComboItems(l.window, l.component, splitLanguageParts(l.text));
        } else if (l.kind == u"Y") {
            outcome = target.setCheckListItems(l.window, l.component, splitLanguageParts(l.text));
        } else if (l.kind == u"G" && isStepGroupName(l.window, l.component)) {
            // The box must exist before its captions are kept.
            GbHeaders probe;
            const QString shown = applyStepGroupHeader(probe, l.component, l.text);
            outcome = target.setCaption(l.window, l.component, shown);
            if (outcome == LanguageTarget::Applied)
                applyStepGroupHeader(gb_headers, l.component, l.text);
        } else {
            outcome = target.setCaption(l.window, l.component, l.text);
        }
        if (outcome == LanguageTarget::Missing) {
            if (failedLine)
                *failedLine = raw;
            return false;
        }
    }
    return true;
}

QString masterComponentLine(QChar kind, const QString &window, const QString &component, const QString &text)
{
    // 1 + 1 + 30 + 2 + 30 = 64 characters precede the text, so it starts in column 65 as long as
    // both names fit in 30.
    return QString(kind) + u' ' + padName(window) + QStringLiteral("X ") + padName(component) + text;
}

QString masterWindowLine(const QString &window, const QString &caption)
{
    return masterComponentLine(u'F', window, window, caption);
}

QString masterTableLine(int index, const QString &text)
{
    // 7 + 25 + 2 characters reach column 34, and the zero-padded index (7 becomes "0007") plus 26
    // blanks reach column 64.
    return QStringLiteral("S Form1") + QString(25, u' ') + QStringLiteral("X ") +
           QStringLiteral("%1").arg(index, 4, 10, QChar(u'0')) + QString(26, u' ') + text;
}

QString languageLineKey(const QString &line)
{
    // The key covers kind, window, mark and component but not the text, so a translated line still
    // matches its reference line; upper-casing makes the match ignore case.
    return line.left(64).toUpper();
}

QSet<QString> readReferenceKeys(const QString &path)
{
    QSet<QString> keys;
    QStringList lines;
    if (!readLanguageFile(path, &lines))
        return keys;
    for (const QString &line : lines)
        keys.insert(languageLineKey(line));
    return keys;
}

bool writeLanguageFile(const QString &path, const QStringList &lines, const QSet<QString> *referenceKeys,
                       QString *error)
{
    QByteArray out;
    for (const QString &line : lines) {
        // With a reference, only lines whose key it lacks are written, which produces the
        // difference file.
        if (referenceKeys && referenceKeys->contains(languageLineKey(line)))
            continue;
        out += toWin1252(line);
        out += "\r\n";
    }
    QString reason;
    if (!writeWholeFile(path, out, &reason)) {
        // The failure reason from writeWholeFile is appended to the message given back.
        if (error)
            *error = QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason);
        return false;
    }
    return true;
}
