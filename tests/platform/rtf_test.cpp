// The rich-text reader and writer: a round trip of everything they carry, a
// hand-written file as other editors write it, and broken input.
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace {

RtfCharFormat font(const QString &name, RtfFontFamily family = RtfFontFamily::swiss, int charset = 0)
{
    RtfCharFormat f;
    f.font = name;
    f.family = family;
    f.charset = charset;
    return f;
}

RtfRun run(const QString &text, RtfCharFormat f)
{
    return RtfRun{text, std::move(f)};
}

// The text of a document, its paragraphs ended by '\n'.
QString plain(const RtfDocument &doc)
{
    QString out;
    for (const RtfParagraph &p : doc.paragraphs) {
        for (const RtfRun &r : p.runs)
            out += r.text;
        out += u'\n';
    }
    return out;
}

// Every feature of the format once: fonts of each family with charsets,
// sizes, the four styles, text and background colours, the alignments,
// indents (a hanging first line too), tabs, line breaks, characters that
// need escaping, Windows-1252 and other characters, an empty paragraph.
RtfDocument everyFeature()
{
    RtfDocument doc;
    RtfCharFormat arial = font("Arial");
    RtfCharFormat times = font("Times New Roman", RtfFontFamily::roman);
    times.size = 60;
    times.bold = true;
    times.color = 0xFF0000;
    RtfCharFormat courier = font("Courier New", RtfFontFamily::modern, 2);
    courier.italic = true;
    courier.underline = true;
    courier.background = 0x00FF00;
    RtfCharFormat script = font("Brush Script", RtfFontFamily::script);
    script.strike = true;
    script.color = 0x0000FF;
    script.background = 0xFFFF00;
    RtfCharFormat others = font("Symbolic", RtfFontFamily::decor, 238);
    others.size = 17;

    RtfParagraph p1;
    p1.align = RtfAlign::center;
    p1.left_indent = 720;
    p1.right_indent = 360;
    p1.first_indent = -240;
    p1.runs = {run("Bold red ", times), run("plain\tafter tab", arial),
               run(QString("line") + rtf_line_break + "break", courier)};
    p1.end_format = arial;

    RtfParagraph p2;
    p2.align = RtfAlign::right;
    p2.runs = {run(u8"Grüße € \\ {braces} ÿ", script), run(u8"中文 and \U0001F527 tool", others)};
    p2.end_format = others;

    RtfParagraph empty;
    empty.align = RtfAlign::justify;
    empty.end_format = times;

    RtfParagraph p4;
    p4.runs = {run("nil family", font("Mystery", RtfFontFamily::nil)),
               run(" tech", font("T", RtfFontFamily::tech)), run(" bidi", font("B", RtfFontFamily::bidi))};
    p4.end_format = arial;

    doc.paragraphs = {p1, p2, empty, p4};
    return doc;
}

const char kHandWritten[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1031"
    "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}"
    "{\\f2\\fnil\\fcharset2{\\*\\panose 05000000000000000000}Symbol;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
    "{\\*\\generator Riched20 10.0.19041}{\\info{\\title Step {nested} info}{\\author x}}"
    "{\\stylesheet{\\s0 Normal;}}\\viewkind4\\uc1 \r\n"
    "\\pard\\sa200\\sl276\\slmult1\\qc\\f0\\fs44\\lang7 Gr\\'fc\\'dfe \\b fett\\b0  \\u8364? Euro\\par\r\n"
    "{\\pict\\wmetafile8\\picw10\\pich10 0123456789abcdef}{\\object\\objemb{\\*\\objdata 01}}"
    "\\pard\\li567\\fi-283\\cf1\\highlight2\\i kursiv\\i0\\cf0\\highlight0  {\\ul unter}\\ulnone  "
    "{\\strike weg}\\tab x\\line y\\par\r\n"
    "\\pard\\qr\\plain\\f1\\fs20\\cb2 \\uc2\\u20013\\'3f\\'3f\\uc1 \\u-10179?\\u-8704?\\par\r\n"
    "\\pard\\qj\\unknownword42 \\{not a group\\} back\\\\slash\\par\r\n"
    "}\r\n";

} // namespace

TEST(RtfFormat, EveryFeatureSurvivesARoundTrip)
{
    const RtfDocument doc = everyFeature();
    const QByteArray rtf = write_rtf(doc);
    EXPECT_EQ(read_rtf(rtf), doc) << rtf.constData();
    // A second pass writes the same bytes.
    EXPECT_EQ(write_rtf(read_rtf(rtf)), rtf);
}

TEST(RtfFormat, WriterKeepsToSevenBitsAndTheSubset)
{
    const QByteArray rtf = write_rtf(everyFeature());
    for (char c : rtf)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << rtf.constData();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    EXPECT_TRUE(rtf.contains("Gr\\'fc\\'dfe \\'80 \\\\ \\{braces\\} \\'ff"));
    // Outside Windows-1252: \uN with a '?' for readers that lack Unicode;
    // above 32767 as the negative 16-bit number, a pair for the emoji.
    EXPECT_TRUE(rtf.contains("\\u20013?\\u25991?"));
    EXPECT_TRUE(rtf.contains("\\u-10179?\\u-8921?"));
    EXPECT_TRUE(rtf.contains("{\\f0\\froman\\fcharset0 Times New Roman;}"));
    EXPECT_TRUE(rtf.contains("{\\colortbl ;\\red255\\green0\\blue0;"));
    EXPECT_TRUE(rtf.contains("\\pard\\qc\\li720\\ri360\\fi-240"));
    EXPECT_TRUE(rtf.contains("\\tab after tab"));
    EXPECT_TRUE(rtf.contains("line\\line break"));
}

TEST(RtfFormat, HandWrittenFileReadsRight)
{
    const RtfDocument doc = read_rtf(QByteArray(kHandWritten));
    ASSERT_EQ(doc.paragraphs.size(), 4u);
    EXPECT_EQ(plain(doc), QString(u8"Grüße fett € Euro\n"
                                  "kursiv unter weg\tx") +
                              rtf_line_break +
                              QString(u8"y\n"
                                      "中\U0001F600\n"
                                      "{not a group} back\\slash\n"));

    const RtfParagraph &p1 = doc.paragraphs[0];
    EXPECT_EQ(p1.align, RtfAlign::center);
    ASSERT_EQ(p1.runs.size(), 3u);
    EXPECT_EQ(p1.runs[0].format.font, "Arial");
    EXPECT_EQ(p1.runs[0].format.family, RtfFontFamily::swiss);
    EXPECT_EQ(p1.runs[0].format.size, 44);
    EXPECT_FALSE(p1.runs[0].format.bold);
    EXPECT_EQ(p1.runs[1].text, "fett");
    EXPECT_TRUE(p1.runs[1].format.bold);
    EXPECT_EQ(p1.runs[2].text, u8" € Euro");

    // \pard resets the alignment; \cf, \highlight and the groups of \ul and
    // \strike end where they should.
    const RtfParagraph &p2 = doc.paragraphs[1];
    EXPECT_EQ(p2.align, RtfAlign::left);
    EXPECT_EQ(p2.left_indent, 567);
    EXPECT_EQ(p2.first_indent, -283);
    ASSERT_GE(p2.runs.size(), 5u);
    EXPECT_EQ(p2.runs[0].text, "kursiv");
    EXPECT_TRUE(p2.runs[0].format.italic);
    EXPECT_EQ(p2.runs[0].format.color, 0xFF0000);
    EXPECT_EQ(p2.runs[0].format.background, 0x0000FF);
    EXPECT_EQ(p2.runs[1].text, " ");
    EXPECT_EQ(p2.runs[1].format.color, -1);
    EXPECT_EQ(p2.runs[1].format.background, -1);
    EXPECT_EQ(p2.runs[2].text, "unter");
    EXPECT_TRUE(p2.runs[2].format.underline);
    EXPECT_FALSE(p2.runs[3].format.underline);
    EXPECT_EQ(p2.runs[4].text, "weg");
    EXPECT_TRUE(p2.runs[4].format.strike);
    EXPECT_FALSE(p2.runs.back().format.strike);

    // \plain, a font by number, \cb as background, \uc2 fallbacks skipped.
    const RtfParagraph &p3 = doc.paragraphs[2];
    EXPECT_EQ(p3.align, RtfAlign::right);
    ASSERT_EQ(p3.runs.size(), 1u);
    EXPECT_EQ(p3.runs[0].format.font, "Times New Roman");
    EXPECT_EQ(p3.runs[0].format.family, RtfFontFamily::roman);
    EXPECT_EQ(p3.runs[0].format.size, 20);
    EXPECT_EQ(p3.runs[0].format.background, 0x0000FF);
    EXPECT_EQ(doc.paragraphs[3].align, RtfAlign::justify);
}

TEST(RtfFormat, BrokenInputNeverCrashes)
{
    const QByteArray good(kHandWritten);
    const QByteArray deep = QByteArray("{\\rtf1 ") + QByteArray(200000, '{') + "x" + QByteArray(200000, '}');
    const QByteArray cases[] = {
        QByteArray(),
        "{\\rtf",
        "{\\rtf1\\",
        "{\\rtf1 \\'",
        "{\\rtf1 \\'4",
        "{\\rtf1 \\'zz ok}",
        "{\\rtf1 \\bin999999999 {{{",
        "{\\rtf1 \\u-99999999999999999999 \\u99999999? x}",
        "{\\rtf1 \\uc999999999\\u65 abc}",
        "{\\rtf1 \\fs-5 \\li999999999999 \\fi-999999999999 \\cf77\\highlight-3 \\f99 x}",
        "{\\rtf1{\\fonttbl{\\f0 unterminated",
        "{\\rtf1{\\colortbl;\\red999\\green-4\\blue",
        "{\\rtf1 }}}}}}} trailing {{{",
        "{\\rtf1 " + QByteArray(100, 'a') + QByteArray("\\") + QByteArray(10000, 'z') + " }",
        deep,
        QByteArray("{\\rtf1\0\0\0 zero\x01\x02 bytes}", 23), // the literal's length, NULs inside
    };
    for (const QByteArray &bytes : cases)
        read_rtf(bytes);
    EXPECT_EQ(plain(read_rtf(deep)), "x\n");

    QRandomGenerator random(17);
    for (int i = 0; i < 300; ++i) {
        QByteArray bytes = "{\\rtf1 ";
        const int n = random.bounded(400);
        for (int k = 0; k < n; ++k) {
            static const char alphabet[] = "{}\\'*ufbin0123456789-; abc\r\n\x80\xff";
            bytes += alphabet[random.bounded(int(sizeof alphabet) - 1)];
        }
        read_rtf(bytes);
    }
}

TEST(RtfFormat, CutFileGivesTheTextBeforeTheCut)
{
    // Without \u (a cut number is another character) and a minus sign (cut
    // before its digits it is text) the text read from any cut is a
    // beginning of the whole.
    QByteArray file(kHandWritten);
    file.replace("\\fi-283", "\\fi283");
    file.replace("\\uc2\\u20013\\'3f\\'3f\\uc1 \\u-10179?\\u-8704?", "z");
    file.replace("\\u8364?", "\\'80");
    const QString whole = plain(read_rtf(file));
    for (qsizetype cut = 5; cut < file.size(); ++cut) { // from "{\\rtf" on
        QString text = plain(read_rtf(file.left(cut)));
        if (text.endsWith(u'\n') && !whole.startsWith(text))
            text.chop(1); // the cut paragraph ends where the text ends
        ASSERT_TRUE(whole.startsWith(text)) << cut << ": " << text.toStdString();
    }
}

TEST(RtfFormat, PlainTextFileReadsAsLines)
{
    const RtfDocument doc = read_rtf("first line\r\nzweite Zeile \xe4\r\n");
    EXPECT_EQ(plain(doc), u8"first line\nzweite Zeile ä\n");
}

// What was read and written reads back the same: line ends of every kind in
// a plain text, control characters in plain text and RTF, a tab in a font
// name; each read the way the writer writes it.
TEST(RtfFormat, ReadingWhatWasWrittenGivesWhatWasRead)
{
    const struct {
        QByteArray input;
        QString text; // paragraphs ended by '\n'
        QString font; // of the first run, when there is one
    } cases[] = {
        {"Tighten\rbolt 1", "Tighten\nbolt 1\n", ""},
        {"Tighten\r\nbolt 1\r\n", "Tighten\nbolt 1\n", ""},
        {"Tighten\n\rbolt\r\r", "Tighten\n\nbolt\n\n", ""},
        {QByteArray("a\x01\x0b\x0c\x00 b\tc", 10), "a b\tc\n", ""},
        {"{\\rtf1 a\\'01\\'0d\\'0a\\'09b\\'00c\\u13?d}", "a\tbcd\n", ""},
        {"{\\rtf1{\\fonttbl{\\f0 Ari\tal\\'09;}}\\f0 x\\par}", "x\n", "Arial"},
        {"{\\rtf1{\\fonttbl{\\f0 A\\u8232?b\\tab c;}}\\f0 x\\par}", "x\n", QStringLiteral("A\u2028bc")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        const RtfDocument read = read_rtf(c.input);
        EXPECT_EQ(plain(read), c.text);
        if (!read.paragraphs.empty() && !read.paragraphs[0].runs.empty()) {
            EXPECT_EQ(read.paragraphs[0].runs[0].format.font, c.font);
        }
        EXPECT_EQ(read_rtf(write_rtf(read)), read) << write_rtf(read).constData();
    }
}
