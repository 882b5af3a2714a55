// The workbook report engine: templates written part by part, filled, and
// read back with an independent reader (openpyxl).
#include "platform/report_engine.h"
#include "platform/report_refs.h"
#include "support/workbook_files.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTime>
#include <gtest/gtest.h>

using testing_support::MiniWorkbook;

namespace {

using Item = testing_support::ReportItem;

class ReportEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Only a temporary folder that could not be made fails the test. A missing openpyxl skips
        // it instead, and a fatal failure in SetUp keeps the test body from running.
        if (testing_support::openpyxlPython().isEmpty())
            GTEST_SKIP() << "python3-openpyxl is not installed";
    }
    // Every template and output lives in the temporary folder, so the files are removed with the
    // fixture.
    QString path(const QString &name) const { return dir.filePath(name); }
    // An empty object means the reader failed. The error is recorded, but the empty object is
    // still returned, so later cell lookups find nothing and fail on their own.
    QJsonObject read(const QString &file)
    {
        QString error;
        QJsonObject wb = testing_support::readWithOpenpyxl(file, &error);
        EXPECT_FALSE(wb.isEmpty()) << error.toStdString();
        return wb;
    }
    // Each lookup on a missing key yields an empty object. A missing sheet therefore shows up as a
    // sheet without cells, not as a crash.
    static QJsonObject cells(const QJsonObject &wb, const char *sheet)
    {
        return wb["sheets"].toObject()[sheet].toObject()["cells"].toObject();
    }
    // The reader gives each cell as a three-element array: its type name, its value and, at index
    // 2, its number format.
    static void expectCell(const QJsonObject &cells, const char *ref, const char *type, const QVariant &value)
    {
        SCOPED_TRACE(ref);
        QJsonArray c = cells[ref].toArray();
        // ASSERT here returns only from this helper, so the calling test goes on with its other
        // cells.
        ASSERT_EQ(c.size(), 3) << "cell is empty";
        EXPECT_EQ(c[0].toString().toStdString(), type);
        // Values compare as QVariants. On mismatch, the whole cell is printed compactly, which
        // shows its type and format too.
        EXPECT_EQ(c[1].toVariant(), value) << QJsonDocument(c).toJson(QJsonDocument::Compact).toStdString();
    }
    QTemporaryDir dir;
};

