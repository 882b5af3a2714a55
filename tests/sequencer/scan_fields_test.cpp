// QR fields: the mask language, the delimiter escapes and the splitting of a
// scan by the layout.
#include "sequencer/scan_fields.h"
#include "support/qr_layouts.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(MaskBarcode, Examples)
{
    struct Case {
        const char *field, *mask, *result;
    };
    const Case cases[] = {
        {"abcd", "*", "abcd"},
        {"abcd", "??", "ab"},
        {"abcd", "..*", "cd"},
        {"abcd", "{P-}*", "P-abcd"},
        {"abcd", "*{/A}", "abcd/A"},
        {"abcd", "{P-}*{/A}", "P-abcd/A"},
        {"abcd", "XY??", "XYcd"},
        {"abcd", "??{-}??", "ab-cd"},
        {"abcde", "??.{-}??", "ab-de"},
        {"abcd", "?{-}?.?", "-abd"}, // the "." moves the earlier group too
        {"abcd", "{X}.??", "bc"},    // the group's place falls to 0
        {"", "XY", "XY"},
        {"", "*", ""},
        {"abcd", "?{", "a"},
        {"abcd", "X{Y", "XY"},
        {"abcd", "", ""},
        // A later star replaces like any letter; braces inside a star mask
        // are letters unless they open or close it.
        {"abcd", "*?*", "abc*"},
        {"abcdef", "?*?*", "abcde*"},
        {"abcd", "?{x}?*", "a{x}"},
        // A group behind the end of a short output goes to the end.
        {"ab", "????{Z}", "abZ"},
        {"abcd", "??{1}{2}", "ab12"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mask_barcode(c.field, c.mask), QString::fromUtf8(c.result))
            << "field " << c.field << " mask " << c.mask;
}

TEST(MaskBarcode, GroupsBeyondTwentyAreDropped)
{
    QString mask = QStringLiteral("?");
    for (int g = 1; g <= 22; ++g)
        mask += QStringLiteral("{%1}").arg(QChar(u'A' + g - 1));
    // Twenty groups at place 2, in their order; U and V are lost.
    EXPECT_EQ(mask_barcode("xyz", mask), "xABCDEFGHIJKLMNOPQRST");
}

TEST(ParseDelimiter, EscapesAndPlainCharacters)
{
    struct Case {
        QString setting, decoded;
    };
    const QList<Case> cases = {
        {";", ";"},
        {";;", ";"},
        {"ab", "b"},
        {"\\x1D", QString(QChar(29))},
        {"\\009", "\t"},
        {"a\\x1D", QString("a") + QChar(29)},
        {"\\x1Da", "a"},
        {"\\x3B", ";"},
        {"||", "|"},
        {"\\\\", "\\"},
        {"\\x1d\\x1e", QString(QChar(29)) + QChar(30)},
        {"\\128", QString(QChar(0x20AC))}, // the 8-bit code page's euro sign
        {"\\xZZ", ""},                     // not a number: nothing
        {"\\999", ""},                     // no such byte: nothing
        {"", ""},
        // A backslash that opens no escape is a plain character.
        {"\\", "\\"},
        {"\\q", "q"},
        {"a\\", "\\"},
        {"\\x1", "1"},
        {"\\12", "2"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parse_delimiter(c.setting), c.decoded) << c.setting.toStdString();
}

TEST(ParseBarcode, SplitsByLayout)
{
    struct Case {
        const char *name;
        qr_config_t cfg;
        QString scan;
        QStringList raw; // raw fields 1.. (the rest empty)
        QStringList barcode;
    };
    qr_config_t fixed34 = qr_layout(0, ";", 2);
    fixed34.length[1] = 3;
    fixed34.length[2] = 4;
    qr_config_t fixed11 = qr_layout(0, ";", 2);
    qr_config_t fixedZero = qr_layout(0, ";", 3);
    fixedZero.length[1] = 2;
    fixedZero.length[2] = 0; // nothing is taken, nothing is consumed
    fixedZero.length[3] = -5;
    fixedZero.length[4] = 3;
    qr_config_t masked = qr_layout(1, ";", 2);
    masked.mask[1] = QStringLiteral("{P-}*");
    masked.mask[2] = QStringLiteral("??");
    const QList<Case> cases = {
        {"fixed 3+4", fixed34, "ABCDEFGHI", {"ABC", "DEFG", "H", "I"}, {"ABC", "DEFG"}},
        {"fixed 1+1", fixed11, "ABCDEFGHI", {"A", "B", "C", "D", "E", "F", "G", "H", "I"}, {"A", "B"}},
        {"fixed length 0", fixedZero, "ABCDEFG", {"AB", "", "", "CDE", "F", "G"}, {"AB", "", ""}},
        {"delimited", qr_layout(1, ";", 2), "X;Y;Z", {"X", "Y", "Z"}, {"X", "Y"}},
        {"empty fields", qr_layout(1, ";", 3), ";A;;B;", {"", "A", "", "B"}, {"", "A", ""}},
        {"no delimiter", qr_layout(1, "", 2), "A;B", {"A;B"}, {"A;B", ""}},
        {"escaped", qr_layout(1, "\\x3B", 2), "X;Y", {"X", "Y"}, {"X", "Y"}},
        // Only the first character of a longer delimiter is consumed.
        {"two-character", qr_layout(1, "\\x3B\\x3B", 3), "A;;B", {"A", ";B"}, {"A", ";B", ""}},
        {"line ends", qr_layout(1, ";", 2), "A\r;B\n", {"A", "B"}, {"A", "B"}},
        {"masks", masked, "abc;defg", {"abc", "defg"}, {"P-abc", "de"}},
        {"fields 0 read as 1", qr_layout(1, ";", 0), "A;B", {"A", "B"}, {"A"}},
        {"fields 99 read as 20", qr_layout(1, ";", 99), "A;B", {"A", "B"}, {"A", "B"}},
    };
    for (const Case &c : cases) {
        const ParsedScan p = parse_barcode(c.scan, c.cfg);
        for (int i = 1; i <= qr_config_t::max_fields; ++i) {
            EXPECT_EQ(p.raw[i], i <= c.raw.size() ? c.raw[i - 1] : QString()) << c.name << " raw " << i;
            EXPECT_EQ(p.barcode[i], i <= c.barcode.size() ? c.barcode[i - 1] : QString())
                << c.name << " barcode " << i;
        }
    }
}

TEST(ParseBarcode, SurplusBeyondTwentyFieldsIsDropped)
{
    QString scan;
    for (int i = 1; i <= 25; ++i)
        scan += QString::number(i) + u';';
    const ParsedScan p = parse_barcode(scan, qr_layout(1, ";", 20));
    EXPECT_EQ(p.raw[20], "20");
    EXPECT_EQ(p.barcode[20], "20");

    qr_config_t fixed = qr_layout(0, ";", 20);
    const ParsedScan f = parse_barcode(QString(30, u'x'), fixed);
    EXPECT_EQ(f.raw[20], "x");
}

TEST(ParseBarcode, JoinsFieldsByFunction)
{
    qr_config_t cfg = qr_layout(1, ";", 4);
    cfg.func[1] = 2;
    cfg.func[2] = 4;
    cfg.func[3] = 2;
    cfg.func[4] = -1; // no use
    const ParsedScan p = parse_barcode("A;B;C;D;E", cfg);
    EXPECT_EQ(join_fields(p, cfg, {2, 4}), "ABC");
    EXPECT_EQ(join_fields(p, cfg, {1, 2, 3}), "AC");
    EXPECT_EQ(join_fields(p, cfg, {5}), "");
    cfg.func[5] = 4; // above the field count: no part
    EXPECT_EQ(join_fields(p, cfg, {4}), "B");
}
