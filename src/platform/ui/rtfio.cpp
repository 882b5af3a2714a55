/*
 * Converts between a QTextDocument and the plain RtfDocument form, and pairs that with read_rtf
 * and write_rtf to turn RTF bytes into a document and back. The helpers in the anonymous namespace
 * map formats in each direction: indents in twips against pixels, RTF font families against Qt
 * style hints, character runs and paragraph alignment. load_file and save_file add the file access
 * and the error text around read and write.
 */
#include "platform/ui/rtfio.h"

#include "common/whole_file.h"
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"

#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace {

// Indents are twips in RTF and pixels at 96 dpi in the document.
constexpr double kTwipsPerPixel = 15.0;

// 15 twips per pixel, so a 720-twip indent becomes 48 pixels.
double pixels(int twips)
{
    return twips / kTwipsPerPixel;
}

// Rounds to the nearest twip: 48.03 pixels gives 720.45 and so 720.
int twips(double pixels)
{
    return int(std::lround(pixels * kTwipsPerPixel));
}

// A family with no matching hint, nil among them, leaves the font choice to Qt through AnyStyle.
QFont::StyleHint styleHint(RtfFontFamily f)
{
    switch (f) {
    case RtfFontFamily::roman:
        return QFont::Serif;
    case RtfFontFamily::swiss:
        return QFont::SansSerif;
    case RtfFontFamily::modern:
        return QFont::TypeWriter;
    case RtfFontFamily::script:
        return QFont::Cursive;
    case RtfFontFamily::decor:
        return QFont::Decorative;
    default:
        return QFont::AnyStyle;
    }
}

// Monospace folds into modern and Fantasy into decor, so reading such a file back yields
// TypeWriter or Decorative instead of the hint that was written.
RtfFontFamily fontFamily(QFont::StyleHint h)
{
    switch (h) {
    case QFont::Serif:
        return RtfFontFamily::roman;
    case QFont::SansSerif:
        return RtfFontFamily::swiss;
    case QFont::TypeWriter:
    case QFont::Monospace:
        return RtfFontFamily::modern;
    case QFont::Cursive:
        return RtfFontFamily::script;
    case QFont::Decorative:
    case QFont::Fantasy:
        return RtfFontFamily::decor;
    default:
        return RtfFontFamily::nil;
    }
}

QTextCharFormat charFormat(const RtfCharFormat &f)
{
    QTextCharFormat c;
    if (!f.font.isEmpty())
        c.setFontFamilies(QStringList{f.font});
    c.setFontStyleHint(styleHint(f.family));
    // The RTF size counts half-points: 24 becomes 12 pt.
    c.setFontPointSize(f.size / 2.0);
    c.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    c.setFontItalic(f.italic);
    c.setFontUnderline(f.underline);
    c.setFontStrikeOut(f.strike);
    // A negative colour means none was given, so the format keeps its default brush.
    if (f.color >= 0)
        c.setForeground(QColor(QRgb(f.color)));
    if (f.background >= 0)
        c.setBackground(QColor(QRgb(f.background)));
    return c;
}

// Missing family or size falls back to the document's default font; when that has no point size
// either, 24 half-points (12 pt) are written. Any weight from DemiBold up counts as bold, and
// reading it back gives Bold.
RtfCharFormat rtfFormat(const QTextCharFormat &c, const QFont &defaultFont)
{
    RtfCharFormat f;
    const QStringList families = c.fontFamilies().toStringList();
    f.font = families.isEmpty() ? defaultFont.family() : families.first();
    f.family = fontFamily(c.fontStyleHint());
    const double points = c.fontPointSize() > 0 ? c.fontPointSize() : defaultFont.pointSizeF();
    // For example, 10.5 pt becomes 21 half-points.
    f.size = points > 0 ? int(std::lround(points * 2)) : 24;
    f.bold = c.fontWeight() >= QFont::DemiBold;
    f.italic = c.fontItalic();
    f.underline = c.fontUnderline();
    f.strike = c.fontStrikeOut();
    if (c.foreground().style() != Qt::NoBrush)
        f.color = c.foreground().color().rgb() & 0xFFFFFF;
    if (c.background().style() != Qt::NoBrush)
        f.background = c.background().color().rgb() & 0xFFFFFF;
    return f;
}

