/*
 * Checks check_log_test and check_log_file_name. check_log_test reads a one-line log file, takes a
 * time and a date from its ';'-separated fields in the short forms of a given locale, and weighs
 * that moment against a reference time and a limit in minutes. check_log_file_name builds a log's
 * path from a folder and a name. The cases rewrite one file in turn, and a name with no file
 * behind it reports missing.
 */
#include "sequencer/check_log.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

// Locales are given by name, so the test does not depend on the machine's.
TEST(CheckLog, EntriesReadInTheLocaleShortForms)
{
    QTemporaryDir dir;
    const QDateTime now(QDate(2024, 3, 5), QTime(10, 45, 0));
    struct Case {
        const char *locale;
        const char *line;
        int minutes;
        check_log_result expected;
    };
    using R = check_log_result;
    // Now is 10:45. At 10:15, 30 minutes back, a line passes with limit 30 but is too old with 10;
    // 11:15, 30 minutes ahead, passes, and 11:16, 31 ahead, is too old. Year 74 reads as 2074, and
    // en_US reads 05.03 month first.
    const Case cases[] = {
        {"de_DE", "S1;10:15:00;05.03.2024\r\nnext line", 10, R::too_old},
        {"de_DE", "S1;10:15:00;05.03.2024", 30, R::passed},
        {"de_DE", "S1;10:15:00;05.03.24", 30, R::passed},
        {"de_DE", "S1;10:15;5.3.2024", 30, R::passed},
        {"de_DE", "S1;11:16:00;05.03.2024", 30, R::too_old}, // in the future
        {"de_DE", "S1;11:15:00;05.03.2024", 30, R::passed},
        {"de_DE", "S1;10:15:00;05.03.74", 30, R::too_old}, // 2074
        {"de_DE", "05.03.2024", 30, R::too_old},           // no time: midnight
        {"de_DE", "S1;10:15:00;31.02.2024", 30, R::unreadable},
        {"de_DE", "S1;ten;05.03.2024", 30, R::unreadable},
        {"de_DE", "S1;10:15:00;2024-03-05x", 30, R::unreadable},
        {"de_DE", "", 30, R::unreadable},
        {"en_US", "S1;10:15 AM;3/5/2024", 30, R::passed},
        {"en_US", "S1;10:15 PM;3/5/24", 30, R::too_old},
        {"en_US", "S1;10:15:00;05.03.2024", 30, R::too_old}, // May 3rd
        {"en_GB", "S1;10:15:00;05/03/2024", 30, R::passed},
        {"en_GB", "S1;10:15:00;05/03/24", 30, R::passed},
        {"ja_JP", "S1;10:15:00;2024/03/05", 30, R::passed},
    };
    const QString path = dir.filePath("A1.txt");
    for (const Case &c : cases) {
        QFile f(path);
        // Truncate keeps a shorter line from carrying the tail of the previous case.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.line);
        f.close();
        EXPECT_EQ(check_log_test(path, c.minutes, now, QLocale(c.locale)), c.expected)
            << c.locale << " " << c.line;
    }
    EXPECT_EQ(check_log_test(dir.filePath("B1.txt"), 30, now, QLocale("de_DE")), R::missing);
}

TEST(CheckLog, FileNames)
{
    // The folder and name are joined with one slash, and path separators in the name become
    // underscores. The name ".." becomes "__", while ".." in front of other text is kept.
    EXPECT_EQ(check_log_file_name("/logs", "A1"), "/logs/A1.txt");
    EXPECT_EQ(check_log_file_name("/logs/", ""), "/logs/.txt");
    EXPECT_EQ(check_log_file_name("/logs/", "../etc/x"), "/logs/.._etc_x.txt");
    EXPECT_EQ(check_log_file_name("/logs/", ".."), "/logs/__.txt");
}
