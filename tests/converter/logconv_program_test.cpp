// spindora_logconv as it really runs: the built program on real files,
// its workbooks read back with openpyxl.
#include "common/log_damage.h"
#include "link/result_dispatch.h"
#include "platform/paths.h"
#include "support/file_bytes.h"
#include "support/log_line_builder.h"
#include "support/result_frame_builder.h"
#include "support/result_test_formats.h"
#include "support/workbook_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const QString kProgram = QStringLiteral(SPINDORA_BIN_DIR "/spindora_logconv");

// The returned bytes end in ";\r\n", which later tests rely on when they cut the line end off with
// chopped(2) or splice extra fields in before it with replace(";\r\n", ...).
QByteArray logLine(int second, const QByteArray &partNo, int result, const QByteArray &torque)
{
    return log_line(second).partno(partNo).result(result).torque(torque).bytes();
}

// The cells of the shipped template's sheet "Log" as openpyxl reads them;
// empty, with *error, when it cannot.
QJsonObject logSheetCells(const QString &workbook, QString *error)
{
    // Indexing a QJsonValue that is not an object gives an empty object, so a failed read at any
    // level ends in an empty result, and callers test isEmpty() and then print *error.
    return testing_support::readWithOpenpyxl(workbook, error)["sheets"]
        .toObject()["Log"]
        .toObject()["cells"]
        .toObject();
}

// An exitCode of -1 means the program did not finish within the wait, or never started; -2 means
// it ended abnormally. Neither can be confused with the 0 or 1 the converter returns itself.
struct RunResult {
    int exitCode = -1;
    QString out, err;
};

// A non-empty configHome is passed as XDG_CONFIG_HOME, so the program's settings folder goes into
// the test's temporary directory; an empty one leaves the inherited environment alone.
RunResult runConverter(const QStringList &args, const QString &configHome = {})
{
    QProcess p;
    if (!configHome.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        p.setProcessEnvironment(env);
    }
    p.start(kProgram, args);
    RunResult r;
    // This waits up to 60 seconds. On timeout the default RunResult comes back with exitCode -1
    // and empty output, which fails every exit-code expectation.
    if (!p.waitForFinished(60000))
        return r;
    // A crash maps to -2 instead of the meaningless exitCode() Qt reports for it.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    // Both streams are read only after the process has ended, so each string holds everything the
    // run printed.
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// Each test gets a fresh QTemporaryDir, so output names such as out.xlsx never collide between
// tests.
class LogconvProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The shipped template, found whatever the case of its name.
        templ = paths::findCaseInsensitive(QStringLiteral(SPINDORA_BIN_DIR),
                                           QStringLiteral("convert_templates/export.xlsx"));
        ASSERT_TRUE(QFile::exists(templ)) << templ.toStdString();
    }
    // The QFile closes when it goes out of scope, before any run starts, so the program always
    // sees the whole content. Unlike put() in the other tests, the written size is not checked.
    QString write(const QString &name, const QByteArray &content)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    }
    QTemporaryDir dir;
    QString templ;
};

