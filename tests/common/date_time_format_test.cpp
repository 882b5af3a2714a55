// Date and time patterns of the settings.
#include "common/date_time_format.h"

#include <gtest/gtest.h>

// Every row is formatted from one fixed moment, 2024-05-07 14:05:09.042, so each expected text can
// be traced by hand. For example, zzz gives 042 and the single letters h, n and s give 14, 5 and
// 9.
TEST(DateTimeFormat, PatternLetters)
{
    const QDateTime when(QDate(2024, 5, 7), QTime(14, 5, 9, 42));
    const struct {
        const char *pattern, *text;
    } cases[] = {
        {"YYYY-MM-DD", "2024-05-07"},
        {"yy/m/d", "24-5-7"},
        {"yyyymmdd_hhnnss", "20240507_140509"},
        {"hh:mm:ss", "14:05:09"}, // minutes right after an hour
        {"h-n-s.zzz", "14-5-9.042"},
        {"mmm mmmm ddd dddd", "May May Tue Tuesday"},
        {"ddddd", "2024-05-07"},
        {"hh am/pm", "02 pm"},
        {"h a/p", "2 p"},
        {"\"Y\"yyyy'_d'", "Y2024_d"},
        {"c", "2024-05-07 14:05:09"},
        {"tt", "14:05:09"},
        {"x#", "x#"},
        {"", ""},
    };
    // Each row streams its pattern on failure, so a failing row is named in the output.
    for (const auto &c : cases)
        EXPECT_EQ(format_date_time(QString::fromLatin1(c.pattern), when), QString::fromLatin1(c.text))
            << c.pattern;
    // A midnight moment shows that hour 0 prints as 12 under am/pm, which the 14:05 moment cannot
    // show.
    EXPECT_EQ(format_date_time(QStringLiteral("h am/pm"), QDateTime(QDate(2024, 1, 1), QTime(0, 0))),
              QStringLiteral("12 am"));

    // An 'm' after an hour gives minutes even across separators; after any
    // other letter the month.
    const QDateTime later(QDate(2024, 5, 7), QTime(14, 37, 9));
    // Minute 37 differs from month 05, so the text shows which one each m was read as. In "hh dd
    // mm" the m follows d and gives 05; in "mm hh" nothing precedes it, so it also gives the
    // month.
    const struct {
        const char *pattern, *text;
    } minutes[] = {
        {"hh:mm", "14:37"},   {"YYYY-MM-DD_hh-mm", "2024-05-07_14-37"},
        {"h\"h\"m", "14h37"}, {"hh dd mm", "14 07 05"},
        {"mm hh", "05 14"},
    };
    for (const auto &c : minutes)
        EXPECT_EQ(format_date_time(QString::fromLatin1(c.pattern), later), QString::fromLatin1(c.text))
            << c.pattern;
}
