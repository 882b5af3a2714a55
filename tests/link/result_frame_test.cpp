/*
 * Checks how a result frame from the controller becomes a table row, a line of the daily result
 * log, a forwarded datagram, a sequencer entry and a converter run. dispatch_result takes the
 * frame, the settings, the formats, a unit text, a result_sinks bundle and a timestamp, and its
 * outcome reports which of these it did; retry_daily_log later writes lines held in a backlog.
 * Frames are built by frame_builder at fixed positions, and temporary folders hold the log files.
 * The last tests run a shell script as the converter and watch ConverterRuns tell failures and
 * recovery.
 */
#include "link/converter_runs.h"
#include "link/daily_result_log.h"
#include "link/link_transport.h"
#include "link/log_backlog.h"
#include "link/result_dispatch.h"
#include "results/result_table_model.h"

#include "support/file_bytes.h"
#include "support/lan_settings.h"
#include "support/result_frame_builder.h"
#include "support/result_test_formats.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// A fixed timestamp makes the date and time cells and the log file name predictable.
const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));

// Totals, step 1, targets and a second-channel maximum; 310 characters.
QByteArray full_result_frame()
{
    frame_builder f = result_frame(310);
    // The program field holds 4 and the step field 2, shown as "P5" and step "3": both count from
    // zero in the frame.
    f.put(3, "SN0000123456").hex(15, 4, 4).hex(19, 4, 1).hex(23, 4, 2);
    // Totals of 12.345, 1234.56 and 1.234 show as "12.345", "1234.6" and "1.2"; step 1's 0.25
    // shows as "0.3".
    f.num(27, 10, "12.345").num(37, 11, "1234.56").num(48, 7, "1.234");
    f.num(55, 10, "5.0").num(65, 11, "90.04").num(76, 7, "0.25");
    // The targets start at 279 and the second channel needs the full 310 characters, which is why
    // this frame is that long.
    f.num(279, 10, "10.0").num(289, 10, "15.0");
    f.put(299, "T").num(300, 10, "7.5");
    return f.bytes();
}

QString sp(int n)
{
    return QString(n, u' ');
}

// The serial has spaces around it; the log file name uses "4711", so it is trimmed.
result_settings logging_settings(const QString &folder)
{
    result_settings s;
    s.results_on = true;
    s.auto_save_results = 1;
    s.auto_save_results_path = folder;
    s.sensor_serial = " 4711 ";
    s.header = {"PN-1", "Bracket", "B7", "first shift"};
    return s;
}

} // namespace

TEST(ResultFrame, ExactRowAndDailyLogLine)
{
    QTemporaryDir dir;
    result_table_model table;
    result_sinks sinks;
    sinks.table = &table;
    const auto out = dispatch_result(full_result_frame(), logging_settings(dir.path()), test_result_formats(),
                                     "Nm", sinks, when, [](double v) { return formatFixed(v, 10, 2); });
    ASSERT_TRUE(out.accepted);
    ASSERT_TRUE(out.log_written) << out.log_error.toStdString();
    EXPECT_EQ(out.log_path, dir.path() + "/4711_2026-03-04.txt");

    QStringList expected_row = {"1",  "2026-03-04", "05:06:07", "SN0000123456", "P5",    "1",    "3",
                                "Nm", "12.345",     "1234.6",   "1.2",          "5.000", "90.0", "0.3"};
    // Steps 2 to 8 are empty in the frame, and each still gives three zero cells in the step
    // formats.
    for (int k = 1; k < 8; ++k)
        expected_row << "0.000"
                     << "0.0"
                     << "0.0";
    expected_row << "PN-1"
                 << "Bracket"
                 << "B7"
                 << "first shift"
                 << "10.000"
                 << "15.000"
                 << "7.50"
                 << "Nm"
                 << "1";
    ASSERT_EQ(table.result_count(), 1);
    for (int c = 0; c < RESULT_COLUMNS; ++c)
        EXPECT_EQ(table.cell(0, c), expected_row[c]) << "column " << c;

    // Each header text is padded to 40 characters, program and result and step are right-aligned
    // in 5, the unit in 10 and each number in 15, e.g. nine spaces plus "12.345"; targets are
    // unpadded and the second channel is not logged.
    QString line = "2026-03-04  05:06:07;SN0000123456;" + QString("PN-1") + sp(36) + ";Bracket" + sp(33) +
                   ";B7" + sp(38) + ";first shift" + sp(29) + ";   P5;    1;    3;        Nm;" + sp(9) +
                   "12.345;" + sp(9) + "1234.6;" + sp(12) + "1.2;" + sp(10) + "5.000;" + sp(11) + "90.0;" +
                   sp(12) + "0.3;";
    for (int k = 1; k < 8; ++k)
        line += sp(10) + "0.000;" + sp(12) + "0.0;" + sp(12) + "0.0;";
    line += "10.000;15.000;\r\n";
    EXPECT_EQ(readFileBytes(out.log_path), line.toLatin1());
    // 39 separators fix the field count that the separator test below also expects.
    EXPECT_EQ(line.count(u';'), 39);
}

