/*
 * Reads RTF bytes into an RtfDocument, or plain text when the bytes do not start with "{\rtf"
 * after leading whitespace. RtfParser walks the bytes once. A '{' saves the current GroupState and
 * the matching '}' restores it. Control words act according to the group's destination: text, the
 * font table, the colour table, or skipped. Characters are added to runs whose format is resolved
 * against the font and colour tables at that moment, so the tables must come before the text that
 * uses them. \par closes a paragraph with the paragraph state current at that point.
 */
#include "platform/rtf_reader.h"

#include "common/str_convert.h"
#include "common/win1252.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

// Groups nested deeper than this are still counted, so braces stay paired,
// but they no longer get a state of their own: a file of nothing but '{'
// must not eat the memory.
constexpr int kMaxStateDepth = 200;
// A control word is at most 32 letters; its parameter is clamped to int.
constexpr int kMaxWordLength = 32;
// Sizes and indents beyond what a page can hold are cut to it.
constexpr int kMaxSize = 3276;    // half points
constexpr int kMaxIndent = 31680; // twips, 22 inches

// Clamps indents to ±22 inches, so an oversized \li, \ri or \fi still gives a usable paragraph.
int indent(int twips)
{
    return std::clamp(twips, -kMaxIndent, kMaxIndent);
}

enum class Dest { text, font_table, color_table, skip };

// Destinations whose content is no text of the document.
const QStringList kSkippedDestinations = {
    QStringLiteral("info"),
    QStringLiteral("stylesheet"),
    QStringLiteral("pict"),
    QStringLiteral("object"),
    QStringLiteral("header"),
    QStringLiteral("headerl"),
    QStringLiteral("headerr"),
    QStringLiteral("headerf"),
    QStringLiteral("footer"),
    QStringLiteral("footerl"),
    QStringLiteral("footerr"),
    QStringLiteral("footerf"),
    QStringLiteral("footnote"),
    QStringLiteral("annotation"),
    QStringLiteral("fldinst"),
    QStringLiteral("filetbl"),
    QStringLiteral("revtbl"),
    QStringLiteral("listtable"),
    QStringLiteral("listoverridetable"),
    QStringLiteral("xe"),
    QStringLiteral("tc"),
    QStringLiteral("nonshppict"),
};

// Holds indices, not names or colours. format() resolves them when each character is added.
struct CharState {
    int font = -1; // font table index; -1: the document's default font
    int size = 24;
    bool bold = false, italic = false, underline = false, strike = false;
    // Index 0 maps to -1 because colorAt accepts only indices above 0.
    int color = 0;      // colour table index; 0: automatic
    int background = 0; // colour table index; 0: none
};

struct ParaState {
    RtfAlign align = RtfAlign::left;
    int left_indent = 0, right_indent = 0, first_indent = 0;
};

struct GroupState {
    CharState chr;
    ParaState para;
    int uc = 1; // characters that stand in for a \uN character
    Dest dest = Dest::text;
};

struct FontEntry {
    QString name;
    RtfFontFamily family = RtfFontFamily::nil;
    int charset = 0;
};

// any stays false when an entry has no red, green or blue word. Such an entry becomes -1, as the
// empty first entry of a table does.
struct Color {
    int64_t rgb = -1;
    int red = 0, green = 0, blue = 0;
    bool any = false;
};

class RtfParser {
public:
    explicit RtfParser(const QByteArray &bytes) : in_(bytes) {}

    // Stops at the end of the bytes or at the brace that closes the outermost group. A font entry
    // still open is saved, and a last paragraph without \par is kept only if it has text.
    RtfDocument run()
    {
        while (pos_ < in_.size() && !finished_)
            step();
        flushFont();
        if (!paragraph_.runs.empty())
            endParagraph();
        return std::move(doc_);
    }

private:
    void step()
    {
        // CR, LF and NUL are no text in RTF. Other bytes below 0x20, except tab, are dropped. Each
        // byte from 0x20 up is decoded on its own as Windows-1252.
        const char c = in_[pos_++];
        switch (c) {
        case '{':
            openGroup();
            return;
        case '}':
            closeGroup();
            return;
        case '\\':
            control();
            return;
        case '\r':
        case '\n':
        case '\0':
            return;
        default:
            if (c == '\t')
                character(u'\t');
            else if (static_cast<unsigned char>(c) >= 0x20)
                character(fromWin1252(&c, 1).at(0));
        }
    }

