// Reading the daily result log into report rows, from real files.
#include "converter/log_reader.h"

#include "support/log_line_builder.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using logconv::LogRows;

namespace {

class LogReader : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString write(const QByteArray &content, QIODevice::OpenMode mode = QIODevice::WriteOnly)
    {
        QFile f(dir.filePath(QStringLiteral("log.txt")));
        EXPECT_TRUE(f.open(mode));
        EXPECT_EQ(f.write(content), content.size());
        return f.fileName();
    }
    // The rows of a log with that content.
    LogRows &read(const QByteArray &content)
    {
        EXPECT_TRUE(rows.open(write(content))) << rows.errorString().toStdString();
        return rows;
    }
    QTemporaryDir dir;
    LogRows rows;
};

QVariant at(const LogRows &rows, int row, int slot)
{
    return row < rows.rowCount() ? rows.value(row, slot) : QVariant(QStringLiteral("<no row>"));
}

// A line with every step field k + 0.5 (k = 0..23), so that each slot shows
// where it came from.
log_line stepped(int second)
{
    log_line l(second);
    for (int k = 0; k < 24; ++k)
        l.field(14 + k, QByteArray::number(k + 0.5, 'f', 1).rightJustified(15, ' '));
    return l;
}

TEST_F(LogReader, ResultLinesFillTheSlotsWithTypedValues)
{
    const QList<QByteArray> lines{
        stepped(12).partno("4711").torque("12.34").text(),                             // 1
        stepped(59).field(1, "2024-05-18  23:59:59").partno("4712").result(22).text(), // 2
        "",                                                                            // 3: blank
        log_line()
            .field(1, "2024-05-17 9:5:1")
            .partno("T\xfc"
                    "te")
            .field(8, " -12")
            .field(9, "+3")
            .text(), // 4
        log_line()
            .torque("")
            .field(12, " 1e2 ")
            .field(13, "INF")
            .field(14, "1.7E310")
            .field(15, "-nan")
            .text(),                                                                    // 5
        log_line().field(2, "").field(3, "").field(7, "").field(10, "").text() + "   ", // 6
    };
    const LogRows &rows = read(lines.join("\r\n") + "\r\n");
    ASSERT_EQ(rows.rowCount(), 5);
    EXPECT_EQ(rows.damage(), log_damage());

    struct Case {
        int row, slot;
        QVariant expected;
    } cases[] = {
        // Typed values, texts with the blanks that fill them out.
        {0, 0, 1},
        {0, 1, QDate(2024, 5, 17)},
        {0, 2, QTime(9, 30, 12)},
        {0, 3, QStringLiteral("SN0000000042")},
        {0, 4, QStringLiteral("4711").leftJustified(40, u' ')},
        {0, 8, QStringLiteral("   P1")},
        {0, 9, 1},
        {0, 10, 2},
        {0, 11, QStringLiteral("        Nm")},
        {0, 12, 12.34},
        {0, 13, 90.0},
        {0, 15, 0.5},
        {0, 38, 23.5},
        {0, 39, 1.5},
        {0, 40, 2.5},
        {1, 0, 2},
        {1, 1, QDate(2024, 5, 18)},
        {1, 2, QTime(23, 59, 59)},
        {1, 9, 22},
        // Count is the line's number: the blank line counts.
        {2, 0, 4},
        // Single digits and one blank in the date-time, signs, Windows-1252.
        {2, 1, QDate(2024, 5, 17)},
        {2, 2, QTime(9, 5, 1)},
        {2, 4, QStringLiteral("T\u00fcte").leftJustified(40, u' ')},
        {2, 9, -12},
        {2, 10, 3},
        // An empty real is 0, an exponent reads, numbers that a workbook
        // cannot hold leave their cells empty.
        {3, 12, 0.0},
        {3, 13, 100.0},
        {3, 14, QVariant()},
        {3, 15, QVariant()},
        {3, 16, QVariant()},
        // Empty texts, and blanks after the last ';'.
        {4, 3, QString()},
        {4, 4, QString()},
        {4, 8, QString()},
        {4, 11, QString()},
        {4, 40, 2.5},
    };
    for (const Case &c : cases)
        EXPECT_EQ(at(rows, c.row, c.slot), c.expected) << "row " << c.row << " slot " << c.slot << " got "
                                                       << at(rows, c.row, c.slot).toString().toStdString();
}