TEST_F(LogconvProgram, ThreeLinesBecomeThreeTypedRows)
{
    // The run itself needs no Python; only reading the workbook back does.
    if (testing_support::openpyxlPython().isEmpty())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    // Seconds 1 to 3 give distinct times per row. The third line has an empty part number, so E4
    // is 40 blanks.
    const QString log =
        write(QStringLiteral("SN_2024-05-17.txt"),
              logLine(1, "4711", 1, "12.34") + logLine(2, "4712", 22, "-0.5") + logLine(3, "", 1, "7"));
    // The output folder name holds a space, so the path must reach the program as one argument.
    // The folder is made beforehand.
    const QString out = dir.filePath(QStringLiteral("out dir/SN_2024-05-17.xlsx"));
    QDir().mkpath(dir.filePath(QStringLiteral("out dir")));
    RunResult r = runConverter({log, out, templ});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // On success stdout carries only the caption line.
    EXPECT_EQ(r.out, QStringLiteral("Log Convert QX V1.00.00\n"));

    QString error;
    const QJsonObject cells = logSheetCells(out, &error);
    ASSERT_FALSE(cells.isEmpty()) << error.toStdString();
    // `type` is the type name openpyxl reports. Row 1 is the template's header, and line n of the
    // log lands in row n+1. Date cells come back as a datetime at midnight, e.g. B2 is
    // "2024-05-17T00:00:00".
    struct Case {
        const char *cell, *type;
        QVariant value;
    } cases[] = {
        {"A1", "str", QStringLiteral("Count")},
        {"A2", "int", 1},
        {"A3", "int", 2},
        {"A4", "int", 3},
        {"B2", "datetime", QStringLiteral("2024-05-17T00:00:00")},
        {"C2", "time", QStringLiteral("09:30:01")},
        {"C4", "time", QStringLiteral("09:30:03")},
        {"D3", "str", QStringLiteral("SN0000000042")},
        {"E2", "str", QStringLiteral("4711").leftJustified(40, u' ')},
        {"E4", "str", QString(40, u' ')},
        {"I2", "str", QStringLiteral("   P1")},
        {"J3", "int", 22},
        {"K2", "int", 2},
        {"M2", "float", 12.34},
        {"M3", "float", -0.5},
        {"M4", "int", 7}, // a whole real reads back as a whole number
        {"AM2", "int", 23},
        {"AN2", "float", 1.5},
        {"AO4", "float", 2.5},
    };
    // A filled cell comes back as a three-element array: its type, then its value. An empty cell
    // is missing, which gives an empty array and fails the size check.
    for (const Case &c : cases) {
        QJsonArray cell = cells[c.cell].toArray();
        ASSERT_EQ(cell.size(), 3) << c.cell << " is empty";
        EXPECT_EQ(cell[0].toString().toStdString(), c.type) << c.cell;
        EXPECT_EQ(cell[1].toVariant(), c.value)
            << c.cell << " holds " << cell[1].toVariant().toString().toStdString();
    }
    // Three log lines give rows 2 to 4 and nothing below.
    EXPECT_FALSE(cells.contains("A5"));
}

// Wrong argument counts print usage and exit 0 without converting. Bad inputs exit 1 with the
// caption on stdout and the reason on stderr.
TEST_F(LogconvProgram, ArgumentCountsAndExitStatus)
{
    const QString good = write(QStringLiteral("good.txt"), logLine(1, "1", 1, "1.0"));
    const QString empty = write(QStringLiteral("empty.txt"), QByteArray());
    const QString notBook = write(QStringLiteral("not.xlsx"), "plain text");
    const QString old = write(QStringLiteral("old.xlsx"), "previous");
    const QString usage =
        QStringLiteral("Log Convert QX V1.00.00\nUsage: spindora_logconv <INFILE> <OUTFILE> <TEMPLATE>\n");
    // The caption is the first line of usage, printed alone when the arguments are accepted.
    const QString caption = QStringLiteral("Log Convert QX V1.00.00\n");
    const QString fresh = dir.filePath(QStringLiteral("fresh.xlsx"));
    struct Case {
        QStringList args;
        int exitCode;
        QString out;
        // errorPart is matched as a substring of stderr, so the file names in the message need not
        // be spelled out here.
        const char *errorPart; // nullptr: nothing on stderr
    } cases[] = {
        {{good}, 0, usage, nullptr},
        {{good, fresh}, 0, usage, nullptr},
        {{good, fresh, templ, templ}, 0, usage, nullptr},
        {{empty, old, templ}, 1, caption, "holds no line"},
        {{dir.filePath(QStringLiteral("missing.txt")), old, templ}, 1, caption, "missing.txt"},
        {{good, old, notBook}, 1, caption, "is not a workbook"},
        {{good, old, dir.filePath(QStringLiteral("nothere.xlsx"))}, 1, caption, "does not exist"},
    };
    // All cases share one directory. fresh.xlsx must never appear and old.xlsx must still read
    // "previous" after every case, including the usage ones.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        RunResult r = runConverter(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.out, c.out);
        if (c.errorPart)
            EXPECT_TRUE(r.err.contains(QLatin1String(c.errorPart))) << r.err.toStdString();
        else
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(fresh)) << "nothing is converted";
        QFile kept(old);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("previous")) << "a failed run keeps the old workbook";
    }
    // The last good run replaces the old workbook.
    EXPECT_EQ(runConverter({good, old, templ}).exitCode, 0);
    // A workbook is a zip archive, and zip data starts with "PK". That shows a good run did
    // overwrite the text left in old.xlsx.
    QFile replaced(old);
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_TRUE(replaced.read(2) == "PK");
}

