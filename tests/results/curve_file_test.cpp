// Curve files: the writer's exact bytes, every version the reader takes,
// and what broken files do.
#include "link/live_samples.h"
#include "results/curve_file.h"
#include "support/live_frames.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each case pins the 23-byte field a curve file uses for one number: a sign or a space, one digit,
// fourteen decimals, then E and a four-digit signed exponent. Negative zero loses its sign and 2/3
// rounds up in its last digit. The infinities and NaN are right-aligned to the same width, so
// every column in a written line stays fixed.
TEST(CurveFile, NumberForm)
{
    const struct {
        double v;
        const char *text;
    } cases[] = {
        {1.5, " 1.50000000000000E+0000"},      {0, " 0.00000000000000E+0000"},
        {-0.0, " 0.00000000000000E+0000"},     {-0.00275, "-2.75000000000000E-0003"},
        {12.5, " 1.25000000000000E+0001"},     {-0.5, "-5.00000000000000E-0001"},
        {1e100, " 1.00000000000000E+0100"},    {2.0 / 3, " 6.66666666666667E-0001"},
        {INFINITY, "                   +Inf"}, {-INFINITY, "                   -Inf"},
        {NAN, "                    Nan"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(formatSpgNumber(c.v), QByteArray(c.text)) << c.v;
        EXPECT_EQ(formatSpgNumber(c.v).size(), 23);
    }
}

// Steps 0, 1, 3, 4; speed and power begin at the second torque point; the
// second channel ends one point early.
CurveSets sampleCurve()
{
    // Actual-set series used here: 1 is torque over angle, 2 is torque over time, 5 and 9 are
    // speed and power over time, and 13 is the second channel over angle.
    CurveSets s;
    const double angle[] = {0, 10, 20, 30}, torque[] = {1.5, 12.5, -0.5, 0},
                 time[] = {0.0005, 0.001, 0.0015, 0.002};
    const int step[] = {0, 1, 3, 4};
    for (int i = 0; i < 4; ++i) {
        // The colour follows the step's parity, so steps 1 and 3 share the odd colour. That is why
        // the expected file below writes step 1, not 3, on the third line: both points sit in one
        // colour run.
        const uint32_t c = step[i] % 2 ? curve_colors::actual_odd : curve_colors::actual_even;
        s.series(1).append(angle[i], torque[i], QString::number(step[i]), c);
        s.series(2).append(time[i], torque[i], QString::number(step[i]), c);
    }
    const double speed[] = {600, 700, 800}, power[] = {125.5, 130, 0.25}, second[] = {-0.00275, 1, 2};
    for (int i = 0; i < 3; ++i) {
        // Speed and power take time[i + 1], so they land on torque lines two to four. The second
        // channel is indexed from zero, so it fills lines one to three and leaves the last line's
        // field empty.
        s.series(5).append(time[i + 1], speed[i]);
        s.series(9).append(time[i + 1], power[i]);
        s.series(13).append(angle[i], second[i]);
    }
    return s;
}

// The expected bytes for sampleCurve with unit type 0. Each CRLF line holds torque; angle; time;
// speed; power; second channel; an empty field; step, and a field is blank where that series has
// no value.
const QByteArray kSampleFile =
    "SPG V1.5\r\n"
    "TT\r\n"
    " 1.50000000000000E+0000; 0.00000000000000E+0000; 5.00000000000000E-0004;;;"
    "-2.75000000000000E-0003;;0\r\n"
    " 1.25000000000000E+0001; 1.00000000000000E+0001; 1.00000000000000E-0003;"
    " 6.00000000000000E+0002; 1.25500000000000E+0002; 1.00000000000000E+0000;;1\r\n"
    "-5.00000000000000E-0001; 2.00000000000000E+0001; 1.50000000000000E-0003;"
    " 7.00000000000000E+0002; 1.30000000000000E+0002; 2.00000000000000E+0000;;1\r\n"
    " 0.00000000000000E+0000; 3.00000000000000E+0001; 2.00000000000000E-0003;"
    " 8.00000000000000E+0002; 2.50000000000000E-0001;;;4\r\n";

TEST(CurveFile, WrittenBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("curve.spg");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Writing must truncate the file, not overlay it; otherwise the trailing 'x' bytes would
    // survive past kSampleFile.
    old.write(QByteArray(100000, 'x')); // an existing longer file is replaced
    old.close();

    ASSERT_TRUE(save_graphics(path, sampleCurve(), 0));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), kSampleFile);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"curve.spg"}); // no temporary left

    // With no points only the header is written. The unit type picks the header's first letter: T
    // for 0, F for 1.
    EXPECT_EQ(buildCurveFile(CurveSets(), 0), QByteArray("SPG V1.5\r\nTT\r\n"));
    EXPECT_EQ(buildCurveFile(CurveSets(), 1), QByteArray("SPG V1.5\r\nFT\r\n"));
    // A missing folder is made; one under a file cannot be.
    EXPECT_TRUE(save_graphics(dir.filePath("missing/curve.spg"), sampleCurve(), 0));
    EXPECT_FALSE(save_graphics(dir.filePath("curve.spg/under/curve.spg"), sampleCurve(), 0));
}