    void openGroup()
    {
        skip_fallback_ = 0;
        ++depth_;
        // Beyond the depth limit, no state is saved. Changes made inside such a group stay in
        // effect until a saved group closes.
        if (int(stack_.size()) < kMaxStateDepth)
            stack_.push_back(state_);
        else
            ++overflow_;
    }

    void closeGroup()
    {
        skip_fallback_ = 0;
        if (depth_ == 0)
            return; // a stray brace outside every group
        --depth_;
        // A font entry written in its own braces and closed without ';' is saved here.
        if (state_.dest == Dest::font_table)
            flushFont();
        if (overflow_ > 0) {
            --overflow_;
        } else if (!stack_.empty()) {
            state_ = stack_.back();
            stack_.pop_back();
        }
        // The closing brace of the outermost group ends the document.
        if (depth_ == 0)
            finished_ = true;
    }

    // A backslash at the very end of the input does nothing.
    void control()
    {
        if (pos_ >= in_.size())
            return;
        const char c = in_[pos_];
        if (isLetter(c)) {
            controlWord();
            return;
        }
        ++pos_;
        if (c == '\'') {
            hexCharacter();
            return;
        }
        if (consumeFallback())
            return;
        switch (c) {
        case '\\':
        case '{':
        case '}':
            character(QChar::fromLatin1(c));
            break;
        case '~':
            character(QChar(0x00A0));
            break;
        case '_':
            character(QChar(0x2011));
            break;
        case '*':
            // An optional destination: nothing here knows one.
            state_.dest = Dest::skip;
            break;
        case '\r':
        case '\n':
            // A backslash before a line break acts as \par.
            word(QStringLiteral("par"), false, 0);
            break;
        default:
            break; // \- optional hyphen, \| \: and unknown symbols
        }
    }

    void hexCharacter()
    {
        // Digits that are there are taken even when the pair is incomplete,
        // so that a cut escape leaves no stray digit in the text.
        int value = 0;
        int digits = 0;
        while (digits < 2 && pos_ < in_.size() && hexDigit(QChar::fromLatin1(in_[pos_])) >= 0) {
            value = value * 16 + hexDigit(QChar::fromLatin1(in_[pos_]));
            ++pos_;
            ++digits;
        }
        if (digits < 2)
            return;
        const char b = char(value);
        character(fromWin1252(&b, 1).at(0));
    }

    // Every letter is consumed, but only the first 32 are kept. The value is clamped to INT_MAX
    // while it is read, so it never overflows and can be negated safely. "\fs99999999999" reads as
    // INT_MAX, which \fs then cuts to kMaxSize.
    void controlWord()
    {
        QString name;
        while (pos_ < in_.size() && isLetter(in_[pos_])) {
            if (name.size() < kMaxWordLength)
                name += QChar::fromLatin1(in_[pos_]);
            ++pos_;
        }
        bool hasParam = false;
        bool negative = false;
        // A '-' counts as a sign only when a digit follows it.
        if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && isDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        int64_t value = 0;
        while (pos_ < in_.size() && isDigit(in_[pos_])) {
            hasParam = true;
            value = std::min<int64_t>(value * 10 + (in_[pos_] - '0'), std::numeric_limits<int>::max());
            ++pos_;
        }
        if (pos_ < in_.size() && in_[pos_] == ' ')
            ++pos_; // the delimiter belongs to the word
        if (name == QLatin1String("bin")) {
            // Raw bytes follow; they may hold braces.
            pos_ += std::min<qsizetype>(hasParam ? value : 0, in_.size() - pos_);
            return;
        }
        if (consumeFallback())
            return;
        word(name, hasParam, int(negative ? -value : value));
    }

    void word(const QString &w, bool hasParam, int param)
    {
        // Once a group is skipped, every word in it is ignored. Nested groups copy this state, so
        // they are skipped too.
        if (state_.dest == Dest::skip)
            return;
        // A destination word changes only the current group's state; its closing brace returns to
        // the enclosing destination.
        if (w == QLatin1String("fonttbl")) {
            state_.dest = Dest::font_table;
            return;
        }
        if (w == QLatin1String("colortbl")) {
            state_.dest = Dest::color_table;
            return;
        }
        if (kSkippedDestinations.contains(w)) {
            state_.dest = Dest::skip;
            return;
        }
        if (state_.dest == Dest::font_table) {
            fontTableWord(w, param);
            return;
        }
        if (state_.dest == Dest::color_table) {
            colorTableWord(w, param);
            return;
        }
        textWord(w, hasParam, param);
    }