// The settings are read (and their folder made) at every start, also when
// the arguments convert nothing.
TEST_F(LogconvProgram, EveryStartCreatesTheSettingsFolder)
{
    // Each start gets its own config folder. The check then proves the folder was made by that
    // very run, even with one, two or four arguments.
    const QString good = write(QStringLiteral("good.txt"), logLine(1, "1", 1, "1.0"));
    const QString out = dir.filePath(QStringLiteral("out.xlsx"));
    const QList<QStringList> argLists{{good}, {good, out}, {good, out, templ}, {good, out, templ, templ}};
    for (int i = 0; i < argLists.size(); ++i) {
        SCOPED_TRACE(argLists[i].size());
        const QString config = dir.filePath(QStringLiteral("config%1").arg(i));
        ASSERT_EQ(runConverter(argLists[i], config).exitCode, 0);
        // The settings folder is named after the program, inside XDG_CONFIG_HOME.
        EXPECT_TRUE(QFileInfo(config + QStringLiteral("/spindora_logconv")).isDir());
    }
}

// The main program starts one converter per result, each rewriting the same
// workbook: whichever ends last, the workbook is whole.
TEST_F(LogconvProgram, ConvertersRacingForOneWorkbookLeaveItWhole)
{
    if (testing_support::openpyxlPython().isEmpty())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    // There are 3000 lines, with seconds cycling through 0..59 and the part number equal to the
    // loop index.
    QByteArray content;
    for (int i = 0; i < 3000; ++i)
        content += logLine(i % 60, QByteArray::number(i), 1, "1.25");
    const QString log = write(QStringLiteral("day.txt"), content);
    const QString out = dir.filePath(QStringLiteral("day.xlsx"));
    std::vector<std::unique_ptr<QProcess>> procs;
    // All six are started before any is waited on, so they run at once against one input, one
    // output and one template.
    for (int i = 0; i < 6; ++i) {
        procs.push_back(std::make_unique<QProcess>());
        procs.back()->start(kProgram, {log, out, templ});
    }
    // Every converter must end normally and report success, not only the last one.
    for (auto &p : procs) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    QString error;
    const QJsonObject cells = logSheetCells(out, &error);
    ASSERT_FALSE(cells.isEmpty()) << error.toStdString();
    // Row 3001 holds the 3000th line, and row 3002 is absent: the surviving workbook is one
    // complete conversion, not a mix.
    EXPECT_EQ(cells["A3001"].toArray()[1].toInt(), 3000);
    EXPECT_FALSE(cells.contains("A3002"));
    // The entry list is filtered by substring: no file whose name contains ".spindora-tmp" may
    // remain once all six have ended.
    EXPECT_TRUE(QDir(dir.path())
                    .entryList(QDir::Files | QDir::Hidden)
                    .filter(QStringLiteral(".spindora-tmp"))
                    .isEmpty());
}