TEST(CurveFile, RoundTripIntoReference)
{
    int unit_type = 0;
    CurveSets s = sampleCurve();
    // Starts from sampleCurve, so the actual set is filled and can be checked to survive a load
    // into the reference set.
    const CurveLoadResult r = loadCurveData(kSampleFile, s, CurveTarget::Reference, false, unit_type);
    ASSERT_EQ(r.status, CurveLoadResult::Loaded);
    EXPECT_EQ(s.series(3).ys, s.series(1).ys);
    EXPECT_EQ(s.series(3).xs, s.series(1).xs);
    EXPECT_EQ(s.series(4).xs, s.series(2).xs);
    // The labels are read back from the written step column, so the third point reads "1" rather
    // than its original "3". The colours are the reference pair, chosen by that parity.
    EXPECT_EQ(s.series(4).labels, (QVector<QString>{"0", "1", "1", "4"}));
    EXPECT_EQ(s.series(4).colors, (QVector<uint32_t>{0xF00000, 0xF000E0, 0xF000E0, 0xF00000}));
    EXPECT_TRUE(s.series(3).color_each_point);
    EXPECT_EQ(s.series(6).ys, (QVector<double>{600, 700, 800}));
    // Series 8 gets the angles of the three speed points, 10 to 30. Series 16 gets the second
    // channel at the times of lines one to three.
    EXPECT_EQ(s.series(8).xs, (QVector<double>{10, 20, 30}));
    EXPECT_EQ(s.series(10).ys, (QVector<double>{125.5, 130, 0.25}));
    EXPECT_EQ(s.series(15).ys, (QVector<double>{-0.00275, 1, 2}));
    EXPECT_EQ(s.series(16).xs, (QVector<double>{0.0005, 0.001, 0.0015}));
    EXPECT_EQ(s.series(1).count(), 4); // the actual set stays
}