// Odd lines, each between result lines: a line gives a row of its own
// fields, cells it cannot read or does not reach stay empty and are
// counted; a line with no ';' or whose first field is no date gives no row
// and is counted as left out; blank lines give nothing.
TEST_F(LogReader, OddLinesGiveRowsOfTheirOwnFieldsOrAreLeftOut)
{
    const QByteArray full = log_line(3).text();
    const QVariant none;
    struct Case {
        const char *what;
        QByteArray line;
        int rows; // 4 when the odd line gives a row, 3 when not (blank or left out)
        qint64 leftOut, unreadable;
        std::vector<std::pair<int, QVariant>> cells; // slot and value of the odd line's row
    } cases[] = {
        {"45 fields", full + "40;41;42;43;44;45;", 4, 0, 0, {{2, QTime(9, 30, 3)}, {40, 2.5}}},
        {"text after the last ';'", full + "x", 4, 0, 0, {{40, 2.5}}},
        {"a date without a time",
         log_line(3).field(1, "2024-05-17").text(),
         4,
         0,
         1,
         {{0, 3}, {1, none}, {2, none}, {3, QStringLiteral("SN0000000042")}, {9, 1}, {40, 2.5}}},
        {"'.' as time separator",
         log_line(3).field(1, "2024-05-17  09.30.03").text(),
         4,
         0,
         1,
         {{1, none}, {2, none}, {3, QStringLiteral("SN0000000042")}, {13, 90.0}}},
        {"no such time",
         log_line(3).field(1, "2024-05-17  25:00:00").text(),
         4,
         0,
         1,
         {{1, none}, {2, none}}},
        {"an empty date-time", log_line(3).field(1, "").text(), 4, 0, 1, {{1, none}, {9, 1}, {40, 2.5}}},
        {"an unreadable number",
         log_line(3).field(12, "        9o.0").text(),
         4,
         0,
         1,
         {{12, 0.0}, {13, none}, {14, 0.8}, {40, 2.5}}},
        {"a decimal comma", log_line(3).torque("12,500").text(), 4, 0, 1, {{12, none}, {13, 90.0}}},
        {"an empty step",
         log_line(3).field(9, "").text(),
         4,
         0,
         1,
         {{9, 1}, {10, none}, {11, QStringLiteral("        Nm")}}},
        {"a step past int", log_line(3).field(9, "2147483648").text(), 4, 0, 1, {{10, none}}},
        {"a ';' in the serial",
         log_line(3).field(2, "SN;000000042").text(),
         4,
         0,
         0,
         {{3, QStringLiteral("SN;000000042")}, {9, 1}, {40, 2.5}}},
        {"NULs before the line",
         QByteArray(7, '\0') + full,
         4,
         0,
         0,
         {{0, 3}, {2, QTime(9, 30, 3)}, {40, 2.5}}},
        // Cut inside field 15: fields 1 to 14 are read, the cells after
        // them stay empty instead of taking the line before's values.
        {"a line cut short",
         full.left(300),
         4,
         0,
         1,
         {{2, QTime(9, 30, 3)}, {12, 0.0}, {15, 0.0}, {16, none}, {38, none}, {40, none}}},
        {"a blank line", "   \t", 3, 0, 0, {}},
        {"a text line", "this is not a log", 3, 1, 0, {}},
        {"only NULs", QByteArray(40, '\0'), 3, 1, 0, {}},
        {"text with ';'", "some; garbage;", 3, 1, 0, {}},
        {"a number first", "1;2;3;", 3, 1, 0, {}},
        {"no such date", log_line(3).field(1, "2024-02-30  09:30:03").text(), 3, 1, 0, {}},
        {"a date in another form", log_line(3).field(1, "17.05.2024  09:30:03").text(), 3, 1, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        read(log_line(1).bytes() + log_line(2).bytes() + c.line + "\r\n" + log_line(4).bytes());
        ASSERT_EQ(rows.rowCount(), c.rows);
        EXPECT_EQ(rows.damage().left_out.count, c.leftOut);
        EXPECT_EQ(rows.damage().left_out.first, c.leftOut ? 3 : 0);
        EXPECT_EQ(rows.damage().unreadable.count, c.unreadable);
        EXPECT_EQ(rows.damage().unreadable.first, c.unreadable ? 3 : 0);
        for (const auto &[slot, value] : c.cells)
            EXPECT_EQ(at(rows, 2, slot), value)
                << "slot " << slot << " got " << at(rows, 2, slot).toString().toStdString();
        // The line after keeps its number and its own values.
        EXPECT_EQ(at(rows, c.rows - 1, 0), QVariant(4));
        EXPECT_EQ(at(rows, c.rows - 1, 2), QVariant(QTime(9, 30, 4)));
    }

    // Several of each kind: counted, with the first of each.
    read("\r\n  \r\n" + log_line(3).bytes() + "x\r\n" + log_line(5).text().left(100) + "\r\n\r\ny\n" +
         log_line(8).torque("a").bytes());
    EXPECT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.damage().left_out, (log_damage::kind{2, 4}));
    EXPECT_EQ(rows.damage().unreadable, (log_damage::kind{2, 5}));
}