// An output that is the input log or the template, by any name that leads
// to it, is refused before anything is read: the file stays as it was.
TEST_F(LogconvProgram, AnOutputThatIsTheInputOrTheTemplateIsRefused)
{
    // The template is copied to mine.xlsx so that links to it live in the test directory and the
    // shipped template is never at risk.
    const QByteArray logBytes = logLine(1, "1", 1, "1.0");
    const QString log = write(QStringLiteral("log.txt"), logBytes);
    const QString mine = dir.filePath(QStringLiteral("mine.xlsx"));
    // ::link needs source and link on one file system; copying into dir keeps both there.
    ASSERT_TRUE(QFile::copy(templ, mine));
    const QByteArray templBytes = readFileBytes(mine);
    QDir().mkpath(dir.filePath(QStringLiteral("sub")));
    // A failed ::link is reported, but the path is still returned, so the case then runs against a
    // missing file and fails visibly.
    const auto hardLink = [&](const QString &target, const char *name) {
        const QString path = dir.filePath(QLatin1String(name));
        EXPECT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
        return path;
    };
    const auto symLink = [&](const QString &target, const char *name) {
        const QString path = dir.filePath(QLatin1String(name));
        EXPECT_TRUE(QFile::link(target, path));
        return path;
    };
    // `which` is the word the error message must name: "input log" or "template".
    struct Case {
        const char *what;
        QString output;
        const char *which;
    } cases[] = {
        {"the input's own name", log, "input log"},
        {"the input through ./", dir.path() + QStringLiteral("/./log.txt"), "input log"},
        {"a symbolic link to the input", symLink(log, "log link.txt"), "input log"},
        {"a hard link to the input", hardLink(log, "log hard.txt"), "input log"},
        {"the template's own name", mine, "template"},
        {"the template through ..", dir.filePath(QStringLiteral("sub/../mine.xlsx")), "template"},
        {"a symbolic link to the template", symLink(mine, "template link.xlsx"), "template"},
        {"a hard link to the template", hardLink(mine, "template hard.xlsx"), "template"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The template argument is always mine.xlsx, so every output candidate collides with
        // either the input or the template.
        RunResult r = runConverter({log, c.output, mine});
        EXPECT_EQ(r.exitCode, 1);
        // For example, `which` "template" requires "is the template itself" on stderr.
        EXPECT_TRUE(r.err.contains(QStringLiteral("is the %1 itself").arg(QLatin1String(c.which))))
            << r.err.toStdString();
        // Both files are compared byte for byte after every case, so even a partial write through
        // a link would show.
        EXPECT_EQ(readFileBytes(log), logBytes);
        EXPECT_EQ(readFileBytes(mine), templBytes);
        // A symbolic link given as output is left a link, not replaced by a file. The other
        // outputs are plain files or hard links from the start.
        EXPECT_EQ(QFileInfo(c.output).isSymLink(), QString(c.what).contains("symbolic"));
    }
}

// Lines left out and rows with unreadable values are told on stderr, each
// kind with its first line; a file with no line that gives a row writes no
// workbook.
TEST_F(LogconvProgram, LinesLeftOutAndUnreadableRowsAreTold)
{
    const QString out = dir.filePath(QStringLiteral("out.xlsx"));
    // The file has four lines, one of them blank. The message counts 3, so the blank line is not
    // counted.
    const QString garbage =
        write(QStringLiteral("garbage.txt"), "this is not a log\r\n\r\nsome; garbage;\r\n1;2;3\r\n");
    RunResult r = runConverter({garbage, out, templ});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(
        r.err.contains(QLatin1String("is not a daily result log: none of its 3 lines is a result line")))
        << r.err.toStdString();
    // With no line giving a row, no workbook is written at all.
    EXPECT_FALSE(QFile::exists(out));

    // A line cut short in field 15 gives a row of its first 14 fields; a
    // line of text gives none. Both are told, with their first lines.
    const QByteArray cut = logLine(3, "3", 1, "3.0").left(300) + "\r\n";
    // The file name holds ": " and a space, so the stderr prefix must be the path exactly as
    // given, whatever it contains.
    const QString damaged = write(QStringLiteral("damaged: day.txt"),
                                  logLine(1, "1", 1, "1.0") + "text\r\n" + cut + logLine(4, "4", 1, "4.0"));
    r = runConverter({damaged, out, templ});
    // Damage is reported, but the run still succeeds as long as some line gives a row.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, QStringLiteral("%1: 1 line left out, first at line 2\n"
                                    "%1: 1 row with unreadable values, first at line 3\n")
                         .arg(damaged));
    EXPECT_EQ(read_damage_lines(r.err), (log_damage{{1, 2}, {1, 3}}));
    // The skip comes after the stderr checks, so those run even without openpyxl.
    if (testing_support::openpyxlPython().isEmpty())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    QString error;
    const QJsonObject cells = logSheetCells(out, &error);
    ASSERT_FALSE(cells.isEmpty()) << error.toStdString();
    // Count is the line's number in the log.
    EXPECT_EQ(cells["A2"].toArray()[1].toInt(), 1);
    EXPECT_EQ(cells["A3"].toArray()[1].toInt(), 3);
    EXPECT_EQ(cells["A4"].toArray()[1].toInt(), 4);
    EXPECT_EQ(cells["E3"].toArray()[1].toString().trimmed(), QStringLiteral("3"));
    // Column P is filled for the cut line, while Q and AO below are not, so nothing is carried
    // over from the line before.
    EXPECT_EQ(cells["P3"].toArray().size(), 3) << "field 14 was read";
    for (const char *cell : {"Q3", "AO3"})
        EXPECT_NE(cells[cell].toArray().size(), 3) << cell << " holds a value the line does not have";
    // The line after the cut one has its own last value, 2.5.
    EXPECT_EQ(cells["AO4"].toArray()[1].toDouble(), 2.5);
    EXPECT_FALSE(cells.contains("A5"));
}