TEST(ResultFrame, FrameWithoutTargetsOrSecondChannel)
{
    // 279 characters end before the targets, so both read 0 and there is no second channel;
    // program field 0x100 shows as "U1".
    frame_builder f = result_frame(279);
    f.hex(15, 4, 0x100).num(27, 10, "1.0");
    const result_record rec = parse_result_record(f.bytes());
    EXPECT_EQ(rec.min_target, 0);
    EXPECT_EQ(rec.max_target, 0);
    EXPECT_FALSE(rec.has_ext);
    const result_row row = make_result_row(rec, 7, when, {}, test_result_formats(), "x", "Nm", true);
    EXPECT_EQ(row[0], "7");
    EXPECT_EQ(row[4], "U1");
    EXPECT_EQ(row[39], "0.000");
    EXPECT_EQ(row[40], "0.000");
    // Without a second channel its cells stay empty, while the targets show 0.000.
    EXPECT_EQ(row[41], "");
    EXPECT_EQ(row[42], "");
    EXPECT_EQ(row[VALIDCOL], "0"); // the foot switch validates it later

    // Targets present but too few characters left for the second channel.
    const result_record partial = parse_result_record(result_frame(305).num(279, 10, "2.5").bytes());
    EXPECT_EQ(partial.min_target, 2.5);
    EXPECT_FALSE(partial.has_ext);
}

TEST(ResultFrame, UnparsableFieldsReadAsZero)
{
    frame_builder f = result_frame(310);
    // A comma decimal, a dangling exponent, a hex field with letters past F and one with inner
    // spaces all fail to parse.
    f.put(3, "AB").put(15, "ZZZZ").put(19, "1 2 ").put(23, "-").put(27, "12,5      ").put(37, "  1.5e    ");
    f.put(55, "abc").put(279, "1.0.0");
    const result_record rec = parse_result_record(f.bytes());
    // A short serial is padded with spaces to its 12 characters.
    EXPECT_EQ(rec.serial, "AB          ");
    // An unparsable program or step field reads as 0, and since both count from zero they come out
    // as 1.
    EXPECT_EQ(rec.n, 1);
    EXPECT_EQ(rec.result, 0);
    EXPECT_EQ(rec.step, 1);
    EXPECT_EQ(rec.torque[16], 0);
    EXPECT_EQ(rec.angle[16], 0);
    EXPECT_EQ(rec.torque[0], 0);
    EXPECT_EQ(rec.min_target, 0);

    // A frame cut short right after the header still gives a whole record.
    const result_record cut = parse_result_record(QByteArray("\x0E"
                                                             "A12",
                                                             4));
    // The serial is whatever lies after the two header bytes, up to 12 characters; every field the
    // frame does not reach reads 0.
    EXPECT_EQ(cut.serial, "12");
    EXPECT_EQ(cut.torque[7], 0);
    // Its end byte is no part of the serial number.
    for (const QByteArray &shorter : {QByteArray("\x0E"
                                                 "A12\x0F"),
                                      QByteArray("\x0E"
                                                 "A\x0F")})
        EXPECT_EQ(parse_result_record(shorter).serial, shorter.mid(2, shorter.size() - 3));
    // A 12-character serial followed by the end byte is taken whole.
    EXPECT_EQ(parse_result_record(QByteArray("\x0E"
                                             "A123456789012\x0F"))
                  .serial,
              "123456789012");
}

