// Reading the daily result log into report rows, from real files.
#include "converter/log_reader.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>
#include <gtest/gtest.h>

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

// A line as the main program writes it: 39 fields, each followed by ';'.
QByteArray fullLine(const QByteArray &dateTime, const QByteArray &partNo, int result, double torque)
{
    QList<QByteArray> f;
    f << dateTime << "SN0000000042" << partNo.leftJustified(40, ' ')
      << QByteArray("Part name").leftJustified(40, ' ') << QByteArray("B7").leftJustified(40, ' ')
      << QByteArray().leftJustified(40, ' ') << QByteArray("P1").rightJustified(5, ' ')
      << QByteArray::number(result).rightJustified(5, ' ') << QByteArray("3").rightJustified(5, ' ')
      << QByteArray("Nm").rightJustified(10, ' ');
    f << QByteArray::number(torque, 'f', 2).rightJustified(15, ' ')
      << QByteArray("345.6").rightJustified(15, ' ') << QByteArray("1.2").rightJustified(15, ' ');
    for (int k = 0; k < 24; ++k)
        f << QByteArray::number(k + 0.5, 'f', 1).rightJustified(15, ' ');
    f << "10.00"
      << "20.00";
    return f.join(';') + ';';
}

QVariant at(const LogRows &rows, int row, int slot)
{
    return row < rows.rowCount() ? rows.value(row, slot) : QVariant(QStringLiteral("<no row>"));
}

TEST_F(LogReader, SlotsFollowTheReadingRules)
{
    const QByteArray full1 = fullLine("2024-05-17  09:30:12", "4711", 1, 12.34);
    const QByteArray full2 = fullLine("2024-05-18  23:59:59", "4712", 22, 5.5);
    QByteArray fortyFive = fullLine("2024-05-19  07:00:00", "4713", 1, 1.0);
    for (int i = 40; i <= 45; ++i)
        fortyFive += QByteArray::number(i * 100) + ';';
    const QList<QByteArray> lines{
        full1,                                // 1
        full2,                                // 2
        "",                                   // 3: empty line
        "2024-05-17;SERIAL;;;;;;  007;x;Nm;", // 4: ten fields, no blank in the date
        "2024-05-17 9:5:1;S;T\xfc"
        "te;B;C;X;P2; -12;+3;u;abc;;1e2;trailing text", // 5
        fortyFive,                                      // 6
        "no separator at all",                          // 7
    };
    const LogRows &rows = read(lines.join("\r\n") + "\r\n");
    ASSERT_EQ(rows.rowCount(), 7);

    struct Case {
        int row, slot;
        QVariant expected;
    } cases[] = {
        // Well-formed lines: typed values, texts with their blanks.
        {0, 0, 1},
        {0, 1, QDate(2024, 5, 17)},
        {0, 2, QTime(9, 30, 12)},
        {0, 3, QStringLiteral("SN0000000042")},
        {0, 4, QStringLiteral("4711").leftJustified(40, u' ')},
        {0, 8, QStringLiteral("   P1")},
        {0, 9, 1},
        {0, 10, 3},
        {0, 11, QStringLiteral("        Nm")},
        {0, 12, 12.34},
        {0, 15, 0.5},
        {0, 38, 23.5},
        {0, 39, 10.0},
        {0, 40, 20.0},
        {1, 0, 2},
        {1, 9, 22},
        {1, 2, QTime(23, 59, 59)},
        // An empty line repeats the row before, Count included.
        {2, 0, 2},
        {2, 4, QStringLiteral("4712").leftJustified(40, u' ')},
        {2, 40, 20.0},
        // A short line: its own slots, the rest carried over; the line
        // number counts the empty line; a date without a blank empties both.
        {3, 0, 4},
        {3, 1, QVariant()},
        {3, 2, QVariant()},
        {3, 3, QStringLiteral("SERIAL")},
        {3, 4, QString()},
        {3, 9, 7},
        {3, 10, QVariant()}, // "x" is no number
        {3, 11, QStringLiteral("Nm")},
        {3, 12, 5.5},
        {3, 40, 20.0},
        // Single digits in the time, signs, Windows-1252 text, an empty real
        // is 0, a bad real is empty, text after the last ';' is no field.
        {4, 1, QDate(2024, 5, 17)},
        {4, 2, QTime(9, 5, 1)},
        {4, 4, QStringLiteral("T\u00fcte")},
        {4, 9, -12},
        {4, 10, 3},
        {4, 12, QVariant()},
        {4, 13, 0.0},
        {4, 14, 100.0},
        {4, 15, 0.5}, // not reached: carried over
        // Fields past slot 40 are dropped.
        {5, 0, 6},
        {5, 40, 20.0},
        // A line without ';' repeats the row before, Count included.
        {6, 0, 6},
        {6, 1, QDate(2024, 5, 19)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(at(rows, c.row, c.slot), c.expected) << "row " << c.row << " slot " << c.slot << " got "
                                                       << at(rows, c.row, c.slot).toString().toStdString();
}

TEST_F(LogReader, LineEndsAndEmptyFiles)
{
    EXPECT_EQ(read("").rowCount(), 0);
    // LF only and no line end after the last line: still two rows.
    read("2024-01-01 00:00:00;A;\n2024-01-02 00:00:00;B;");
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
        content += "2024-01-01 00:00:00;S" + QByteArray::number(i) + ";\r\n";
    content += "no date;";
    read(content);
    ASSERT_EQ(rows.rowCount(), 5001);
    EXPECT_EQ(rows.value(4999, 3), QVariant(QStringLiteral("S5000")));
    EXPECT_EQ(rows.value(5000, 0), QVariant(5001));
    EXPECT_EQ(rows.value(5000, 3), QVariant(QStringLiteral("S5000"))) << "carried over from the line before";
    EXPECT_EQ(rows.value(0, 3), QVariant(QStringLiteral("S1")));
    EXPECT_EQ(rows.value(0, 3), QVariant(QStringLiteral("S1")));
    EXPECT_EQ(rows.value(1, 3), QVariant(QStringLiteral("S2")));
    EXPECT_EQ(rows.value(5001, 0), QVariant()) << "no row past the end";

    // Appended text that would continue the last line is not read.
    write("appended;\r\n2024-01-02 00:00:00;next;\r\n", QIODevice::Append);
    EXPECT_EQ(rows.value(5000, 3), QVariant(QStringLiteral("S5000")));
    EXPECT_EQ(rows.rowCount(), 5001);
    EXPECT_TRUE(rows.errorString().isEmpty());

    rows.value(0, 0);
    write(content.left(1000)); // the main program never does this
    EXPECT_EQ(rows.value(4000, 3), QVariant());
    EXPECT_TRUE(rows.errorString().contains(QLatin1String("changed while it was read")))
        << rows.errorString().toStdString();
}

} // namespace