    void textWord(const QString &w, bool hasParam, int param)
    {
        CharState &chr = state_.chr;
        ParaState &para = state_.para;
        const bool on = !hasParam || param != 0;
        if (w == QLatin1String("par"))
            endParagraph();
        else if (w == QLatin1String("line"))
            character(rtf_line_break);
        else if (w == QLatin1String("tab"))
            character(u'\t');
        else if (w == QLatin1String("u"))
            unicodeCharacter(param);
        else if (w == QLatin1String("uc"))
            state_.uc = std::clamp(param, 0, 10);
        else if (w == QLatin1String("deff"))
            default_font_ = param;
        else if (w == QLatin1String("pard"))
            para = ParaState();
        else if (w == QLatin1String("ql"))
            para.align = RtfAlign::left;
        else if (w == QLatin1String("qc"))
            para.align = RtfAlign::center;
        else if (w == QLatin1String("qr"))
            para.align = RtfAlign::right;
        else if (w == QLatin1String("qj"))
            para.align = RtfAlign::justify;
        else if (w == QLatin1String("li"))
            para.left_indent = indent(param);
        else if (w == QLatin1String("ri"))
            para.right_indent = indent(param);
        else if (w == QLatin1String("fi"))
            para.first_indent = indent(param);
        else if (w == QLatin1String("plain"))
            chr = CharState();
        else if (w == QLatin1String("f"))
            chr.font = param;
        else if (w == QLatin1String("fs"))
            chr.size = hasParam && param > 0 ? std::min(param, kMaxSize) : 24;
        else if (w == QLatin1String("b"))
            chr.bold = on;
        else if (w == QLatin1String("i"))
            chr.italic = on;
        else if (w == QLatin1String("ul"))
            chr.underline = on;
        else if (w == QLatin1String("ulnone"))
            chr.underline = false;
        else if (w == QLatin1String("strike"))
            chr.strike = on;
        else if (w == QLatin1String("cf"))
            chr.color = param;
        else if (w == QLatin1String("highlight") || w == QLatin1String("cb"))
            chr.background = param;
        // Anything else (\rtf, \ansi, \ansicpg and words outside the
        // subset) changes nothing here.
    }

    void fontTableWord(const QString &w, int param)
    {
        static const QHash<QString, RtfFontFamily> families = {
            {QStringLiteral("fnil"), RtfFontFamily::nil},
            {QStringLiteral("froman"), RtfFontFamily::roman},
            {QStringLiteral("fswiss"), RtfFontFamily::swiss},
            {QStringLiteral("fmodern"), RtfFontFamily::modern},
            {QStringLiteral("fscript"), RtfFontFamily::script},
            {QStringLiteral("fdecor"), RtfFontFamily::decor},
            {QStringLiteral("ftech"), RtfFontFamily::tech},
            {QStringLiteral("fbidi"), RtfFontFamily::bidi},
        };
        if (w == QLatin1String("f")) {
            flushFont();
            font_index_ = param;
            font_ = FontEntry();
        } else if (w == QLatin1String("fcharset")) {
            font_.charset = param;
        } else if (auto it = families.find(w); it != families.end()) {
            font_.family = *it;
        } else if (w == QLatin1String("u")) {
            unicodeCharacter(param);
        }
    }

    void colorTableWord(const QString &w, int param)
    {
        // Components are clamped to 0–255, so packing them into 0xRRGGBB cannot spill into the
        // next byte.
        const int v = std::clamp(param, 0, 255);
        if (w == QLatin1String("red"))
            color_.red = v;
        else if (w == QLatin1String("green"))
            color_.green = v;
        else if (w == QLatin1String("blue"))
            color_.blue = v;
        else
            return;
        color_.any = true;
    }

    void unicodeCharacter(int param)
    {
        const int code = param < 0 ? param + 65536 : param;
        if (code >= 0x20 && code <= 0xFFFF) // control characters are no text
            character(QChar(char16_t(code)));
        skip_fallback_ = state_.uc;
    }

    // The characters after \uN that stand in for it are dropped.
    bool consumeFallback()
    {
        if (skip_fallback_ == 0)
            return false;
        --skip_fallback_;
        return true;
    }