TEST(ResultFrame, ProgramTexts)
{
    struct Case {
        unsigned field;
        const char *text;
    };
    // Below 0x100 the text is "P" and the field plus one, so 0xFF gives P256; from 0x100 it is "U"
    // and the field minus 0xFF, so 0x10F gives U16.
    for (const Case &c : {Case{0, "P1"}, Case{0xFF, "P256"}, Case{0x100, "U1"}, Case{0x10F, "U16"}})
        EXPECT_EQ(result_program_text(parse_result_record(result_frame(279).hex(15, 4, c.field).bytes()).n),
                  c.text);
}

TEST(ResultFrame, LongHeaderTextsAreWholeInRowAndCutInLog)
{
    result_record rec;
    result_header hdr{QString(50, u'x'), "Ä", "", ""};
    const result_row row = make_result_row(rec, 1, when, hdr, test_result_formats(), {}, {}, false);
    // The table keeps all 50 characters of the first header text; the log line below cuts it to
    // 40.
    EXPECT_EQ(row[35].size(), 50);
    const QByteArray line = make_daily_log_line(rec, when, hdr, test_result_formats());
    const QList<QByteArray> fields = line.split(';');
    EXPECT_EQ(fields[2], QByteArray(40, 'x'));
    EXPECT_EQ(fields[3], QByteArray("\xC4") + QByteArray(39, ' ')); // Windows-1252
    EXPECT_TRUE(line.endsWith(";\r\n"));
}

// Texts from the controller, the keyboard or a scanner never split a field
// or a line of the daily result log.
TEST(ResultFrame, SeparatorsInTextsNeverSplitALogLine)
{
    // Each case gives the serial or header texts with separators and line ends, and the serial
    // field the log line must show.
    struct Case {
        QByteArray serial;
        result_header header;
        QByteArray serial_field;
    } cases[] = {
        {"AB;CD;EF;GHI", {}, "AB CD EF GHI"},
        {"AB\nCD\r\nEFGH", {}, "AB CD  EFGH "},
        {"SN0000123456", {"P;1", "two\r\nlines", "B;\n", "a;b\rc"}, "SN0000123456"},
    };
    for (const Case &c : cases) {
        frame_builder f = result_frame(310);
        f.put(3, c.serial).hex(19, 4, 1).num(27, 10, "3.5");
        const result_record rec = parse_result_record(f.bytes());
        const QByteArray line = make_daily_log_line(rec, when, c.header, test_result_formats());
        EXPECT_EQ(line.count(';'), 39) << c.serial.constData();
        EXPECT_EQ(line.count('\r'), 1) << c.serial.constData();
        EXPECT_EQ(line.count('\n'), 1) << c.serial.constData();
        const QList<QByteArray> fields = line.split(';');
        // Semicolons and line ends become spaces and the field is padded to 12, so the second
        // case's 11 characters end in one space.
        EXPECT_EQ(fields[1], c.serial_field);
        EXPECT_EQ(fields[7].trimmed(), "1");      // result
        EXPECT_EQ(fields[10].trimmed(), "3.500"); // total torque
        for (int k = 2; k < 6; ++k)
            EXPECT_EQ(fields[k].size(), 40);
    }
}