// A band with content and a merged cell below it, a merge inside it,
// formulas inside and below, variables, and a second sheet that refers to it.
MiniWorkbook bandTemplate()
{
    // A cell with t="s" holds in its <v> the position of a string in sharedStrings. For example,
    // A4's <v>1</v> is "<#T.Name>".
    MiniWorkbook wb;
    wb.sharedStrings = {"Report <#Title> of <#count>", // 0: tag inside text
                        "<#T.Name>",                   // 1
                        "<#t.VALUE>",                  // 2: any case
                        "<#T.When>",                   // 3
                        "Total",                       // 4
                        "<#Title>",                    // 5
                        "<#Count>",                    // 6
                        "keep me",                     // 7
                        "Name"};                       // 8
    // Row 4 is the band, as the defined name __T__ covers A4:F4. D4 holds a formula inside the
    // band and D6 a range over it below. E4:F4 is merged inside the band and A6:C6 below it. The s
    // attributes pick cell formats that every copy must keep.
    wb.sheets.push_back(
        {"Data",
         R"(<dimension ref="A1:F7"/><cols><col min="1" max="1" width="30" customWidth="1"/></cols><sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>6</v></c></row>
<row r="3"><c r="A3" t="s"><v>8</v></c></row>
<row r="4"><c r="A4" t="s"><v>1</v></c><c r="B4" s="2" t="s"><v>2</v></c><c r="C4" s="1" t="s"><v>3</v></c><c r="D4"><f>B4*2</f><v>0</v></c><c r="E4" t="s"><v>1</v></c></row>
<row r="6"><c r="A6" t="s"><v>4</v></c><c r="D6"><f>SUM(B4:B4)+LOG10(100)</f><v>0</v></c></row>
<row r="7"><c r="A7" t="s"><v>5</v></c><c r="B7"><v>42</v></c></row>
</sheetData><mergeCells count="2"><mergeCell ref="E4:F4"/><mergeCell ref="A6:C6"/></mergeCells>)"});
    // This sheet refers into Data by a plain and a quoted sheet name. It also holds a shared
    // formula over A2:B2 whose B2 cell carries only the group number si="0".
    wb.sheets.push_back(
        {"Other",
         R"(<sheetData><row r="1"><c r="A1" t="s"><v>7</v></c><c r="B1"><f>SUM(Data!B4:B4)</f></c><c r="C1"><f>'Data'!A7</f></c></row>
<row r="2"><c r="A2"><f t="shared" ref="A2:B2" si="0">Data!B7+A1</f></c><c r="B2"><f t="shared" si="0"/></c></row></sheetData>)"});
    // "Below" covers row 7, under the band, to check that defined names move with the rows.
    wb.definedNames =
        R"(<definedName name="__T__">Data!$A$4:$F$4</definedName><definedName name="Below">Data!$A$7:$B$7</definedName>)";
    return wb;
}

TEST_F(ReportEngineTest, BandRepeatsPerRowAndMovesEverythingBelow)
{
    bandTemplate().save(path("t.xlsx"));
    // Three items turn band row 4 into rows 4 to 6, so every row below moves down by two: row 6
    // goes to 8 and row 7 to 9. The third item has an empty value and text with XML's special
    // characters, which must come back unchanged.
    QList<Item> items{{QStringLiteral("first"), 1.5, QDate(2024, 5, 17)},
                      {QStringLiteral("  padded  "), 2, QDate(2024, 5, 18)},
                      {QStringLiteral("a<b&c>\"d\""), QVariant(), QDate(2024, 12, 31)}};
    ReportEngine report;
    // The table is registered as "t" and a variable as "TITLE", while the template writes
    // "T.Name", "t.VALUE" and "Title". The expected cells show the names are matched whatever
    // their case.
    report.AddTable(QStringLiteral("t"), items);
    report.SetValue(QStringLiteral("TITLE"), QStringLiteral("Daily"));
    report.SetValue(QStringLiteral("Count"), 3);
    ASSERT_TRUE(report.Run(path("t.xlsx"), path("out.xlsx"))) << report.errorString().toStdString();

    QJsonObject wb = read(path("out.xlsx"));
    QJsonObject data = cells(wb, "Data");
    // A1 has tags inside text, so it stays a string. B1 is a whole-cell tag, so the number 3 stays
    // an int.
    expectCell(data, "A1", "str", QStringLiteral("Report Daily of 3"));
    expectCell(data, "B1", "int", 3);
    expectCell(data, "A3", "str", QStringLiteral("Name"));
    // Band rows 4..6, in table order, typed.
    expectCell(data, "A4", "str", QStringLiteral("first"));
    expectCell(data, "B4", "float", 1.5);
    expectCell(data, "C4", "datetime", QStringLiteral("2024-05-17T00:00:00"));
    expectCell(data, "A5", "str", QStringLiteral("  padded  "));
    expectCell(data, "B5", "int", 2);
    expectCell(data, "A6", "str", QStringLiteral("a<b&c>\"d\""));
    // The third item's value is an empty QVariant.
    EXPECT_FALSE(data.contains("B6")) << "an empty value leaves the cell empty";
    expectCell(data, "C6", "datetime", QStringLiteral("2024-12-31T00:00:00"));
    // Index 2 of the cell array is its number format, copied from the template's C4 onto every
    // copy.
    EXPECT_EQ(data["C6"].toArray()[2].toString(), QStringLiteral("yyyy\\-mm\\-dd"))
        << "the template's format stays";
    EXPECT_EQ(data["B4"].toArray()[2].toString(), QStringLiteral("0.00"));
    // Formulas in the band follow their copy; below, a range over the band grows.
    expectCell(data, "D4", "formula", QStringLiteral("=B4*2"));
    expectCell(data, "D6", "formula", QStringLiteral("=B6*2"));
    // Rows below moved down by two, merged cells and names with them.
    expectCell(data, "A8", "str", QStringLiteral("Total"));
    // SUM(B4:B4) spans the band, so it grows to B4:B6. LOG10 looks like a cell reference but is a
    // function name and stays as it is.
    expectCell(data, "D8", "formula", QStringLiteral("=SUM(B4:B6)+LOG10(100)"));
    expectCell(data, "A9", "str", QStringLiteral("Daily"));
    expectCell(data, "B9", "int", 42);
    QJsonArray merged = wb["sheets"].toObject()["Data"].toObject()["merged"].toArray();
    QStringList m;
    for (const auto &v : merged)
        m << v.toString();
    // The merge below the band moves from A6:C6 to A8:C8. The merge inside the band is repeated
    // once per copy.
    EXPECT_EQ(m, (QStringList{"A8:C8", "E4:F4", "E5:F5", "E6:F6"}));
    EXPECT_EQ(wb["sheets"].toObject()["Data"].toObject()["widths"].toObject()["A"].toDouble(), 30.0);
    // A7:B7 moved down by two.
    EXPECT_EQ(wb["names"].toObject()["Below"].toString(), QStringLiteral("Data!$A$9:$B$9"));
    // The other sheet is kept, its references into the band sheet follow.
    QJsonObject other = cells(wb, "Other");
    expectCell(other, "A1", "str", QStringLiteral("keep me"));
    // References from another sheet move like those on Data itself, quoted sheet names included.
    expectCell(other, "B1", "formula", QStringLiteral("=SUM(Data!B4:B6)"));
    expectCell(other, "C1", "formula", QStringLiteral("='Data'!A9"));
    // A shared formula is written out for each of its cells.
    expectCell(other, "A2", "formula", QStringLiteral("=Data!B9+A1"));
    expectCell(other, "B2", "formula", QStringLiteral("=Data!C9+B1"));
}

// With no rows, band row 4 is removed and everything below moves up by one: "Total" goes from row
// 6 to 5 and row 7 to 6.
TEST_F(ReportEngineTest, EmptyTableRemovesTheBand)
{
    bandTemplate().save(path("t.xlsx"));
    QList<Item> none;
    ReportEngine report;
    report.AddTable(QStringLiteral("T"), none);
    report.SetValue(QStringLiteral("Title"), QStringLiteral("x"));
    report.SetValue(QStringLiteral("Count"), 0);
    ASSERT_TRUE(report.Run(path("t.xlsx"), path("out.xlsx"))) << report.errorString().toStdString();
    QJsonObject data = cells(read(path("out.xlsx")), "Data");
    // The band's row is gone, so nothing is left in A4.
    EXPECT_FALSE(data.contains("A4"));
    expectCell(data, "A5", "str", QStringLiteral("Total"));
    expectCell(data, "A6", "str", QStringLiteral("x"));
}

// Values of every kind through whole-cell tags in General cells: dates and
// times get a date or time format, so they read back as dates and times.
TEST_F(ReportEngineTest, VariablesAreWrittenAsTypedCells)
{
    // Each case holds a target cell, the value set, and the type and value the reader must report.
    struct Case {
        const char *cell;
        QVariant value;
        const char *type;
        QVariant expected;
    } cases[] = {
        {"A1", 7, "int", 7},
        {"A2", qint64(-5000000000), "int", qint64(-5000000000)},
        {"A3", 0.1, "float", 0.1},
        {"A4", QDate(1999, 12, 31), "datetime", QStringLiteral("1999-12-31T00:00:00")},
        {"A5", QTime(9, 30, 12), "time", QStringLiteral("09:30:12")},
        {"A6", QDateTime(QDate(2024, 5, 17), QTime(23, 59, 58)), "datetime",
         QStringLiteral("2024-05-17T23:59:58")},
        {"A7", QStringLiteral("tab\there _x0041_"), "str", QStringLiteral("tab\there _x0041_")},
        {"A8", QStringLiteral("123"), "str", QStringLiteral("123")},
    };
    MiniWorkbook wb;
    // Case i gets the shared string "<#vi>" at position i, placed in row i+1. For example, case 0
    // is A1 holding "<#v0>".
    std::string rows;
    int i = 0;
    for (const Case &c : cases) {
        wb.sharedStrings.push_back("<#v" + std::to_string(i) + ">");
        rows += "<row r=\"" + std::to_string(i + 1) + "\"><c r=\"" + c.cell + "\" t=\"s\"><v>" +
                std::to_string(i) + "</v></c></row>";
        ++i;
    }
    wb.sheets.push_back({"S", "<sheetData>" + rows + "</sheetData>"});
    wb.save(path("t.xlsx"));
    ReportEngine report;
    i = 0;
    // Names v0, v1 and on are set in the same order as the strings were made, so each value meets
    // its own cell.
    for (const Case &c : cases)
        report.SetValue(QStringLiteral("v%1").arg(i++), c.value);
    ASSERT_TRUE(report.Run(path("t.xlsx"), path("out.xlsx"))) << report.errorString().toStdString();
    QJsonObject s = cells(read(path("out.xlsx")), "S");
    // A 64-bit integer beyond 32 bits must stay an int, the text "123" must stay text, and the tab
    // and underscores must come back unchanged.
    for (const Case &c : cases)
        expectCell(s, c.cell, c.type, c.expected);
}

// A date in a General cell gets a date format, also where the template
// stores General as a custom format of that name (as LibreOffice saves it);
// a cell's own date format is kept.
TEST_F(ReportEngineTest, DatesInGeneralCellsGetADateFormat)
{
    MiniWorkbook wb;
    // A1 and B1 share the date tag "d", and so does D1. C1 holds the time tag "t".
    wb.sharedStrings = {"<#d>", "<#t>"};
    wb.sheets.push_back(
        {"S", R"(<sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" s="1" t="s"><v>0</v></c>
<c r="C1" s="1" t="s"><v>1</v></c><c r="D1" s="2" t="s"><v>0</v></c></row></sheetData>)"});
    // Cell styles 0 and 1 use custom format 164, whose code is "General", while style 2 uses 165,
    // "dd/mm/yyyy". A1 has no s, so it uses style 0. A1, B1 and C1 therefore get the engine's date
    // or time format, while D1 keeps its own.
    wb.stylesXml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="2"><numFmt numFmtId="164" formatCode="General"/><numFmt numFmtId="165" formatCode="dd/mm/yyyy"/></numFmts><fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts><fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills><borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="3"><xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0"/><xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0"/><xf numFmtId="165" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs></styleSheet>)";
    wb.save(path("t.xlsx"));
    ReportEngine report;
    report.SetValue(QStringLiteral("d"), QDate(2024, 5, 17));
    report.SetValue(QStringLiteral("t"), QTime(9, 30, 12));
    ASSERT_TRUE(report.Run(path("t.xlsx"), path("out.xlsx"))) << report.errorString().toStdString();
    QJsonObject s = cells(read(path("out.xlsx")), "S");
    struct Case {
        const char *cell, *type, *format;
        QVariant value;
    } cases[] = {
        {"A1", "datetime", "yyyy\\-mm\\-dd", QStringLiteral("2024-05-17T00:00:00")},
        {"B1", "datetime", "yyyy\\-mm\\-dd", QStringLiteral("2024-05-17T00:00:00")},
        {"C1", "time", "hh:mm:ss", QStringLiteral("09:30:12")},
        {"D1", "datetime", "dd/mm/yyyy", QStringLiteral("2024-05-17T00:00:00")},
    };
    for (const Case &c : cases) {
        expectCell(s, c.cell, c.type, c.value);
        // Index 2 is the number format the reader reports.
        EXPECT_EQ(s[c.cell].toArray()[2].toString().toStdString(), c.format) << c.cell;
    }
}

// Rows read from a file as they are asked for, whose reading fails on the
// way: enough of them for a sheet that is written out in pieces.
class FailingRows : public ReportRows {
public:
    // The column names are the items' own, so the band's "<#T.Name>" tag resolves.
    const QStringList &columnNames() const override { return Item::columnNames(); }
    // 40000 rows are enough that the sheet is written in pieces.
    int rowCount() const override { return 40000; }
    QVariant value(int row, int) const override { return row; }
    // The error text is always set. The test expects Run to fail and report it.
    QString errorString() const override { return QStringLiteral("The rows could not be read."); }
};

TEST_F(ReportEngineTest, FailuresNameTheProblemAndKeepTheOldOutput)
{
    bandTemplate().save(path("good.xlsx"));
    // A plain text file is not a zip at all.
    QFile text(path("text.xlsx"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a zip at all");
    text.close();
    // This one is a zip, but it holds no workbook parts.
    testing_support::writeZip(path("zip.xlsx"), {{"hello.txt", "a zip, but no workbook"}});
    MiniWorkbook unknown;
    // No value is ever set for "Nobody", so the tag cannot be filled.
    unknown.sharedStrings = {"<#Nobody>"};
    unknown.sheets.push_back(
        {"S", R"(<sheetData><row r="1"><c r="A1" t="s"><v>0</v></c></row></sheetData>)"});
    unknown.save(path("unknown.xlsx"));

    // Every case targets this file, or a path under it, and it must still hold its old content
    // afterwards.
    QFile old(path("old.xlsx"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous output");
    old.close();

    // The row list keeps a reference to its rows, so they outlive the cases.
    const QList<Item> oneRow{{1, 2, 3}};
    struct Case {
        QString templ, output;
        bool overwrite;
        const char *message;
        // With the default null pointer, no table "T" is registered.
        std::shared_ptr<const ReportRows> table = nullptr;
    } cases[] = {
        {path("missing.xlsx"), path("old.xlsx"), true, "does not exist"},
        {path("text.xlsx"), path("old.xlsx"), true, "is not a workbook"},
        {path("zip.xlsx"), path("old.xlsx"), true, "is not a workbook"},
        {dir.path(), path("old.xlsx"), true, "is not a workbook"},
        {path("unknown.xlsx"), path("old.xlsx"), true, "<#Nobody>"},
        {path("good.xlsx"), path("old.xlsx"), true, "band for the table \"T\""}, // no table registered
        {path("good.xlsx"), path("old.xlsx"), false, "already exists"},
        {path("good.xlsx"), path("old.xlsx/under/out.xlsx"), true, "cannot be created",
         std::make_shared<ReportRowList<Item>>(oneRow)},
        {path("good.xlsx"), path("old.xlsx"), true, "could not be read", std::make_shared<FailingRows>()},
    };
    // A fresh engine for each case. Title and Count are always set, so only the case's own problem
    // is left.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        ReportEngine report;
        // Set to false, the existing old.xlsx must be refused with "already exists".
        report.AllowOverwritingFiles = c.overwrite;
        report.SetValue(QStringLiteral("Title"), 1);
        report.SetValue(QStringLiteral("Count"), 1);
        if (c.table)
            report.AddTable(QStringLiteral("T"), c.table);
        EXPECT_FALSE(report.Run(c.templ, c.output));
        EXPECT_TRUE(report.errorString().contains(QLatin1String(c.message)))
            << report.errorString().toStdString();
        // This is checked after every case, including the one that writes under old.xlsx, which is
        // a file and cannot be used as a folder.
        QFile kept(path("old.xlsx"));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("previous output"));
    }
    // No temporary file is left behind.
    for (const QString &name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
}

// Row numbers, bands and format numbers at the ends of what a template can
// hold: a layout past the sheet's 1,048,576 rows stops the export with the
// template's name and keeps the old output; large numbers elsewhere work.
TEST_F(ReportEngineTest, TemplatesPastTheSheetLimitsStopTheExport)
{
    // Row 2 holds the band tag. By default, the band is A2:A2.
    const std::string tagRow = R"(<row r="2"><c r="A2" t="s"><v>0</v></c></row>)";
    // 2147483647 is the largest 32-bit signed int. In the first case, a row without r follows it,
    // so it would need the next row number. In the second, a shared formula's copy is that many
    // rows from its base. The third band runs to the sheet's last row and gets two copies. In the
    // fourth, the last row lies below a one-row band that gets one row more.
    struct Case {
        const char *name, *sheet, *names, *message;
    } cases[] = {
        {"last row number",
         R"(<row r="2147483647"><c r="A2147483647"><v>1</v></c></row><row><c><v>2</v></c></row>)", "",
         "row 2147483647"},
        {"shared formula far apart",
         R"(<row r="1"><c r="A1"><f t="shared" ref="A1:A2" si="0">B1+1</f></c></row><row r="2147483647"><c><f t="shared" si="0"/></c></row>)",
         "", "outside the sheet"},
        {"band over the whole column", "", R"(<definedName name="__T__">S!$2:$1048576</definedName>)",
         "past the sheet's last row"},
        {"rows below the band pushed off the sheet", R"(<row r="1048576"><c r="A1048576"><v>1</v></c></row>)",
         R"(<definedName name="__T__">S!$A$2:$A$2</definedName>)", "outside the sheet"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MiniWorkbook wb;
        wb.sharedStrings = {"<#T.Name>"};
        wb.sheets.push_back({"S", "<sheetData>" + tagRow + c.sheet + "</sheetData>"});
        // An empty names field falls back to the default one-row band.
        wb.definedNames = c.names[0] ? c.names : R"(<definedName name="__T__">S!$A$2:$A$2</definedName>)";
        wb.save(path("limits.xlsx"));
        QFile old(path("old.xlsx"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("previous output");
        old.close();

        // Two items add one row to a one-row band, which is enough to push a row at 1048576 off
        // the sheet.
        QList<Item> items{{QStringLiteral("a"), 1, QVariant()}, {QStringLiteral("b"), 2, QVariant()}};
        ReportEngine report;
        report.AllowOverwritingFiles = true;
        report.AddTable(QStringLiteral("T"), items);
        EXPECT_FALSE(report.Run(path("limits.xlsx"), path("old.xlsx")));
        EXPECT_TRUE(report.errorString().contains(QLatin1String(c.message)))
            << report.errorString().toStdString();
        // The error must also name the template's path.
        EXPECT_TRUE(report.errorString().contains(path("limits.xlsx"))) << report.errorString().toStdString();
        QFile kept(path("old.xlsx"));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("previous output"));
    }

    // A template that already uses the largest format number still gets its
    // date format for a date in a General cell.
    MiniWorkbook wb;
    wb.sharedStrings = {"<#d>"};
    wb.sheets.push_back({"S", R"(<sheetData><row r="1"><c r="A1" t="s"><v>0</v></c></row></sheetData>)"});
    wb.stylesXml = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="2"><numFmt numFmtId="2147483647" formatCode="0.000"/><numFmt numFmtId="164" formatCode="0.0"/></numFmts><fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts><fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills><borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs></styleSheet>)";
    wb.save(path("formats.xlsx"));
    ReportEngine report;
    report.SetValue(QStringLiteral("d"), QDate(2024, 5, 17));
    ASSERT_TRUE(report.Run(path("formats.xlsx"), path("formats_out.xlsx")))
        << report.errorString().toStdString();
    const QJsonObject out = cells(read(path("formats_out.xlsx")), "S");
    expectCell(out, "A1", "datetime", QStringLiteral("2024-05-17T00:00:00"));
    EXPECT_EQ(out["A1"].toArray()[2].toString().toStdString(), "yyyy\\-mm\\-dd");
}

TEST_F(ReportEngineTest, MissingFolderIsMadeUnwritableOneReported)
{
    // Nobody, root included, can create files in /proc.
    bandTemplate().save(path("t.xlsx"));
    QList<Item> items{{1, 2, 3}};
    ReportEngine report;
    report.AddTable(QStringLiteral("T"), items);
    report.SetValue(QStringLiteral("Title"), 1);
    report.SetValue(QStringLiteral("Count"), 1);
    EXPECT_FALSE(report.Run(path("t.xlsx"), QStringLiteral("/proc/out.xlsx")));
    EXPECT_TRUE(report.errorString().contains(QLatin1String("cannot be written")))
        << report.errorString().toStdString();
    // A folder that is missing is made, with its parents.
    ASSERT_TRUE(report.Run(path("t.xlsx"), path("new/folder/out.xlsx")))
        << report.errorString().toStdString();
    EXPECT_TRUE(QFileInfo::exists(path("new/folder/out.xlsx")));
}

// Objects that refer to band rows in a workbook made by another program: a
// chart series, a conditional format and a validation over the band cover
// every written row; a chart anchored below moves down; a table on another
// sheet is kept.
TEST_F(ReportEngineTest, ChartsFormatsAndTablesFollowTheBand)
{
    // This openpyxl script builds the template: a chart over A1:A2 anchored at C4, a conditional
    // format and a validation on A2, a table T1 on "Tab", and the band __T__ on S!$A$2:$A$2.
    const char *make = R"PY(
import sys, openpyxl
from openpyxl.chart import LineChart, Reference
from openpyxl.worksheet.table import Table
from openpyxl.formatting.rule import CellIsRule
from openpyxl.worksheet.datavalidation import DataValidation
from openpyxl.styles import PatternFill
from openpyxl.workbook.defined_name import DefinedName
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "S"
ws["A1"] = "Value"
ws["A2"] = "<#T.Value>"
ch = LineChart()
ch.add_data(Reference(ws, min_col=1, min_row=1, max_row=2), titles_from_data=True)
ws.add_chart(ch, "C4")
ws.conditional_formatting.add("A2", CellIsRule(operator="greaterThan", formula=["1"], fill=PatternFill("solid", fgColor="FF0000")))
dv = DataValidation(type="whole")
ws.add_data_validation(dv)
dv.add("A2")
t = wb.create_sheet("Tab")
t.append(["x", "y"])
t.append([1, 2])
t.add_table(Table(displayName="T1", ref="A1:B2"))
wb.defined_names.append(DefinedName("__T__", attr_text="S!$A$2:$A$2"))
wb.save(sys.argv[1])
)PY";
    // The script prints the series range, the chart's 0-based anchor row, the conditional format
    // and validation ranges, T1's range and A5's value, one per line.
    const char *check = R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb["S"]
ch = ws._charts[0]
print(ch.series[0].val.numRef.f)
print(ch.anchor._from.row)
print(" ".join(str(r.sqref) for r in ws.conditional_formatting))
print(" ".join(str(d.sqref) for d in ws.data_validations.dataValidation))
print(wb["Tab"].tables["T1"].ref)
print(ws["A5"].value)
)PY";
    QString error;
    testing_support::runOpenpyxlScript(QString::fromUtf8(make), {path("t.xlsx")}, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Four items turn band row 2 into rows 2 to 5, a shift of three. The anchor at C4 (0-based row
    // 3) goes to 0-based row 6. A5 holds the fourth item's 40.
    QList<Item> items{{1, 10, 0}, {2, 20, 0}, {3, 30, 0}, {4, 40, 0}};
    ReportEngine report;
    report.AddTable(QStringLiteral("T"), items);
    ASSERT_TRUE(report.Run(path("t.xlsx"), path("out.xlsx"))) << report.errorString().toStdString();
    const QByteArray seen =
        testing_support::runOpenpyxlScript(QString::fromUtf8(check), {path("out.xlsx")}, &error);
    EXPECT_EQ(QString::fromUtf8(seen), QStringLiteral("'S'!$A$2:$A$5\n6\nA2:A5\nA2:A5\nA1:B2\n40\n"))
        << error.toStdString();
}

// How references move when band rows are repeated: rows 4..5 form a band
// that is written three times (four rows more), on the sheet "Data".
TEST(ReportRefs, ReferencesFollowTheBand)
{
    // Rows 4 to 5 written three times make six rows, four more than the template's two. Every row
    // below moves by four, so 6 becomes 10.
    report::RowMap map;
    map.bands.push_back({4, 5, 3});
    ASSERT_EQ(map.finish(), report::RowMap::Layout::Fits);
    // The sheet is keyed as "data", yet the formulas' "Data" and quoted 'Data' must still be
    // found.
    std::unordered_map<std::string, const report::RowMap *> maps{{"data", &map}};
    report::MapContext outside;
    outside.maps = &maps;
    outside.currentSheet = "data";
    // Inside copy 2, relative references into the band move by 2 copies × 2 rows = 4. For example,
    // A4 becomes A8, while $C$4 stays.
    report::MapContext copy2 = outside;
    copy2.copyBand = 0;
    copy2.copyIndex = 2;
    // Unqualified references on another sheet are its own and stay. Only those qualified with Data
    // move.
    report::MapContext otherSheet = outside;
    otherSheet.currentSheet = "other";

    struct Case {
        const char *in;
        const report::MapContext *ctx;
        const char *out;
    } cases[] = {
        {"A1+B3", &outside, "A1+B3"},           // above the band
        {"A6*$B$7", &outside, "A10*$B$11"},     // below, absolute too
        {"SUM(C4:C5)", &outside, "SUM(C4:C9)"}, // spans the band: grows
        {"SUM(C2:C8)", &outside, "SUM(C2:C12)"},
        {"A4", &outside, "A4"},               // into the band: first copy
        {"6:7", &outside, "10:11"},           // whole rows
        {"A:B", &outside, "A:B"},             // whole columns
        {"A4*B5+$C$4", &copy2, "A8*B9+$C$4"}, // inside copy 2
        {"\"A6\"&LOG10(A6)&Name6", &outside, "\"A6\"&LOG10(A10)&Name6"},
        {"Data!A6+'Data'!B7+Other!A6", &otherSheet, "Data!A10+'Data'!B11+Other!A6"},
        {"A6", &otherSheet, "A6"}, // another sheet's own cell
        {"Table1[Col6]+#REF!", &outside, "Table1[Col6]+#REF!"},
        {"1.5E+6+A6", &outside, "1.5E+6+A10"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(report::adjustFormula(c.in, *c.ctx), c.out) << c.in;

    report::MapContext ranges = outside;
    // Single references into the band become ranges over every copy. Row 4's copies are rows 4, 6
    // and 8, so B4 becomes B4:B8. E4:E5 becomes E4:E9, and D7 below moves to D11.
    ranges.expandSingles = true;
    EXPECT_EQ(report::adjustFormula("B4 C2 D7 E4:E5", ranges), "B4:B8 C2 D11 E4:E9");

    // Rows move by 2 and columns by 1, with $-marked parts fixed. For example, A1 becomes B3, B$3
    // becomes C$3 and $C4 becomes $C6.
    EXPECT_EQ(report::translateFormula("A1+$B$2+B$3+$C4+SUM(D1:D2)", 2, 1), "B3+$B$2+C$3+$C6+SUM(E3:E4)");
    // A1 moved up one row would be row 0, which becomes #REF!.
    EXPECT_EQ(report::translateFormula("A1", -1, 0), "#REF!");
}

} // namespace
