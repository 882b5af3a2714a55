/*
 * Checks the number-to-text helpers and the rounding helper. Fixed form is tested with a precision
 * of significant digits and a count of decimals. General form is tested switching to an exponent
 * at large and small magnitudes. Both must print a point whatever the default locale.
 * Round-half-even into a 64-bit integer must set an ok flag on range failure.
 */
#include "common/number_format.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>

TEST(NumberFormat, FixedTable)
{
    struct Case {
        long double value;
        int precision, digits;
        const char *text;
    };
    // Precision caps the significant digits. For 123456.7 at precision 6 with 2 decimals the sixth
    // digit rounds up to 123457, and the decimals are padded with 0 to give 123457.00. When the
    // integer part is longer than the precision, as with 1234567, exponent form 1.23457E6 appears
    // instead. Halves round away from zero here, unlike roundHalfEven.
    const Case cases[] = {
        {10.0L, 6, 3, "10.000"},
        {88.50745454L, 6, 2, "88.51"},
        {10000.0L, 6, 0, "10000"},
        {1.019716L, 6, 4, "1.0197"},
        {2.5L, 6, 0, "3"}, // halves away from zero
        {-2.5L, 6, 0, "-3"},
        {0.125L, 6, 2, "0.13"},
        {123456.7L, 6, 2, "123457.00"}, // digits past the precision are 0
        {1.23456789L, 6, 8, "1.23457000"},
        {0.9996L, 6, 3, "1.000"}, // carry into a new digit
        {99.99996L, 6, 4, "100.0000"},
        {0.0001L, 6, 3, "0.000"},
        {-0.0001L, 6, 3, "0.000"}, // no negative zero
        {-12.34L, 6, 1, "-12.3"},
        {0.05L, 6, 1, "0.1"},
        {0.0L, 6, 2, "0.00"},
        {1234567.0L, 6, 2, "1.23457E6"}, // integer part longer than the precision
        {999999.5L, 6, 1, "1E6"},
        {3.14159L, 5, 1, "3.1"},
        {-1.0L, 10, 3, "-1.000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatFixed(c.value, c.precision, c.digits), QString::fromLatin1(c.text))
            << double(c.value) << " p" << c.precision << " d" << c.digits;
}

TEST(NumberFormat, GeneralTable)
{
    struct Case {
        long double value;
        const char *text;
    };
    // floatToStr prints 1e14 in full but 1e15 as 1E15, and 0.0001 plainly but 0.00001 as 1E-5. The
    // double sum 0.1+0.2 prints as 0.3, so fewer digits are shown than the double holds.
    const Case cases[] = {
        {1.2346L, "1.2346"},
        {0.0L, "0"},
        {2.5L, "2.5"},
        {-2.5L, "-2.5"},
        {0.0001L, "0.0001"},
        {0.00001L, "1E-5"},
        {1e15L, "1E15"},
        {1e14L, "100000000000000"},
        {123456789012345.0L, "123456789012345"},
        {double(0.1) + double(0.2), "0.3"},
        {-1.5e-7L, "-1.5E-7"},
        {1e20L, "1E20"},
        {100.0L, "100"},
        {0.5L, "0.5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(floatToStr(c.value), QString::fromLatin1(c.text)) << double(c.value);
    EXPECT_EQ(formatGeneral(1234.5678L, 6), QStringLiteral("1234.57"));
    EXPECT_EQ(formatGeneral(1234567.0L, 6), QStringLiteral("1.23457E6"));
}

TEST(NumberFormat, PointWhateverTheLocale)
{
    // German formatting uses a decimal comma, so a point in the output proves the locale is
    // ignored. The default is reset afterwards so later tests see the C locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(formatFixed(1234.5L, 6, 2), QStringLiteral("1234.50"));
    EXPECT_EQ(floatToStr(1234.5L), QStringLiteral("1234.5"));
    QLocale::setDefault(QLocale::c());
}

TEST(NumberFormat, RoundHalfEven)
{
    struct Case {
        long double value;
        int64_t rounded;
    };
    // Halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2. The value
    // 4294967295 checks that results past 32 bits survive.
    const Case cases[] = {{0.5L, 0},   {1.5L, 2},    {2.5L, 2},   {-0.5L, 0},
                          {-1.5L, -2}, {2.4999L, 2}, {-2.6L, -3}, {4294967295.0L, 4294967295LL}};
    for (const Case &c : cases) {
        bool ok = false;
        EXPECT_EQ(roundHalfEven(c.value, &ok), c.rounded) << double(c.value);
        EXPECT_TRUE(ok);
    }
    // ok starts true so that reading false afterwards proves the call cleared it, for 1e30 beyond
    // the 64-bit range and for NaN.
    bool ok = true;
    roundHalfEven(1e30L, &ok);
    EXPECT_FALSE(ok);
    roundHalfEven(NAN, &ok);
    EXPECT_FALSE(ok);
}