    void character(QChar c)
    {
        if (consumeFallback())
            return;
        // Control characters are no text (the writer drops them too); a tab
        // is, except in a font name.
        if (c.unicode() < 0x20 && (c != u'\t' || state_.dest == Dest::font_table))
            return;
        switch (state_.dest) {
        case Dest::skip:
            return;
        case Dest::font_table:
            if (c == u';')
                flushFont();
            else if (font_index_ >= 0)
                font_.name += c;
            return;
        case Dest::color_table:
            if (c == u';') {
                // Packs the components: red 255, green 128 and blue 0 give 0xFF8000. An entry with
                // no component gives -1.
                colors_.push_back(color_.any ? (int64_t(color_.red) << 16) | (color_.green << 8) | color_.blue
                                             : -1);
                color_ = Color();
            }
            return;
        case Dest::text:
            break;
        }
        const RtfCharFormat f = format(state_.chr);
        // A new run starts only when the format differs from the last run's, so neighbouring
        // characters with the same look share one run.
        if (paragraph_.runs.empty() || paragraph_.runs.back().format != f)
            paragraph_.runs.push_back(RtfRun{QString(), f});
        paragraph_.runs.back().text += c;
    }

    void flushFont()
    {
        if (font_index_ < 0)
            return;
        font_.name = font_.name.trimmed();
        // A later entry with the same index replaces the earlier one.
        fonts_.insert(font_index_, font_);
        font_index_ = -1;
        font_ = FontEntry();
    }

    void endParagraph()
    {
        // Paragraph properties are read at \par, so a property set anywhere before \par applies to
        // the whole paragraph. An empty paragraph is still kept.
        const ParaState &p = state_.para;
        paragraph_.align = p.align;
        paragraph_.left_indent = p.left_indent;
        paragraph_.right_indent = p.right_indent;
        paragraph_.first_indent = p.first_indent;
        paragraph_.end_format = format(state_.chr);
        doc_.paragraphs.push_back(std::move(paragraph_));
        paragraph_ = RtfParagraph();
    }

    RtfCharFormat format(const CharState &c) const
    {
        RtfCharFormat f;
        // A font of -1 falls back to the \deff index. An index missing from the table keeps the
        // default empty font name and the nil family.
        const auto font = fonts_.constFind(c.font >= 0 ? c.font : default_font_);
        if (font != fonts_.cend()) {
            f.font = font->name;
            f.family = font->family;
            f.charset = font->charset;
        }
        f.size = c.size;
        f.bold = c.bold;
        f.italic = c.italic;
        f.underline = c.underline;
        f.strike = c.strike;
        f.color = colorAt(c.color);
        f.background = colorAt(c.background);
        return f;
    }

    int64_t colorAt(int index) const
    {
        // Index 0, and any index outside the table, gives -1.
        return index > 0 && index < int(colors_.size()) ? colors_[index] : -1;
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // A reference, not a copy: the bytes must outlive the parser, which read_rtf ensures by
    // running it within one call.
    const QByteArray &in_;
    qsizetype pos_ = 0;
    int depth_ = 0;
    int overflow_ = 0;
    bool finished_ = false;
    int skip_fallback_ = 0;
    GroupState state_;
    std::vector<GroupState> stack_;

    int default_font_ = 0;
    QHash<int, FontEntry> fonts_;
    int font_index_ = -1; // entry being read in the font table
    FontEntry font_;
    std::vector<int64_t> colors_;
    Color color_;

    RtfDocument doc_;
    RtfParagraph paragraph_;
};

RtfDocument plainText(const QByteArray &bytes)
{
    RtfDocument doc;
    QString text = decodeTextFile(bytes);
    // CR LF, a lone CR (old Mac files) and LF each end a line; other control
    // characters are dropped as the RTF reader drops them.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\n' && c != u'\t'; });
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A final line break ends the last line rather than opening a new one.
        if (i == lines.size() - 1 && lines[i].isEmpty() && i > 0)
            break;
        RtfParagraph p;
        if (!lines[i].isEmpty())
            p.runs.push_back(RtfRun{lines[i], RtfCharFormat()});
        doc.paragraphs.push_back(std::move(p));
    }
    return doc;
}

} // namespace

RtfDocument read_rtf(const QByteArray &bytes)
{
    // Spaces, tabs, CR and LF are skipped only for the "{\rtf" check. The parser is then given the
    // full bytes.
    const qsizetype start = [&] {
        qsizetype i = 0;
        while (i < bytes.size() &&
               (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
            ++i;
        return i;
    }();
    if (!bytes.mid(start, 5).startsWith("{\\rtf"))
        return plainText(bytes);
    return RtfParser(bytes).run();
}