// Part number, part name, batch and comment are 40 characters wide with
// nothing quoted: a ';' typed into them by an earlier writer of logs splits
// the field. Their widths tell the fields apart again, so the result stays.
TEST_F(LogReader, ASemicolonInATextOfFixedWidthKeepsItsResult)
{
    const log_line split = stepped(7).partno("A;B").field(4, QByteArray("x;y;z").leftJustified(40, ' '));
    read(log_line(1).bytes() + split.bytes() + log_line(3).field(6, QByteArray(40, ';')).bytes());
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.damage(), log_damage());
    EXPECT_EQ(at(rows, 1, 0), QVariant(2));
    EXPECT_EQ(at(rows, 1, 2), QVariant(QTime(9, 30, 7)));
    EXPECT_EQ(at(rows, 1, 4), QVariant(QStringLiteral("A;B").leftJustified(40, u' ')));
    EXPECT_EQ(at(rows, 1, 5), QVariant(QStringLiteral("x;y;z").leftJustified(40, u' ')));
    EXPECT_EQ(at(rows, 1, 6), QVariant(QStringLiteral("Batch").leftJustified(40, u' ')));
    EXPECT_EQ(at(rows, 1, 9), QVariant(1));
    EXPECT_EQ(at(rows, 1, 38), QVariant(23.5));
    EXPECT_EQ(at(rows, 1, 40), QVariant(2.5));
    EXPECT_EQ(at(rows, 2, 7), QVariant(QString(40, u';')));

    // Only the serial and the four texts at their widths: any other ';' too
    // many moves the fields after it, and the row says so.
    const struct {
        const char *what;
        QByteArray line;
        qint64 unreadable;
    } cases[] = {
        {"a text not 40 wide", log_line().field(5, "B;tch").text(), 1},
        {"a ';' in the unit", log_line().field(10, "    N;m").text(), 1},
        {"a 40th field after a ';' in a text", log_line().partno("A;B").text() + "41;", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        read(log_line(1).bytes() + c.line + "\r\n");
        EXPECT_EQ(rows.rowCount(), 2);
        EXPECT_EQ(rows.damage().left_out.count, 0);
        EXPECT_EQ(rows.damage().unreadable.count, c.unreadable);
        EXPECT_EQ(at(rows, 1, 4).toString().trimmed(), c.unreadable ? QString() : QStringLiteral("A;B"));
    }
}

TEST_F(LogReader, LineEndsAndEmptyFiles)
{
    EXPECT_EQ(read("").rowCount(), 0);
    EXPECT_EQ(rows.damage(), log_damage());
    // LF only and no line end after the last line: still two rows.
    read(log_line(1).text() + "\n" + log_line(2).field(2, "B").text());
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.value(1, 3), QVariant(QStringLiteral("B")));
    EXPECT_EQ(rows.value(1, 0), QVariant(2));
    EXPECT_TRUE(rows.errorString().isEmpty());
    EXPECT_FALSE(rows.open(dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_TRUE(rows.errorString().contains(QLatin1String("missing.txt")))
        << rows.errorString().toStdString();
}

// Rows are read from the file as they are asked for: an earlier row reads it
// again from the start; lines appended after opening wait for the next
// conversion; a file cut short on the way is an error, not made-up rows.
TEST_F(LogReader, RowsReadFromTheFileAsTheyAreAskedFor)
{
    QByteArray content;
    for (int i = 1; i <= 5000; ++i) // several reads of the file
        content += log_line().field(2, "S" + QByteArray::number(i)).bytes();
    content += "no date;";
    read(content);
    ASSERT_EQ(rows.rowCount(), 5000);
    EXPECT_EQ(rows.damage().left_out, (log_damage::kind{1, 5001}));
    EXPECT_EQ(rows.value(4999, 3), QVariant(QStringLiteral("S5000")));
    EXPECT_EQ(rows.value(4999, 0), QVariant(5000));
    EXPECT_EQ(rows.value(0, 3), QVariant(QStringLiteral("S1")));
    EXPECT_EQ(rows.value(0, 3), QVariant(QStringLiteral("S1")));
    EXPECT_EQ(rows.value(1, 3), QVariant(QStringLiteral("S2")));
    EXPECT_EQ(rows.value(5000, 0), QVariant()) << "no row past the end";

    // Appended text that would finish the last line is not read.
    write("appended;\r\n" + log_line().field(2, "next").bytes(), QIODevice::Append);
    EXPECT_EQ(rows.value(4999, 3), QVariant(QStringLiteral("S5000")));
    EXPECT_EQ(rows.rowCount(), 5000);
    EXPECT_TRUE(rows.errorString().isEmpty());

    rows.value(0, 0);
    write(content.left(1000)); // the main program never does this
    EXPECT_EQ(rows.value(4000, 3), QVariant());
    EXPECT_TRUE(rows.errorString().contains(QLatin1String("changed while it was read")))
        << rows.errorString().toStdString();
}

} // namespace