// A log that the main program wrote, through a result's whole road, with
// the frames a controller may send at the edges, converts with no line left
// out: every field unreadable, the shortest frame, the upper programs, texts
// holding ';' and line ends, numbers past a double's range.
TEST_F(LogconvProgram, ALogTheMainProgramWroteConvertsWithNoLineLeftOut)
{
    // Four frames are built: full, one with unparsable fields, a shorter 279-byte one with 0xFFFF
    // in three hex fields, and one with numbers near a double's limits.
    frame_builder full = result_frame(310);
    full.put(3, "SN0000123456").hex(15, 4, 4).hex(19, 4, 1).hex(23, 4, 2);
    full.num(27, 10, "12.345").num(37, 11, "1234.56").num(48, 7, "1.234").num(55, 10, "-5.0");
    full.num(279, 10, "10.0").num(289, 10, "15.0").put(299, "T").num(300, 10, "7.5");
    frame_builder unreadable = result_frame(310);
    // The serial holds ';' and CRLF, a number uses a decimal comma, and another has an exponent
    // with no digits.
    unreadable.put(3, "A;\r\n").put(15, "ZZZZ").put(19, "1 2 ").put(23, "-").put(27, "12,5      ");
    unreadable.put(37, "  1.5e    ").put(55, "abc").put(279, "1.0.0");
    frame_builder upper = result_frame(279);
    upper.hex(15, 4, 0xFFFF).hex(19, 4, 0xFFFF).hex(23, 4, 0xFFFF);
    frame_builder huge = result_frame(310);
    huge.num(27, 10, "9.9e307").num(37, 11, "-9.99e307").num(48, 7, "1e-300").num(279, 10, "1e308");
    // These header texts hold ';', CR and LF, a non-ASCII letter and a lone ';'.
    const result_header typed{"PN;1\r\n" + QString(50, u'x'), QString::fromUtf8("Schraube \u00fc;"), "B\n7",
                              ";"};

    // Auto-saving is on and the logs go into the temporary directory, so the log dispatch_result
    // writes can be found via log_path.
    result_settings s;
    s.auto_save_results = 1;
    s.auto_save_results_path = dir.filePath(QStringLiteral("logs"));
    s.sensor_serial = QStringLiteral("4711");
    result_formats fmt = test_result_formats();
    result_sinks sinks;
    QString log;
    int written = 0;
    // Every combination is logged: 4 frames × 2 headers × 2 factors gives 16 lines.
    for (const frame_builder *frame : {&full, &unreadable, &upper, &huge}) {
        for (const result_header &header : {result_header{}, typed}) {
            for (const long double factor : {1.0L, 1000.0L}) {
                // The torque formatter is swapped per factor, so the same frame also goes into the
                // log with torque formatted at factor 1000.
                fmt.torque = [factor](double v) { return torque_text_format{factor, 3}.text(v); };
                s.header = header;
                // The date is fixed and hour and second come from the line counter, so each line
                // differs in time. The last log_path is then expected to hold all 16 lines.
                const QDateTime when(QDate(2026, 3, 4), QTime(written % 24, 0, written % 60));
                const result_outcome out = dispatch_result(frame->bytes(), s, fmt, "Nm", sinks, when);
                ASSERT_TRUE(out.log_written) << out.log_error.toStdString();
                log = out.log_path;
                ++written;
            }
        }
    }

    const QString out = dir.filePath(QStringLiteral("day.xlsx"));
    RunResult r = runConverter({log, out, templ});
    // An empty stderr means no line was left out and no row had unreadable values.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    // Without openpyxl the test ends here, with the conversion checks above already counted.
    if (testing_support::openpyxlPython().isEmpty())
        return;
    QString error;
    const QJsonObject cells = logSheetCells(out, &error);
    ASSERT_FALSE(cells.isEmpty()) << error.toStdString();
    // The row after the header row count is the last line, and its Count equals the 16 lines
    // written. No row follows it.
    EXPECT_EQ(cells[QStringLiteral("A%1").arg(written + 1)].toArray()[1].toInt(), written);
    EXPECT_FALSE(cells.contains(QStringLiteral("A%1").arg(written + 2)));
}