TEST(ResultDispatch, SettingsSwitchEachRoad)
{
    QTemporaryDir dir;
    struct Case {
        bool results_on;
        int save, save2;
        bool row, line, converter;
    };
    // Recording controls only the table row; auto-save controls the log line, and the converter
    // starts only when a line was written and the second save is on.
    const Case cases[] = {
        {false, 1, 0, false, true, false}, // recording off: still logged
        {true, 0, 1, true, false, false},  // no line, so no converter
        {true, 1, 1, true, true, true},
    };
    for (const Case &c : cases) {
        result_table_model table;
        QStringList started;
        result_sinks sinks;
        sinks.table = &table;
        // The fake start records its arguments and reports success, so converter_started depends
        // only on the settings.
        sinks.start_converter = [&](const QString &, const QStringList &args) {
            started = args;
            return true;
        };
        result_settings s = logging_settings(dir.path());
        s.results_on = c.results_on;
        s.auto_save_results = c.save;
        s.auto_save_2nd = c.save2;
        const auto out = dispatch_result(full_result_frame(), s, test_result_formats(), "Nm", sinks, when);
        EXPECT_EQ(out.row_added, c.row);
        EXPECT_EQ(table.has_data(), c.row);
        EXPECT_EQ(out.log_written, c.line);
        EXPECT_EQ(out.converter_started, c.converter);
        EXPECT_EQ(!started.isEmpty(), c.converter);
    }
}

