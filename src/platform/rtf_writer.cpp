#include "platform/rtf_writer.h"

#include "common/win1252.h"

#include <vector>

namespace {

// Fonts differ when any of name, family or charset differs, so one name with two charsets gets two
// table entries.
struct FontKey {
    QString name;
    RtfFontFamily family;
    int charset;
    bool operator==(const FontKey &) const = default;
};

const char *familyWord(RtfFontFamily f)
{
    switch (f) {
    case RtfFontFamily::roman:
        return "\\froman";
    case RtfFontFamily::swiss:
        return "\\fswiss";
    case RtfFontFamily::modern:
        return "\\fmodern";
    case RtfFontFamily::script:
        return "\\fscript";
    case RtfFontFamily::decor:
        return "\\fdecor";
    case RtfFontFamily::tech:
        return "\\ftech";
    case RtfFontFamily::bidi:
        return "\\fbidi";
    case RtfFontFamily::nil:
        break;
    }
    return "\\fnil";
}

QByteArray number(int64_t v)
{
    return QByteArray::number(qlonglong(v));
}

// Fonts and colours in the order they first appear, so that the tables
// are the same for the same text.
class Tables {
public:
    // Reads every run, empty ones too, and each paragraph's end format. A document with no
    // paragraphs gets an unnamed \fnil entry, so the \deff0 in the header still names a font.
    explicit Tables(const RtfDocument &doc)
    {
        for (const RtfParagraph &p : doc.paragraphs) {
            for (const RtfRun &r : p.runs)
                add(r.format);
            add(p.end_format);
        }
        if (fonts_.empty())
            fonts_.push_back(FontKey{QString(), RtfFontFamily::nil, 0});
    }

    // The constructor added every format's key, so the lookup finds it; a missing key would give
    // 0.
    int font(const RtfCharFormat &f) const { return indexOf(fonts_, key(f)); }
    // Entry 0 of the colour table is the automatic colour.
    int color(int64_t rgb) const { return rgb < 0 ? 0 : indexOf(colors_, rgb) + 1; }

    QByteArray fontTable() const
    {
        QByteArray out = "{\\fonttbl";
        for (size_t i = 0; i < fonts_.size(); ++i) {
            const FontKey &k = fonts_[i];
            QString name = k.name;
            name.remove(u';'); // a ';' would end the entry
            // E.g. font 0 named Arial, swiss, charset 0 gives {\f0\fswiss\fcharset0 Arial;}; the
            // space ends the control word before the name.
            out += "{\\f" + number(qlonglong(i)) + familyWord(k.family) + "\\fcharset" + number(k.charset) +
                   ' ' + escapeText(name, Where::font_name) + ";}";
        }
        return out + '}';
    }

    QByteArray colorTable() const
    {
        QByteArray out = "{\\colortbl ;";
        // The table opens with an empty entry for the automatic colour, so stored colour i has
        // index i+1; 0x336699 writes \red51\green102\blue153;.
        for (int64_t c : colors_)
            out += "\\red" + number((c >> 16) & 0xFF) + "\\green" + number((c >> 8) & 0xFF) + "\\blue" +
                   number(c & 0xFF) + ';';
        return out + '}';
    }

    // A font name has no tabs or line breaks: its characters are written as
    // they are, as the reader reads them there.
    enum class Where { text, font_name };
    static QByteArray escapeText(const QString &text, Where where = Where::text);

private:
    static FontKey key(const RtfCharFormat &f) { return FontKey{f.font, f.family, f.charset}; }

    template <typename T> static int indexOf(const std::vector<T> &v, const T &x)
    {
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] == x)
                return int(i);
        return 0;
    }

    void add(const RtfCharFormat &f)
    {
        addUnique(fonts_, key(f));
        // A negative value means no colour and stays out. Stored colours are masked to 24 bits, as
        // charFormat masks them before the lookup.
        for (int64_t c : {f.color, f.background})
            if (c >= 0)
                addUnique(colors_, c & 0xFFFFFF);
    }

    template <typename T> static void addUnique(std::vector<T> &v, const T &x)
    {
        for (const T &y : v)
            if (y == x)
                return;
        v.push_back(x);
    }

    std::vector<FontKey> fonts_;
    std::vector<int64_t> colors_;
};

QByteArray Tables::escapeText(const QString &text, Where where)
{
    QByteArray out;
    out.reserve(text.size());
    const bool inText = where == Where::text;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Backslash and braces would start control words or groups, so each is escaped.
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\t' && inText) {
            out += "\\tab ";
        } else if (c == rtf_line_break && inText) {
            out += "\\line ";
        } else if (u < 0x20) {
            // Other control characters have no place in the text (the
            // reader drops them too), nor has a tab in a font name.
        } else if (u < 0x80) {
            out += char(u);
        } else {
            // A result of "?" is taken to mean no Windows-1252 byte exists; a literal '?' never
            // gets here, being ASCII. E.g. 'é' gives \'e9.
            const QByteArray b = toWin1252(QString(c));
            if (b != "?") {
                static const char hex[] = "0123456789abcdef";
                const auto v = static_cast<unsigned char>(b[0]);
                out += "\\'";
                out += hex[v >> 4];
                out += hex[v & 0xF];
            } else {
                // \u takes a signed 16-bit number.
                out += "\\u" + number(int16_t(u)) + '?';
            }
        }
    }
    return out;
}

QByteArray charFormat(const Tables &t, const RtfCharFormat &f)
{
    // \plain resets every character property first, so bold or a colour from the previous run does
    // not carry over.
    QByteArray out = "\\plain\\f" + number(t.font(f)) + "\\fs" + number(f.size);
    if (f.bold)
        out += "\\b";
    if (f.italic)
        out += "\\i";
    if (f.underline)
        out += "\\ul";
    if (f.strike)
        out += "\\strike";
    if (f.color >= 0)
        out += "\\cf" + number(t.color(f.color & 0xFFFFFF));
    if (f.background >= 0)
        out += "\\highlight" + number(t.color(f.background & 0xFFFFFF));
    return out;
}

QByteArray paragraphFormat(const RtfParagraph &p)
{
    QByteArray out = "\\pard";
    switch (p.align) {
    case RtfAlign::center:
        out += "\\qc";
        break;
    case RtfAlign::right:
        out += "\\qr";
        break;
    case RtfAlign::justify:
        out += "\\qj";
        break;
    case RtfAlign::left:
        break;
    }
    if (p.left_indent)
        out += "\\li" + number(p.left_indent);
    if (p.right_indent)
        out += "\\ri" + number(p.right_indent);
    if (p.first_indent)
        out += "\\fi" + number(p.first_indent);
    return out;
}

} // namespace

QByteArray write_rtf(const RtfDocument &doc)
{
    const Tables tables(doc);
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1";
    out += tables.fontTable() + "\r\n" + tables.colorTable() + "\r\n";
    for (const RtfParagraph &p : doc.paragraphs) {
        out += paragraphFormat(p);
        for (const RtfRun &r : p.runs) {
            if (r.text.isEmpty())
                continue;
            // The space ends the last control word, so text starting with a letter or digit is not
            // read as part of it.
            out += charFormat(tables, r.format) + ' ' + Tables::escapeText(r.text);
        }
        // The end format gives the paragraph mark its own character format before \par.
        out += charFormat(tables, p.end_format) + "\\par\r\n";
    }
    out += "}\r\n";
    return out;
}