// A template that puts the log through the engine's harder paths: a band of
// two rows with a merge, formulas and a tag inside text, rows and merges
// below it, and a second sheet with its own band of the same table.
testing_support::MiniWorkbook twoBandTemplate()
{
    // Tags appear in three spellings of case, and index 5 holds two tags inside running text.
    testing_support::MiniWorkbook wb;
    wb.sharedStrings = {"Count",
                        "<#ExportValues.Count>",
                        "<#ExportValues.Date>",
                        "<#ExportValues.Time>",
                        "<#ExportValues.Serial>",
                        "Torque <#ExportValues.TotalTorque> on <#exportvalues.date>",
                        "Total",
                        "<#ExportValues.Toolno>",
                        "<#EXPORTVALUES.step8time>"};
    // The band is rows 2 and 3 of "Top". The A3:B3 merge and the A2*2 formula sit inside it;
    // SUM(A2:A3) and the D5:E5 merge lie below it and must move as the band repeats.
    wb.sheets.push_back({"Top", R"(<dimension ref="A1:E5"/><sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c></row>
<row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2" s="1" t="s"><v>2</v></c><c r="C2" t="s"><v>3</v></c><c r="D2" t="s"><v>4</v></c><c r="E2"><f>A2*2</f><v>0</v></c></row>
<row r="3"><c r="A3" t="s"><v>5</v></c><c r="C3" s="2" t="s"><v>8</v></c></row>
<row r="5"><c r="A5" t="s"><v>6</v></c><c r="B5"><f>SUM(A2:A3)</f><v>0</v></c></row>
</sheetData><mergeCells count="2"><mergeCell ref="A3:B3"/><mergeCell ref="D5:E5"/></mergeCells>)"});
    // The second sheet's band is a single row using the Count tag and the tag at index 7.
    wb.sheets.push_back(
        {"Copy",
         R"(<sheetData><row r="1"><c r="A1" t="s"><v>1</v></c><c r="B1" t="s"><v>7</v></c></row></sheetData>)"});
    // The two band names are sheet-local (localSheetId 0 and 1) and share one name. "Sum" is
    // global and points below the band.
    wb.definedNames = R"(<definedName name="__ExportValues__" localSheetId="0">Top!$A$2:$E$3</definedName>)"
                      R"(<definedName name="__ExportValues__" localSheetId="1">Copy!$A$1:$B$1</definedName>)"
                      R"(<definedName name="Sum">Top!$B$5</definedName>)";
    return wb;
}

// The workbook a log becomes is fixed to the byte: the entries below were
// recorded once and stay as they are, whatever way the converter and the
// engine take to make them (a day's sheet is large enough to be written out
// in pieces, the edge cases' sheet is not).
TEST_F(LogconvProgram, KnownLogsGiveTheSameWorkbookToTheByte)
{
    // Result lines with texts the workbook must escape, single-digit times,
    // LF alone, signs, an exponent, an empty real and no last line end,
    // among a blank line, a short line with a date and no time, a line of 45
    // fields and a line that is no result line.
    QByteArray edgeCases = logLine(1, "4711", 1, "12.34") + "\r\n" +
                           "2024-05-17;SERIAL;;;;;;  007;x;Nm;\r\n" +
                           log_line()
                               .field(1, "2024-05-17 9:5:1")
                               .partno("T\xfc"
                                       "te a<b&c>")
                               .field(8, " -12")
                               .field(9, "+3")
                               .torque("1e2")
                               .field(12, "")
                               .text() +
                           "\n" + logLine(2, "_x0041_", 22, "-0.5") +
                           logLine(2, "41", 1, "1").replace(";\r\n", ";41;42;43;44;45;46;\r\n") +
                           "no separator at all\r\n" + logLine(3, "", 1, "7").chopped(2);
    // Serials differ on every line, the result is 23 on every seventh, and torque runs 0.00, 0.01,
    // and so on.
    QByteArray day;
    for (int i = 0; i < 3000; ++i)
        day +=
            logLine(i % 60, QByteArray::number(i % 17), i % 7 ? 1 : 23, QByteArray::number(i * 0.01, 'f', 2))
                .replace("SN0000000042", "SN" + QByteArray::number(100000 + i));
    const QString bands = dir.filePath(QStringLiteral("bands.xlsx"));
    twoBandTemplate().save(bands);

    using Entries = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char *what;
        QByteArray log;
        QString templ;
        // Each expected value is the first 16 hex digits of the entry's SHA-256.
        Entries expected; // entry name and the start of its SHA-256
    } cases[] = {
        {"edge cases",
         edgeCases,
         templ,
         {{"docProps/app.xml", "1999306580c67f7a"},
          {"docProps/core.xml", "cbca2db184463e15"},
          {"xl/theme/theme1.xml", "d15e8ebf78ef7b97"},
          {"xl/worksheets/sheet1.xml", "afeb3ac41d486439"},
          {"xl/styles.xml", "30f72efab2364a28"},
          {"_rels/.rels", "c545941ba36c15fc"},
          {"xl/workbook.xml", "48cd6be116c4a813"},
          {"xl/_rels/workbook.xml.rels", "56f76c2f4ad75e84"},
          {"[Content_Types].xml", "5894d3f48c017109"},
          {"xl/sharedStrings.xml", "b8771ddc387286d4"}}},
        {"a day",
         day,
         templ,
         {{"docProps/app.xml", "1999306580c67f7a"},
          {"docProps/core.xml", "cbca2db184463e15"},
          {"xl/theme/theme1.xml", "d15e8ebf78ef7b97"},
          {"xl/worksheets/sheet1.xml", "c15b20820e50f530"},
          {"xl/styles.xml", "30f72efab2364a28"},
          {"_rels/.rels", "c545941ba36c15fc"},
          {"xl/workbook.xml", "cab772930155b530"},
          {"xl/_rels/workbook.xml.rels", "56f76c2f4ad75e84"},
          {"[Content_Types].xml", "5894d3f48c017109"},
          {"xl/sharedStrings.xml", "32f88f77bc172b73"}}},
        {"two bands",
         day,
         bands,
         {{"[Content_Types].xml", "c00583aadb47f256"},
          {"xl/worksheets/sheet1.xml", "9797a5077492a287"},
          {"xl/worksheets/sheet2.xml", "dc31a2787c746bb1"},
          {"_rels/.rels", "9f96bb683e71c451"},
          {"xl/workbook.xml", "4e5d063b8cc30eff"},
          {"xl/_rels/workbook.xml.rels", "ae1ec079d9feb42a"},
          {"xl/styles.xml", "409bf354b9376b3b"},
          {"xl/sharedStrings.xml", "6ff9588d9436ef86"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The same input and output names are reused, so each case also overwrites the previous
        // case's workbook.
        const QString out = dir.filePath(QStringLiteral("known.xlsx"));
        RunResult r = runConverter({write(QStringLiteral("known.txt"), c.log), out, c.templ});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        Entries got;
        std::string table;
        // Entries are compared as an ordered vector, so entry order in the archive is fixed too,
        // not only the content.
        for (const auto &[name, data] : testing_support::readZip(out)) {
            got.push_back(
                {name, QCryptographicHash::hash(QByteArray::fromStdString(data), QCryptographicHash::Sha256)
                           .toHex()
                           .left(16)
                           .toStdString()});
            // On failure the table prints the entries in the same form as `expected`, ready to
            // compare line by line.
            table += "{\"" + got.back().first + "\", \"" + got.back().second + "\"},\n";
        }
        EXPECT_EQ(got, c.expected) << table;
    }
}

} // namespace
