/*
 * Checks text-to-number parsing of 32-bit integers and floats, the binary-string helper and round
 * trips through the Windows-1252 code page.
 */
#include "common/str_convert.h"
#include "common/win1252.h"

#include <gtest/gtest.h>

#include <QLocale>

TEST(Str2Int, Table)
{
    // clang-format off
    struct Case { const char *text; int32_t value; };
    // Leading spaces are accepted but trailing ones are not. Hex may start with 0x, x or $, and a
    // minus may precede $. Malformed or out-of-range text gives 0, the same as a real "0". Hex up
    // to 32 bits wraps into the signed range, so 0xFFFFFFFF gives -1, while extra leading zeros
    // still fit.
    const Case cases[] = {
        {"0x1A", 26}, {"$ff", 255}, {" 12", 12}, {"12 ", 0}, {"", 0},
        {"0xFFFFFFFF", -1}, {"0x00000000FF", 255}, {"0x1FFFFFFFF", 0},
        {"x10", 16}, {"X10", 16}, {"0X10", 16}, {"-12", -12}, {"+7", 7},
        {"-$10", -16}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
        {"2147483648", 0}, {"12a", 0}, {"0x", 0}, {"$", 0}, {"-", 0},
        {"1.5", 0}, {"0", 0}, {"007", 7}, {"0x80000000", INT32_MIN}};
    // clang-format on
    for (const Case &c : cases)
        EXPECT_EQ(str2int(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(Str2Float, TableUnderEveryLocale)
{
    // clang-format off
    struct Case { const char *text; double value; };
    // Only a point is read, under C and de_DE alike. A comma, trailing text, a lone exponent or a
    // non-ASCII byte gives 0.
    const Case cases[] = {
        {"1.5", 1.5}, {"1,5", 0}, {"2E3", 2000}, {"2e-3", 0.002}, {" -0.25", -0.25},
        {"0.5 ", 0}, {"", 0}, {".5", 0.5}, {"5.", 5}, {"1.2.3", 0}, {"E3", 0},
        {"1e", 0}, {"+3", 3}, {"abc", 0}, {"1\xb5", 0}, {"\xa0" "1", 0}, {"\t7", 7}};
    // clang-format on
    for (const char *loc : {"C", "de_DE"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(loc)));
        for (const Case &c : cases) {
            EXPECT_DOUBLE_EQ(str2float(QString::fromLatin1(c.text)), c.value) << c.text;
            // The byte-view overload must agree with the QString one on every row.
            EXPECT_DOUBLE_EQ(str2float(QByteArrayView(c.text)), c.value) << c.text; // the bytes alike
        }
    }
    QLocale::setDefault(QLocale::c());
}

TEST(IntToBinstr, LowBitsMostSignificantFirst)
{
    EXPECT_EQ(intToBinstr(5, 8), QStringLiteral("00000101"));
    EXPECT_EQ(intToBinstr(0x801, 12), QStringLiteral("100000000001"));
    EXPECT_EQ(intToBinstr(-1, 4), QStringLiteral("1111"));
    // A width of 0 gives an empty string; otherwise exactly the given count of low bits is
    // printed, so -1 in 4 bits is 1111.
    EXPECT_EQ(intToBinstr(3, 0), QString());
}

TEST(Win1252, RoundTripsEveryByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // Every byte from 0 to 255 must survive decoding and re-encoding. A character outside the code
    // page encodes as '?'.
    EXPECT_EQ(toWin1252(fromWin1252(all)), all);
    EXPECT_EQ(fromWin1252(QByteArray("\x80\xe4", 2)), QString::fromUtf8("€ä"));
    EXPECT_EQ(toWin1252(QString::fromUtf8("Ω")), QByteArray("?"));
}