QTextBlockFormat blockFormat(const RtfParagraph &p)
{
    QTextBlockFormat b;
    switch (p.align) {
    case RtfAlign::left:
        b.setAlignment(Qt::AlignLeft);
        break;
    case RtfAlign::center:
        b.setAlignment(Qt::AlignHCenter);
        break;
    case RtfAlign::right:
        b.setAlignment(Qt::AlignRight);
        break;
    case RtfAlign::justify:
        b.setAlignment(Qt::AlignJustify);
        break;
    }
    b.setLeftMargin(pixels(p.left_indent));
    b.setRightMargin(pixels(p.right_indent));
    b.setTextIndent(pixels(p.first_indent));
    return b;
}

// The order of the tests decides mixed flags: centre wins over justify, justify over right, and a
// trailing alignment counts as right.
RtfAlign rtfAlign(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return RtfAlign::center;
    if (a & Qt::AlignJustify)
        return RtfAlign::justify;
    if (a & (Qt::AlignRight | Qt::AlignTrailing))
        return RtfAlign::right;
    return RtfAlign::left;
}

} // namespace

namespace rtfio {

RtfDocument to_rtf_document(const QTextDocument *doc)
{
    RtfDocument out;
    const QFont defaultFont = doc->defaultFont();
    // Each block becomes one paragraph; empty or invalid fragments add no run.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        RtfParagraph p;
        const QTextBlockFormat b = block.blockFormat();
        p.align = rtfAlign(b.alignment());
        p.left_indent = twips(b.leftMargin());
        p.right_indent = twips(b.rightMargin());
        p.first_indent = twips(b.textIndent());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && fragment.length() > 0)
                p.runs.push_back(RtfRun{fragment.text(), rtfFormat(fragment.charFormat(), defaultFont)});
        }
        // The block's own character format is kept as end_format, so an empty paragraph still
        // brings back its font and size.
        p.end_format = rtfFormat(block.charFormat(), defaultFont);
        out.paragraphs.push_back(std::move(p));
    }
    return out;
}

void from_rtf_document(const RtfDocument &rtf, QTextDocument *doc)
{
    // A cleared document already holds one block, so the first paragraph formats that block
    // instead of inserting one; otherwise every loaded text would start with an empty paragraph.
    // With no paragraphs, one empty block is left.
    doc->clear();
    QTextCursor cursor(doc);
    // All insertions form one edit block, so they count as a single change of the document.
    cursor.beginEditBlock();
    bool first = true;
    for (const RtfParagraph &p : rtf.paragraphs) {
        if (first) {
            cursor.setBlockFormat(blockFormat(p));
            cursor.setBlockCharFormat(charFormat(p.end_format));
            first = false;
        } else {
            cursor.insertBlock(blockFormat(p), charFormat(p.end_format));
        }
        for (const RtfRun &r : p.runs)
            cursor.insertText(r.text, charFormat(r.format));
    }
    cursor.endEditBlock();
}

void read(const QByteArray &rtf, QTextDocument *doc)
{
    from_rtf_document(read_rtf(rtf), doc);
}

QByteArray write(const QTextDocument *doc)
{
    return write_rtf(to_rtf_document(doc));
}

bool load_file(const QString &file_name, QTextDocument *doc, QString *error)
{
    QFile f(file_name);
    // The document is touched only after the file is open, so a failed open leaves its text as it
    // was.
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open file \"%1\". %2")
                         .arg(QDir::toNativeSeparators(file_name), f.errorString());
        return false;
    }
    read(f.readAll(), doc);
    return true;
}

bool save_file(const QString &file_name, const QTextDocument *doc, QString *error)
{
    QString reason;
    // writeWholeFile supplies the reason, which goes after the file name in the message.
    if (writeWholeFile(file_name, write(doc), &reason))
        return true;
    if (error)
        *error =
            QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(file_name), reason);
    return false;
}

} // namespace rtfio