TEST(CurveFile, ReadsEveryVersion)
{
    struct Case {
        const char *name;
        QByteArray data;
        int torque, speed, second;
        double lastTime, lastPower;
    } cases[] = {
        // time is the rest of the line after the second ';'
        {"1.0", "SPG V1.0\r\nT\r\n1;2;3\r\n4;5;6;7\r\nno separator\r\n", 2, 0, 0, 6, 0},
        // power computed from torque and speed
        {"1.1", "SPG V1.1\nT\n2;10;0.5;600\n", 1, 1, 0, 0.5, 2 * 2 * M_PI * 600 / 60},
        // CR line ends; speed only where its field is not blank
        {"1.2", "SPG V1.2\rT\r1;2;3; ;9\r1;2;4;100;50\r", 2, 1, 0, 4, 50},
        {"1.3", "SPG V1.3\r\nTX\r\n1;2;3;4;5\r\n1;2;3;;;7\r\n1;2;5;4;6;8;x;y\r\n", 3, 2, 2, 5, 6},
        {"1.4", "SPG V1.4\r\nT\r\n1;2;3;4;5;6\r\n", 1, 1, 1, 3, 5},
        {"1.5", "SPG V1.5\r\nTT\r\n1;2;3;4;5;6;;7\r\n1;2;3\r\n", 2, 1, 1, 0, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CurveSets s;
        for (int n : CurveSets::kActual)
            s.series(n).append(99, 99); // a load clears all eight targets
        // Starting at 1 lets each case show that its T header resets the unit type to 0.
        int unit_type = 1;
        const CurveLoadResult r = loadCurveData(c.data, s, CurveTarget::Actual, false, unit_type);
        ASSERT_EQ(r.status, CurveLoadResult::Loaded);
        EXPECT_EQ(unit_type, 0);
        EXPECT_EQ(s.series(1).count(), c.torque);
        EXPECT_EQ(s.series(2).count(), c.torque);
        EXPECT_EQ(s.series(5).count(), c.speed);
        EXPECT_EQ(s.series(7).count(), c.speed);
        EXPECT_EQ(s.series(9).count(), c.speed);
        EXPECT_EQ(s.series(11).count(), c.speed);
        EXPECT_EQ(s.series(13).count(), c.second);
        EXPECT_EQ(s.series(14).count(), c.second);
        // In 1.5, the line "1;2;3" is too short. Its third field goes to the step, and its time
        // reads 0.
        EXPECT_DOUBLE_EQ(s.series(2).xs.last(), c.lastTime);
        if (c.speed) {
            // In 1.1 the power is torque × 2π × speed / 60: 2 × 2π × 600 / 60 ≈ 125.66.
            EXPECT_DOUBLE_EQ(s.series(9).ys.last(), c.lastPower);
        }
    }
}

TEST(CurveFile, StepFieldOfNewestVersion)
{
    CurveSets s;
    int unit_type = 0;
    // A short line leaves its remaining text in the step field.
    // A written "-1" is no step: even colour, although -1 is odd.
    loadCurveData("SPG V1.5\r\nTT\r\n1;2;3;;;;; 3\r\n1;2;7\r\n1;2;3;;;;;-1\r\n1;2;3;;;;;abc\r\n", s,
                  CurveTarget::Actual, false, unit_type);
    // A step field that is not a number, here "abc", is stored as "-1".
    EXPECT_EQ(s.series(1).labels, (QVector<QString>{" 3", "7", "-1", "-1"}));
    EXPECT_EQ(s.series(1).colors, (QVector<uint32_t>{0x00E0E0, 0x00E0E0, 0x4466A3, 0x4466A3}));
    EXPECT_FALSE(s.series(1).color_each_point); // the last line had no step
    EXPECT_FALSE(s.series(2).color_each_point);
    // The short line "1;2;7" gets time 0, and its "7" goes to the step.
    EXPECT_DOUBLE_EQ(s.series(2).xs[1], 0);

    loadCurveData("SPG V1.5\r\nTT\r\n1;2;3;;;;;abc\r\n1;2;3;;;;;2;x\r\n", s, CurveTarget::Reference, false,
                  unit_type);
    // The trailing ";x" after the step is dropped. The reference set's color_each_point is true
    // because its last line had a valid step.
    EXPECT_EQ(s.series(3).labels, (QVector<QString>{"-1", "2"}));
    EXPECT_EQ(s.series(3).colors, (QVector<uint32_t>{0xF00000, 0xF00000}));
    EXPECT_TRUE(s.series(4).color_each_point);
}

TEST(CurveFile, RefusedAndBrokenFiles)
{
    using S = CurveLoadResult::Status;
    // Files with no header line, no line end after it, or an empty header line cannot be opened.
    // The version line must match exactly, so a trailing space, lower case or an unlisted version
    // gives UnknownVersion.
    const struct {
        QByteArray data;
        S status;
    } cases[] = {
        {"", S::CannotOpen},
        {"SPG V1.5", S::CannotOpen},
        {"SPG V1.5\r\n", S::CannotOpen},
        {"SPG V1.3\r\n\r\n1;2;3\r\n", S::CannotOpen},
        {"SPG V1.5 \r\nTT\r\n1;2;3\r\n", S::UnknownVersion},
        {"spg v1.5\r\nTT\r\n1;2;3\r\n", S::UnknownVersion},
        {"SPG V1.6\r\nTT\r\n1;2;3\r\n", S::UnknownVersion},
        {QByteArray("\x00\xff\xfe\x01garbage;;;\n\n", 14), S::UnknownVersion},
    };
    for (const auto &c : cases) {
        CurveSets s;
        s.series(1).append(1, 1);
        int unit_type = 0;
        EXPECT_EQ(loadCurveData(c.data, s, CurveTarget::Actual, false, unit_type).status, c.status)
            << c.data.constData();
        // A refused file clears nothing: the prefilled point stays.
        EXPECT_EQ(s.series(1).count(), 1);
    }

    int unit_type = 0;
    CurveSets s;
    EXPECT_EQ(loadCurveFile("/nonexistent/curve.spg", s, CurveTarget::Actual, false, unit_type).status,
              S::CannotOpen);

    // A file cut in the middle of a line loads what is there.
    const QByteArray cut = kSampleFile.left(kSampleFile.size() - 60);
    // Removing 60 bytes cuts inside the last 125-byte line, leaving its torque, its angle and part
    // of its time. That partial line still counts as a fourth point.
    EXPECT_EQ(loadCurveData(cut, s, CurveTarget::Actual, false, unit_type).status, S::Loaded);
    EXPECT_EQ(s.series(1).count(), 4);
}

TEST(CurveFile, SensorKind)
{
    using S = CurveLoadResult::Status;
    CurveSets s;
    s.series(3).append(1, 1);
    // Connected to a force sensor: a torque file is refused, nothing cleared.
    int unit_type = 1;
    // The true argument means a force sensor is connected, so a torque file is refused before any
    // series is touched.
    EXPECT_EQ(loadCurveData(kSampleFile, s, CurveTarget::Reference, true, unit_type).status,
              S::SensorMismatch);
    EXPECT_EQ(unit_type, 1);
    EXPECT_EQ(s.series(3).count(), 1);
    // Disconnected: the file decides.
    EXPECT_EQ(loadCurveData(kSampleFile, s, CurveTarget::Reference, false, unit_type).status, S::Loaded);
    EXPECT_EQ(unit_type, 0);
    // A header-only file with F still loads and switches the unit type to 1.
    EXPECT_EQ(loadCurveData("SPG V1.5\r\nFT\r\n", s, CurveTarget::Reference, false, unit_type).status,
              S::Loaded);
    EXPECT_EQ(unit_type, 1);
    // The oldest versions compare the whole line.
    EXPECT_EQ(
        loadCurveData("SPG V1.0\r\nTT\r\n1;2;3\r\n", s, CurveTarget::Reference, false, unit_type).status,
        S::SensorMismatch);
    // A refused load leaves the unit type at the 1 set by the previous load.
    EXPECT_EQ(unit_type, 1);
}

TEST(CurveFile, TextEncodings)
{
    // A UTF-8 byte-order mark before the version line is accepted.
    const QByteArray utf8 = "\xEF\xBB\xBFSPG V1.5\r\nTT\r\n1;2;3\r\n";
    // UTF-16 little-endian text is built here by following each ASCII byte with a zero byte after
    // the mark.
    QByteArray utf16 = "\xFF\xFE";
    for (char c : QByteArray("SPG V1.3\nT\n1;2;3;4;5\n")) {
        utf16.append(c);
        utf16.append('\0');
    }
    for (const QByteArray &data : {utf8, utf16}) {
        CurveSets s;
        int unit_type = 0;
        EXPECT_EQ(loadCurveData(data, s, CurveTarget::Actual, false, unit_type).status,
                  CurveLoadResult::Loaded);
        EXPECT_EQ(s.series(1).count(), 1);
    }
}

// Start byte, the pieces, end byte.
QString fr(const QStringList &parts, int expectLen)
{
    // Frames start with 0x06 and end with 0x08. The length check catches a field typed at the
    // wrong width.
    QString s = QChar(0x06);
    for (const QString &p : parts)
        s += p;
    s += QChar(0x08);
    EXPECT_EQ(s.size(), expectLen) << s.toStdString();
    return s;
}

QString frame88(QString torque, QString second, QString angle, QString code, QString counter, QString speed,
                QString power, QString step, QString up, QString low)
{
    // The widths add up to 88: 1 + 1 + 10 + 10 + 11 + 1 + 6 + 4 + 10 + 11 + 2 + 10 + 10 + 1.
    return fr({" ", torque, second, angle, code, "      ", counter, speed, power, step, up, low}, 88);
}

// Frames laid out by hand, character by character, through the parser into
// the file: sample counter, interval codes, speed from the third frame on,
// step labels by colour change.
TEST(CurveFile, RecordedRundownWrittenByteForByte)
{
    LiveSampleState st;
    CurveRecording rec;
    CurveSets sets;
    rec.graph_on = true;
    const QString D10 = "----------";
    // IDLE frames open and close the rundown. The second frame's dashed speed and blank power
    // leave the first written line without speed or power.
    QStringList frames = {
        frame88("IDLE      ", "         0", "          0", "0", "0000", "         0", "          0", "-1",
                D10, D10),
        frame88("       1.5", "      0.25", "         10", "1", "0001", "--        ", "           ", " 0",
                "       5.0", D10),
        frame88("      -0.5", "  -0.00275", "         20", "1", "0002", "       600", "       1000", " 1",
                D10, D10),
        frame88("      12.5", "         0", "         30", "3", "0003", "       650", "       1200", " 3",
                D10, D10),
        frame88("IDLE      ", "         0", "          0", "0", "0004", "         0", "          0", "-1",
                D10, D10),
    };
    for (const QString &f : frames)
        parse_live_sample(f, st, rec, sets);
    // Every hand-made frame is accepted by the parser.
    EXPECT_EQ(rec.err_count, 0);
    // Times read 1, 2 and 4 ms: the third sample, with interval code 3, lands at 4 ms rather than
    // 3 ms. Speed and power start with the third frame.
    const QByteArray expect = "SPG V1.5\r\n"
                              "TT\r\n"
                              " 1.50000000000000E+0000; 1.00000000000000E+0001; 1.00000000000000E-0003;;; "
                              "2.50000000000000E-0001;;0\r\n"
                              "-5.00000000000000E-0001; 2.00000000000000E+0001; 2.00000000000000E-0003; "
                              "6.00000000000000E+0002; 1.00000000000000E+0003;-2.75000000000000E-0003;;1\r\n"
                              " 1.25000000000000E+0001; 3.00000000000000E+0001; 4.00000000000000E-0003; "
                              "6.50000000000000E+0002; 1.20000000000000E+0003; 0.00000000000000E+0000;;1\r\n";
    QTemporaryDir dir;
    ASSERT_TRUE(save_graphics(dir.filePath("x.spg"), sets, 0));
    QFile f(dir.filePath("x.spg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), expect);
    EXPECT_EQ(rec.step[0].used, 1);
    EXPECT_EQ(sets.series(2).labels, (QVector<QString>{"0", "1", "3"}));
    // Steps 0, 1 and 3 give the even, odd, odd colours, so the written step column reads 0, 1, 1.
    EXPECT_EQ(sets.series(2).colors, (QVector<uint32_t>{0x4466A3, 0x00E0E0, 0x00E0E0}));
    EXPECT_TRUE(buildCurveFile(sets, 1).startsWith("SPG V1.5\r\nFT\r\n"));
}

// With the speed estimated from the angle, each written line carries the
// speed of its own sample: the power beside it was computed from it.
TEST(CurveFile, EstimatedSpeedWrittenWithItsSample)
{
    LiveSampleState st;
    // Speed is estimated from the angle instead of read from the frame.
    st.rot_speed_samples = 2;
    CurveRecording rec;
    rec.graph_on = true;
    CurveSets sets;
    LiveFrame f;
    f.length = 45;
    f.code = 1;
    f.torque = "IDLE";
    // An IDLE frame comes first, as in the rundown above, before the torque samples are recorded.
    parse_live_sample(buildLiveFrame(f), st, rec, sets);
    f.torque = "1";
    for (int angle : {0, 6, 12, 18, 30, 50}) {
        ++f.counter;
        f.angle = QString::number(angle);
        parse_live_sample(buildLiveFrame(f), st, rec, sets);
    }
    const QList<QByteArray> lines = buildCurveFile(sets, 0).split('\n');
    // Two header lines, six sample lines, and one empty piece after the final line end.
    ASSERT_EQ(lines.size(), 2 + 6 + 1);
    // Angle steps of 6, 12 and 20 degrees per millisecond.
    const double expected[] = {0, 0, 0, 1000, 2000, 20 / 0.006};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const QList<QByteArray> fields = lines[2 + i].split(';');
        ASSERT_EQ(fields.size(), 8);
        if (i < 3) {
            // No speed has been estimated yet for the first three samples.
            EXPECT_TRUE(fields[3].isEmpty());
            continue;
        }
        const double speed = fields[3].trimmed().toDouble(), power = fields[4].trimmed().toDouble();
        EXPECT_NEAR(speed, expected[i], 1e-6);
        // The torque is 1, so the power beside each speed is just 2π × speed / 60.
        EXPECT_NEAR(power, 2 * M_PI * speed / 60, 1e-6);
    }
}

} // namespace