TEST(ResultDispatch, OtherResultFramesAreIgnoredCompletely)
{
    QTemporaryDir dir;
    result_table_model table;
    // Counter overrides only the forward and sequencer calls of Unwired, to count whether either
    // is reached.
    struct Counter : Unwired {
        int forwarded = 0, sequenced = 0;
        void forward(const QByteArray &) override { ++forwarded; }
        void add_seq_screw_result(const result_record &, const QString &) override { ++sequenced; }
    } counter;
    result_sinks sinks;
    sinks.table = &table;
    sinks.ports = &counter;
    sinks.sequencer = &counter;
    result_settings s = logging_settings(dir.path());
    s.zorvo = true;
    s.seq_started = true;
    QByteArray frame = full_result_frame();
    // With its second byte changed the frame is refused, even with forwarding and a running
    // sequence switched on.
    frame[1] = 'B';
    EXPECT_FALSE(dispatch_result(frame, s, test_result_formats(), "Nm", sinks, when).accepted);
    EXPECT_EQ(counter.forwarded + counter.sequenced, 0);
    EXPECT_FALSE(table.has_data());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(ResultDispatch, SequencerGetsRecordAndResultText)
{
    struct Sequence : Unwired {
        QString text;
        int step = 0;
        void add_seq_screw_result(const result_record &r, const QString &t) override
        {
            step = r.step;
            text = t;
        }
    } sequence;
    result_sinks sinks;
    sinks.sequencer = &sequence;
    const int &step = sequence.step;
    const QString &text = sequence.text;
    result_settings s;
    s.seq_started = true;
    frame_builder f = result_frame(279);
    // Result field 0x17 and step field 1 give step 2 and the text the sequencer gets.
    f.hex(19, 4, 0x17).hex(23, 4, 1);
    dispatch_result(f.bytes(), s, test_result_formats(), "Nm", sinks, when);
    EXPECT_EQ(step, 2);
    EXPECT_EQ(text, "Torque too Low in Step 2");
}

TEST(ResultDispatch, ConverterStartsWithTheThreeArguments)
{
    // A stand-in converter in its own program folder writes down what it got.
    QTemporaryDir dir;
    const QString programs = dir.path() + "/prog dir";
    const QString logs = dir.path() + "/logs";
    QDir().mkpath(programs);
    QDir().mkpath(logs);
    const QString record = dir.path() + "/args.txt";
    QFile stub(programs + "/spindora_logconv");
    ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
    // The script writes its working directory, its argument count and its three arguments to a
    // temporary file, then renames it into place, so the poll never reads a half-written record.
    stub.write(
        "#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$#\" \"$1\" \"$2\" \"$3\" > \"$0.tmp\" && mv \"$0.tmp\" '" +
        record.toUtf8() + "'\n");
    stub.close();
    stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    result_settings s = logging_settings(logs);
    s.auto_save_2nd = 1;
    s.auto_save_2nd_path = dir.path() + "/out \"x\"";
    s.auto_save_2nd_template = dir.path() + "/tmpl; rm -rf x.xlsx";
    result_sinks sinks;
    sinks.program_folder = programs;
    const auto out = dispatch_result(full_result_frame(), s, test_result_formats(), "Nm", sinks, when);
    ASSERT_TRUE(out.converter_started);

    QElapsedTimer t;
    t.start();
    // Polls for the record for up to 60 s, sleeping 20 ms between looks.
    while (!QFileInfo::exists(record) && t.elapsed() < 60000)
        QThread::msleep(20);
    const QStringList got = QString::fromUtf8(readFileBytes(record)).split('\n');
    ASSERT_GE(got.size(), 5);
    EXPECT_EQ(got[0], programs);
    EXPECT_EQ(got[1], "3");
    EXPECT_EQ(got[2], logs + "/4711_2026-03-04.txt");
    // The output is the second save folder plus the trimmed serial, the date and .xlsx; quotes,
    // spaces and a semicolon arrive unchanged, each path as one argument.
    EXPECT_EQ(got[3], dir.path() + "/out \"x\"/4711_2026-03-04.xlsx");
    EXPECT_EQ(got[4], dir.path() + "/tmpl; rm -rf x.xlsx");
}

TEST(ResultDispatch, UnwritableLogFolderIsReportedAndTheNextResultTriesAgain)
{
    QTemporaryDir dir;
    const QString logs = dir.path() + "/logs";
    // A plain file where the log folder should be makes opening the log fail.
    QFile blocker(logs); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    result_table_model table;
    int converters = 0;
    result_sinks sinks;
    sinks.table = &table;
    // The lambda always returns true and counts how often a converter is started.
    sinks.start_converter = [&](const QString &, const QStringList &) { return ++converters > 0; };
    result_settings s = logging_settings(logs);
    s.auto_save_2nd = 1;

    const auto failed = dispatch_result(full_result_frame(), s, test_result_formats(), "Nm", sinks, when);
    EXPECT_FALSE(failed.log_written);
    EXPECT_FALSE(failed.log_error.isEmpty());
    EXPECT_EQ(converters, 0);
    EXPECT_EQ(table.result_count(), 1); // the result stays in the table

    QFile::remove(logs);
    QDir().mkpath(logs);
    const auto ok = dispatch_result(full_result_frame(), s, test_result_formats(), "Nm", sinks, when);
    EXPECT_TRUE(ok.log_written);
    EXPECT_EQ(converters, 1);
    EXPECT_EQ(table.result_count(), 2);
    // No backlog is set in sinks, so the failed line is not written later and the file has one
    // line.
    EXPECT_EQ(readFileBytes(ok.log_path).count("\r\n"), 1);

    // Appending never rewrites what is there.
    dispatch_result(full_result_frame(), s, test_result_formats(), "Nm", sinks, when);
    // The third result adds a second line after the first.
    EXPECT_EQ(readFileBytes(ok.log_path).count("\r\n"), 2);
}

// Lines that cannot be written wait, in order, and go out before the next
// line or at the next try once the folder is back; none is lost.
TEST(ResultDispatch, WaitingLogLinesGoOutInOrderOnceTheFolderIsBack)
{
    QTemporaryDir dir;
    const QString logs = dir.path() + "/logs";
    QDir().mkpath(logs);
    // Each frame carries its number n as the total torque, and totals reads that field back from
    // each log line, so the order of the lines can be checked.
    auto frame = [](int n) {
        frame_builder f = result_frame(310);
        f.put(3, "SN0000123456").hex(19, 4, 1).num(27, 10, QByteArray::number(n));
        return f.bytes();
    };
    auto totals = [](const QString &path) {
        QList<int> out;
        for (const QByteArray &line : readFileBytes(path).split('\n'))
            if (!line.isEmpty())
                out << int(line.split(';')[10].trimmed().toDouble());
        return out;
    };

    daily_result_log::backlog waiting;
    int converters = 0;
    result_sinks sinks;
    sinks.log_backlog = &waiting;
    sinks.start_converter = [&](const QString &, const QStringList &) { return ++converters > 0; };
    result_settings s = logging_settings(logs);
    s.auto_save_2nd = 1;

    const auto first = dispatch_result(frame(1), s, test_result_formats(), "Nm", sinks, when);
    EXPECT_TRUE(first.log_written);
    // The folder goes away (a file in its place): lines wait, none is written.
    QFile blocker(logs);
    // The folder is renamed aside and a file put in its place; folder_back removes the file and
    // renames the folder back with the lines it held.
    auto folder_gone = [&] {
        ASSERT_TRUE(QDir().rename(logs, logs + ".away"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
    };
    auto folder_back = [&] {
        ASSERT_TRUE(QFile::remove(logs));
        ASSERT_TRUE(QDir().rename(logs + ".away", logs));
    };
    folder_gone();
    for (int n : {2, 3}) {
        const auto out = dispatch_result(frame(n), s, test_result_formats(), "Nm", sinks, when);
        EXPECT_FALSE(out.log_written);
        EXPECT_FALSE(out.log_error.isEmpty());
        EXPECT_EQ(out.log_waiting, n - 1);
    }
    // With the folder still gone the retry writes nothing, reports the error and keeps both
    // waiting lines.
    const auto still = retry_daily_log(s, sinks); // still no folder
    EXPECT_EQ(still.log_waiting, 2);
    EXPECT_FALSE(still.log_error.isEmpty());
    EXPECT_EQ(still.log_path, first.log_path); // the file the error is about
    // Only the first result started a converter; results whose line waits start none.
    EXPECT_EQ(converters, 1);

    // Back: the next result writes the two that waited first.
    folder_back();
    const auto out = dispatch_result(frame(4), s, test_result_formats(), "Nm", sinks, when);
    EXPECT_TRUE(out.log_written);
    EXPECT_EQ(out.log_caught_up, 2);
    EXPECT_EQ(out.log_waiting, 0);
    // The converter is started once for this result, not once per line written.
    EXPECT_EQ(converters, 2);
    EXPECT_EQ(totals(out.log_path), QList<int>({1, 2, 3, 4}));

    // Gone again, then back without a new result: the retry writes them.
    folder_gone();
    dispatch_result(frame(5), s, test_result_formats(), "Nm", sinks, when);
    folder_back();
    const auto retried = retry_daily_log(s, sinks);
    EXPECT_TRUE(retried.log_written);
    EXPECT_EQ(retried.log_caught_up, 1);
    EXPECT_EQ(retried.log_path, out.log_path);
    // A retry that writes waiting lines starts a converter too.
    EXPECT_EQ(converters, 3);
    EXPECT_EQ(totals(out.log_path), QList<int>({1, 2, 3, 4, 5}));
    EXPECT_TRUE(waiting.empty());
}

// A disk that fills up in the middle of a line: the part written is taken
// out again, so the line can wait and be written whole later.
TEST(DailyResultLog, LineCutShortByAFullDiskIsTakenOutAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    ASSERT_TRUE(daily_result_log::append_line(path, QByteArray(100, 'a') + "\r\n").ok);

    // A file-size limit stands in for a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // The old limits are saved so the limit can be restored right after the write.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // 150 bytes leave room for the first 102-byte line but not all of the second; with SIGXFSZ
    // ignored the write fails with an error instead of ending the process.
    small.rlim_cur = 150;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto full = daily_result_log::append_line(path, QByteArray(100, 'b') + "\r\n");
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    EXPECT_FALSE(full.ok);
    EXPECT_FALSE(full.error.isEmpty());
    // Only the first line is left: the bytes of the second that did get written were taken out.
    EXPECT_EQ(readFileBytes(path), QByteArray(100, 'a') + "\r\n");
}

TEST(DailyResultLog, SerialNumberCannotLeaveTheFolder)
{
    const QString folder = "/tmp/logs";
    struct Case {
        const char *serial;
        const char *name;
    };
    const Case cases[] = {
        {"  SN12 ", "SN12"},   {"../../etc/x", ".._.._etc_x"}, {"..", "__"}, {"a\\b:c*?\"<>|", "a_b_c______"},
        {"\x01tab\t", "_tab"},
    };
    // Spaces around the serial are trimmed, a name of only dots becomes underscores, and slashes,
    // backslashes, characters such as : * ? " < > | and control characters each become one
    // underscore.
    for (const Case &c : cases) {
        const QString path =
            daily_result_log::file_path(folder, QString::fromLatin1(c.serial), QDate(2026, 1, 2));
        EXPECT_EQ(path, folder + "/" + c.name + "_2026-01-02.txt") << c.serial;
        // Whatever the serial, the file stays directly in the given folder.
        EXPECT_EQ(QFileInfo(path).absolutePath(), folder);
    }
}

TEST(ResultDispatch, ForwardsTheWholeFrameAsOneDatagram)
{
    QUdpSocket receiver;
    // Port 0 lets the system pick a free port, which open_forwarding is then given.
    ASSERT_TRUE(receiver.bind(QHostAddress::LocalHost, 0));
    LinkState link;
    LinkTransport transport(link);
    ASSERT_TRUE(transport.open_forwarding(QHostAddress::LocalHost, receiver.localPort(), {}));

    result_sinks sinks;
    sinks.ports = &transport;
    result_settings s;
    // Forwarding is on, with no table, log or sequencer set, so only the datagram is sent.
    s.zorvo = true;
    const QByteArray frame = full_result_frame();
    EXPECT_TRUE(dispatch_result(frame, s, test_result_formats(), "Nm", sinks, when).forwarded);

    EXPECT_EQ(nextDatagram(receiver), frame);
}

// The converters a result starts are watched to their end: a failure is told
// once per cause, a conversion that goes through is told when it ends a
// failure and lets the same cause be told again, and a converter that
// cannot run or that crashes is told too.
TEST(ConverterRuns, FailuresAreToldOncePerCause)
{
    QTemporaryDir dir;
    // A stand-in converter: a template argument starting with "fail" is its
    // error line, "crash" kills it; anything else converts.
    const QString folder = dir.filePath("bin");
    QDir().mkpath(folder);
    QFile stub(folder + "/spindora_logconv");
    ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
    // The script exits 1 printing the template argument on stderr when it starts with "fail",
    // sends itself SIGSEGV for "crash", and exits 0 otherwise.
    stub.write("#!/bin/sh\n"
               "case \"$3\" in\n"
               "fail*) echo \"$3\" >&2; exit 1 ;;\n"
               "crash) kill -SEGV $$ ;;\n"
               "esac\n");
    stub.close();
    stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    struct Told : Unwired {
        QStringList causes;
        int recovered = 0;
        void converter_failed(const QString &cause) override { causes << cause; }
        void converter_recovered() override { ++recovered; }
    } told;
    ConverterRuns runs;
    runs.reports = &told;
    // told is a prefix of the one cause expected, or empty when none may be told; recovered marks
    // a success that ends a failure.
    struct Case {
        QString folder, templ;
        QString told; // empty: no failure told
        bool recovered = false;
    };
    const QString program = folder + "/spindora_logconv";
    const Case cases[] = {
        {folder, "Export.xlsx", ""}, // nothing had failed
        {folder, "fail: the template is gone", "fail: the template is gone"},
        {folder, "fail: the template is gone", ""}, // the same cause again
        {folder, "fail: the folder is gone", "fail: the folder is gone"},
        {folder, "Export.xlsx", "", true},
        {folder, "Export.xlsx", ""},
        {folder, "fail: the folder is gone", "fail: the folder is gone"}, // again after a success
        {folder, "crash", program + ": "},
        {dir.filePath("nowhere"), "Export.xlsx", dir.filePath("nowhere/spindora_logconv: ")},
        {folder, "Export.xlsx", "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.templ.toStdString());
        told.causes.clear();
        told.recovered = 0;
        // start succeeds even for a folder with no converter in it; that failure is told once the
        // run ends.
        ASSERT_TRUE(runs.start(c.folder, {"log.txt", "out.xlsx", c.templ}));
        // The results are checked only once no converter is running.
        ASSERT_TRUE(waitFor([&] { return runs.running() == 0; }, 10000));
        if (c.told.isEmpty()) {
            EXPECT_EQ(told.causes, QStringList());
        } else {
            ASSERT_EQ(told.causes.size(), 1);
            // Only the start of the cause is compared, since for a crash or a missing program
            // further text follows the program path and colon.
            EXPECT_TRUE(told.causes[0].startsWith(c.told)) << told.causes[0].toStdString();
        }
        EXPECT_EQ(told.recovered, c.recovered ? 1 : 0);
    }
}
