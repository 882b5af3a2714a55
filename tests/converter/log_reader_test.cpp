// Reading the daily result log into report rows, from real files.
#include "converter/log_reader.h"

#include "support/log_line_builder.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>
#include <gtest/gtest.h>

#include <cmath>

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
    EXPECT_EQ(rows.leftOut(), 0);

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

// A line that is not what the main program writes is left out and counted,
// whatever is wrong with it; the lines around it are kept.
TEST_F(LogReader, LinesThatAreNoResultLinesAreLeftOut)
{
    const QByteArray full = log_line().text();
    struct Case {
        const char *what;
        QByteArray line;
    } cases[] = {
        {"cut in a field", full.left(300)},
        {"cut after a ';'", full.left(full.indexOf(';', 300) + 1)},
        {"last ';' missing", full.chopped(1)},
        {"a 40th field", full + "41;"},
        {"text after the last ';'", full + "x"},
        {"two lines joined", full + full},
        {"no separator at all", "this is not a log"},
        {"date without a blank", log_line().field(1, "2024-05-17").text()},
        {"no such date", log_line().field(1, "2024-02-30  09:30:12").text()},
        {"no such time", log_line().field(1, "2024-05-17  25:00:00").text()},
        {"date in another form", log_line().field(1, "17.05.2024  09:30:12").text()},
        {"result no number", log_line().field(8, "    x").text()},
        {"step empty", log_line().field(9, "").text()},
        {"step past int", log_line().field(9, "2147483648").text()},
        {"decimal comma", log_line().torque("12,5").text()},
        {"letters in a real", log_line().field(39, "2.5 Nm").text()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        read(log_line(1).bytes() + log_line(2).bytes() + c.line + "\r\n" + log_line(4).bytes());
        EXPECT_EQ(rows.rowCount(), 3);
        EXPECT_EQ(rows.leftOut(), 1);
        EXPECT_EQ(rows.firstLeftOut(), 3);
        EXPECT_EQ(at(rows, 2, 0), QVariant(4));
        EXPECT_EQ(at(rows, 2, 2), QVariant(QTime(9, 30, 4)));
    }
    // Blank lines hold nothing: neither rows nor lines left out.
    read("\r\n  \r\n" + log_line(3).bytes() + "x\r\n\r\ny\n");
    EXPECT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.leftOut(), 2);
    EXPECT_EQ(rows.firstLeftOut(), 4);
}

// Part number, part name, batch and comment are 40 characters wide with
// nothing quoted: a ';' typed into them by an earlier writer of logs splits
// the field. Their widths tell the fields apart again, so the result stays.
TEST_F(LogReader, ASemicolonInATextOfFixedWidthKeepsItsResult)
{
    const log_line split = stepped(7).partno("A;B").field(4, QByteArray("x;y;z").leftJustified(40, ' '));
    read(log_line(1).bytes() + split.bytes() + log_line(3).field(6, QByteArray(40, ';')).bytes());
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.leftOut(), 0);
    EXPECT_EQ(at(rows, 1, 0), QVariant(2));
    EXPECT_EQ(at(rows, 1, 2), QVariant(QTime(9, 30, 7)));
    EXPECT_EQ(at(rows, 1, 4), QVariant(QStringLiteral("A;B").leftJustified(40, u' ')));
    EXPECT_EQ(at(rows, 1, 5), QVariant(QStringLiteral("x;y;z").leftJustified(40, u' ')));
    EXPECT_EQ(at(rows, 1, 6), QVariant(QStringLiteral("Batch").leftJustified(40, u' ')));
    EXPECT_EQ(at(rows, 1, 9), QVariant(1));
    EXPECT_EQ(at(rows, 1, 38), QVariant(23.5));
    EXPECT_EQ(at(rows, 1, 40), QVariant(2.5));
    EXPECT_EQ(at(rows, 2, 7), QVariant(QString(40, u';')));

    // Only the four texts at their widths: anything else with a ';' too
    // many stays left out.
    const struct {
        const char *what;
        QByteArray line;
    } cases[] = {
        {"a text not 40 wide", log_line().field(5, "B;tch").text()},
        {"a ';' in the serial", log_line().field(2, "SN;42").text()},
        {"a ';' in the unit", log_line().field(10, "    N;m").text()},
        {"a 40th field", log_line().partno("A;B").text() + "41;"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        read(log_line(1).bytes() + c.line + "\r\n");
        EXPECT_EQ(rows.rowCount(), 1);
        EXPECT_EQ(rows.leftOut(), 1);
    }
}

TEST_F(LogReader, LineEndsAndEmptyFiles)
{
    EXPECT_EQ(read("").rowCount(), 0);
    EXPECT_EQ(rows.leftOut(), 0);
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
    EXPECT_EQ(rows.leftOut(), 1);
    EXPECT_EQ(rows.firstLeftOut(), 5001);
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
