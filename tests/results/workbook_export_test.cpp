// The results and curve exports without their windows: rows typed by the
// table's own formats, report variables, template lists and the barcode
// mode's names.
#include "platform/paths.h"
#include "results/export_templates.h"
#include "results/graph_export.h"
#include "results/result_table_model.h"
#include "results/results_export.h"
#include "support/result_rows.h"
#include "support/workbook_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using testing_support::MiniWorkbook;

namespace {

// Reads the workbook back through the openpyxl helper and returns the cell map of one sheet. A
// failed read is reported with the helper's error text, yet the chain of toObject calls still
// yields an empty map, so later checks fail instead of crashing.
QJsonObject readCells(const QString &file, const char *sheet)
{
    QString error;
    const QJsonObject wb = testing_support::readWithOpenpyxl(file, &error);
    EXPECT_FALSE(wb.isEmpty()) << error.toStdString();
    return wb["sheets"].toObject()[sheet].toObject()["cells"].toObject();
}

// Each cell arrives as an array of type name, value and number format, with the format read at
// index 2 further down. Doubles are compared within 1e-9 and all other values exactly, and the
// whole cell is printed on a mismatch.
void expectCell(const QJsonObject &cells, const char *ref, const char *type, const QVariant &value)
{
    SCOPED_TRACE(ref);
    const QJsonArray c = cells[ref].toArray();
    // An ASSERT here ends only this helper, not the calling test, so the remaining cells of a test
    // are still checked after an empty one.
    ASSERT_EQ(c.size(), 3) << "cell is empty";
    EXPECT_EQ(c[0].toString().toStdString(), type);
    if (value.typeId() == QMetaType::Double)
        EXPECT_NEAR(c[1].toDouble(), value.toDouble(), 1e-9);
    else
        EXPECT_EQ(c[1].toVariant(), value) << QJsonDocument(c).toJson(QJsonDocument::Compact).toStdString();
}

// A band of tags in row 2 of sheet "R" and variables in row 1.
void saveTemplate(const QString &path, const std::vector<std::string> &variables,
                  const std::vector<std::string> &columns)
{
    // Both rows are written as raw sheet XML whose cells point into the shared-string list by
    // index.
    MiniWorkbook wb;
    std::string row1 = "<row r=\"1\">", row2 = "<row r=\"2\">";
    // Column letters come from a single character, so only columns A to Z can be addressed; ref(2,
    // 1) gives "C1".
    const auto ref = [](int col, int row) { return std::string(1, char('A' + col)) + std::to_string(row); };
    for (size_t i = 0; i < variables.size(); ++i) {
        // The index written into <v> is the list size before the push on the next line, so each
        // cell points at the string it adds. Swapping the two lines would shift every reference by
        // one.
        row1 += "<c r=\"" + ref(int(i), 1) + "\" t=\"s\"><v>" + std::to_string(wb.sharedStrings.size()) +
                "</v></c>";
        wb.sharedStrings.push_back("<#" + variables[i] + ">");
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        // Only the Date tag cell carries style index 1 of the mini workbook; the other tags have
        // no s attribute.
        const bool date = columns[i] == "Date";
        row2 += "<c r=\"" + ref(int(i), 2) + "\"" + (date ? " s=\"1\"" : "") + " t=\"s\"><v>" +
                std::to_string(wb.sharedStrings.size()) + "</v></c>";
        wb.sharedStrings.push_back("<#ExportValues." + columns[i] + ">");
    }
    wb.sheets.push_back({"R", "<sheetData>" + row1 + "</row>" + row2 + "</row></sheetData>"});
    // The defined name spans the tag row from A to the last tag column: ten columns give 'A' + 9,
    // so R!$A$2:$J$2.
    wb.definedNames = "<definedName name=\"__ExportValues__\">R!$A$2:$" +
                      std::string(1, char('A' + columns.size() - 1)) + "$2</definedName>";
    wb.save(path);
}

// Each test gets its own temporary folder, and SetUp stops the test if the folder could not be
// made, since path() builds every file name inside it.
class WorkbookExport : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(WorkbookExport, ValidRowsReadBackWithTheirTypes)
{
    // The read-back needs a Python with openpyxl, so without one the whole test is skipped rather
    // than failed.
    if (testing_support::openpyxlPython().isEmpty())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    saveTemplate(path("t.xlsx"), {"Partno", "deviation1", "Language", "ExportDate"},
                 {"Count", "Date", "Time", "Serial", "_Program", "Result", "TotalTorque", "Step8Time",
                  "Toolno", "ExtTorque"});
    // Three rows go in. The first is valid, the second is marked invalid by its third argument,
    // and the third is valid with 22 in the Result column.
    result_table_model table;
    const result_header header{QStringLiteral("4711"), QStringLiteral("Cover"), {}, {}};
    table.append_row(sample_result_row(1, 1, true, header));
    table.append_row(sample_result_row(2, 1, false, header));
    result_row third = sample_result_row(3, 22, true, header);
    // Index 1 of a row is the text that fills the Date column. A day.month.year text is one the
    // date type rejects, as the convert_cell cases below show.
    third[1] = QStringLiteral("17.05.2024"); // not year-month-day
    table.append_row(third);

    results_export::ResultsExport ex;
    ExportSources sources;
    sources.partno = QStringLiteral("4711");
    sources.language = QStringLiteral("English");
    sources.now = QDateTime(QDate(2024, 5, 17), QTime(12, 0));
    ASSERT_TRUE(ex.exportTo(table, sources, path("t.xlsx"), path("out.xlsx")))
        << ex.errorString.toStdString();
    // ex.list holds only the two valid rows; the invalidated one never reaches it.
    EXPECT_EQ(ex.list.size(), 2);

    const QJsonObject cells = readCells(path("out.xlsx"), "R");
    expectCell(cells, "A1", "str", QStringLiteral("4711"));
    // deviation1 has no value in the sources, yet it still becomes the integer 0 rather than empty
    // text.
    expectCell(cells, "B1", "int", 0);
    expectCell(cells, "C1", "str", QStringLiteral("English"));
    // ExportDate takes the sources' now and is written as a full date and time.
    expectCell(cells, "D1", "datetime", QStringLiteral("2024-05-17T12:00:00"));
    expectCell(cells, "A2", "int", 1);
    // The Date column becomes a real date cell, which openpyxl reports as a datetime at midnight.
    expectCell(cells, "B2", "datetime", QStringLiteral("2024-05-17T00:00:00"));
    expectCell(cells, "C2", "time", QStringLiteral("09:30:01"));
    expectCell(cells, "D2", "str", QStringLiteral("SN0000000042"));
    expectCell(cells, "E2", "str", QStringLiteral("P3"));
    expectCell(cells, "F2", "int", 1);
    // TotalTorque and Step8Time come back as numbers, not text, because their columns are typed
    // real.
    expectCell(cells, "G2", "float", 10.125);
    expectCell(cells, "H2", "float", 0.8);
    // The Toolno cell stays text even though its content is all digits.
    expectCell(cells, "I2", "str", QStringLiteral("4711"));
    // For ExtTorque, either no cell at all or a cell with empty text is accepted.
    EXPECT_TRUE(cells["J2"].toArray().isEmpty() || cells["J2"].toArray()[1].toString().isEmpty())
        << "no second channel: the empty text";
    // The invalidated row is left out; the bad date alone is empty.
    expectCell(cells, "A3", "int", 3);
    // Only the unreadable date is dropped from row 3; the other columns of that row are written
    // normally.
    EXPECT_TRUE(cells["B3"].toArray().isEmpty() || cells["B3"].toArray()[1].toString().isEmpty());
    expectCell(cells, "F3", "int", 22);
    expectCell(cells, "G3", "float", 10.375);
    // Count 1 fills row 2 and count 3 fills row 3, so the invalid count-2 row leaves no gap and
    // nothing lands in row 4.
    EXPECT_FALSE(cells.contains("A4"));
}

// This test reads nothing back, so it runs without openpyxl.
TEST_F(WorkbookExport, NothingValidOrNoTemplateWritesNoWorkbook)
{
    saveTemplate(path("t.xlsx"), {}, {"Count"});
    result_table_model table;
    table.append_row(sample_result_row(1, 1, false));
    table.append_row(sample_result_row(2, 1, false));
    results_export::ResultsExport ex;
    // With every row invalid, exportTo returns false and leaves no output file behind.
    EXPECT_FALSE(ex.exportTo(table, {}, path("t.xlsx"), path("out.xlsx")));
    EXPECT_FALSE(QFileInfo::exists(path("out.xlsx")));

    // A third row with default arguments makes the table exportable, so the failures in the loop
    // come from the template alone.
    table.append_row(sample_result_row(3));
    // An empty template path and a path to a file that does not exist must each fail with an error
    // text and still write nothing.
    for (const QString &templ : {QString(), path("missing.xlsx")}) {
        EXPECT_FALSE(ex.exportTo(table, {}, templ, path("out.xlsx"))) << templ.toStdString();
        EXPECT_FALSE(ex.errorString.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(path("out.xlsx")));
    }
}

TEST(WorkbookCells, ConvertedByTheTablesOwnFormats)
{
    using results_export::column_type;
    // Each case pairs a column type and cell text with the converted value. Text that does not
    // convert yields an empty QString rather than an invalid QVariant.
    const struct {
        column_type type;
        const char *text;
        QVariant value;
    } cases[] = {
        {column_type::integer, "42", 42},
        {column_type::integer, "-3", -3},
        {column_type::integer, "4.5", QString()},
        {column_type::integer, "", QString()},
        {column_type::date, "2024-05-17", QDate(2024, 5, 17)},
        {column_type::date, "2024-02-30", QString()},
        {column_type::date, "17.05.2024", QString()},
        {column_type::time, "09:30:01", QTime(9, 30, 1)},
        {column_type::time, "25:00:00", QString()},
        {column_type::real, "12.345", 12.345},
        {column_type::real, " -0.5", -0.5},
        {column_type::real, "12,5", QString()}, // a comma is never a separator here
        {column_type::real, "", QString()},
        {column_type::real, "nan", QString()},
        {column_type::text, " P1 ", QStringLiteral(" P1 ")},
    };
    // "4.5" fails as an integer, the thirtieth of February fails as a date, and hour 25 fails as a
    // time. A real accepts a leading blank but rejects a comma, empty text and "nan", and text
    // keeps its surrounding blanks.
    for (const auto &c : cases)
        EXPECT_EQ(results_export::convert_cell(c.type, QString::fromLatin1(c.text)), c.value) << c.text;
    // The export column list has 43 names, with Step8Time at index 34 and ExtTorqueUnit last at
    // index 42.
    EXPECT_EQ(results_export::TMyValues::columnNames().size(), 43);
    EXPECT_EQ(results_export::TMyValues::columnNames()[34], QStringLiteral("Step8Time"));
    EXPECT_EQ(results_export::TMyValues::columnNames()[42], QStringLiteral("ExtTorqueUnit"));
}

TEST(CurveExport, RowsLineSpeedAndPowerUpWithTheTorque)
{
    // Series 1 and 2 each get twelve points with the same y values and labels, series 1 at x = 10
    // * i and series 2 at time 0.0005 * (i + 1).
    CurveSets sets;
    const uint32_t even = curve_colors::actual_even;
    for (int i = 0; i < 12; ++i) {
        const double t = 0.0005 * (i + 1);
        // The first point has no label, the second has "3" and all others have "0", so the step
        // column reads 0, 4 and 1.
        const QString label = i == 0 ? QString() : i == 1 ? QStringLiteral("3") : QStringLiteral("0");
        sets.series(1).append(10.0 * i, 1.0 + i, label, even);
        sets.series(2).append(t, 1.0 + i, label, even);
        if (i >= 9 && i < 11) { // speed and power from the tenth point, ending early
            sets.series(5).append(t, 600.0 + i);
            sets.series(9).append(t, 50.0 + i);
        }
        // Series 13 stops one point short at eleven points, so the last row has no second-channel
        // value.
        if (i < 11)
            sets.series(13).append(10.0 * i, 0.5 * i);
    }

    // curve_rows gives one row per point, twelve here. Column 1 of row 3 is 10 * 3 = 30, column 2
    // is 0.0005 * 4 = 0.002, and column 0 of row 0 carries the 1000 passed in.
    const QList<graph_export::TMyValues> rows = graph_export::curve_rows(sets, 1000, 2);
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows[0].value(0), 1000.0);
    EXPECT_EQ(rows[3].value(1), 30.0);
    EXPECT_EQ(rows[3].value(2), 0.002);
    // Speed and power start at the time of the tenth point, so rows 0 to 8 stay empty and their
    // first values, 609 and 59, land in row 9 rather than row 0.
    for (int p = 0; p < 9; ++p) {
        EXPECT_EQ(rows[p].value(3), QVariant(QString())) << p;
        EXPECT_EQ(rows[p].value(4), QVariant(QString())) << p;
    }
    EXPECT_EQ(rows[9].value(3), 609.0);
    EXPECT_EQ(rows[9].value(4), 59.0);
    EXPECT_EQ(rows[10].value(3), 610.0);
    EXPECT_EQ(rows[10].value(4), 60.0);
    EXPECT_EQ(rows[11].value(3), QVariant(QString())) << "past the end of the speed curve";
    EXPECT_EQ(rows[11].value(4), QVariant(QString())) << "past the end of the power curve";
    EXPECT_EQ(rows[10].value(5), 10.0);
    EXPECT_EQ(rows[11].value(5), QVariant(QString())) << "past the end of the second channel";
    // Column 6 is the step: an unlabelled point gives 0, and any other point gives its label plus
    // one.
    EXPECT_EQ(rows[0].value(6), 0) << "an unlabelled point";
    EXPECT_EQ(rows[1].value(6), 4) << "label 3 is step 4";
    EXPECT_EQ(rows[2].value(6), 1);

    EXPECT_EQ(graph_export::step_of_label(QStringLiteral("x")), 0);
    EXPECT_EQ(graph_export::step_of_label(QStringLiteral("-1")), 0);
    // 2147483647 is the largest int, so its step would overflow; it gives 0 just like a non-number
    // or a negative label.
    EXPECT_EQ(graph_export::step_of_label(QStringLiteral("2147483647")), 0);
}

TEST_F(WorkbookExport, TemplateListsFromTheFolderAndThePicker)
{
    // The folder holds two workbooks, a name starting with ~$, an .xls file and a text file. Only
    // .xlsx names in any case are taken, and the ~$ name is left out.
    const QString folder = path("templates");
    QDir().mkpath(folder);
    for (const char *name : {"a.xlsx", "B.XLSX", "~$report.xlsx", "c.xls", "notes.txt"})
        QFile(folder + u'/' + QLatin1String(name)).open(QIODevice::WriteOnly);

    TemplateList list;
    // The preset entry is the whole path lowered, plus a trailing blank. add_folder_templates must
    // still see it as a.xlsx and not add that file again.
    list.entries = {(folder + QStringLiteral("/A.XLSX ")).toLower()}; // the same file, other case and blank
    list.selected = 0;
    add_folder_templates(list, folder);
    // The list ends with the preset entry followed by B.XLSX, and the selection stays on the first
    // entry.
    EXPECT_EQ(list.entries, (QStringList{(folder + QStringLiteral("/A.XLSX ")).toLower(),
                                         folder + QStringLiteral("/B.XLSX")}));
    EXPECT_EQ(list.selected, 0);

    // The picker compares exactly: another case is another entry.
    list.entries = {QStringLiteral("/t/A.xlsx"), QStringLiteral("/t/b.xlsx"), QStringLiteral("/t/A.xlsx")};
    // Two entries match exactly, and the picker selects the later one, index 2.
    pick_template(list, QStringLiteral("/t/A.xlsx"));
    EXPECT_EQ(list.selected, 2) << "the last of several matches";
    // A path that differs only in case is no match, so it is appended as a fourth entry and
    // selected.
    pick_template(list, QStringLiteral("/t/a.xlsx"));
    EXPECT_EQ(list.entries.size(), 4);
    EXPECT_EQ(list.selected, 3);
    EXPECT_EQ(list.current(), QStringLiteral("/t/a.xlsx"));
}

TEST_F(WorkbookExport, BarcodeModeNamesTemplateAndOutput)
{
    // "..xlsx" and sub/x.xlsx both exist, so the codes "." and "sub/x" below would reach a file by
    // simple joining, yet they must still name no template.
    QFile(path("A17.xlsx")).open(QIODevice::WriteOnly);
    QDir().mkpath(path("sub"));
    QFile(path("sub/x.xlsx")).open(QIODevice::WriteOnly);
    QFile(path("..xlsx")).open(QIODevice::WriteOnly);
    EXPECT_EQ(barcode_template(dir.path(), QStringLiteral("A17")), path("A17.xlsx"));
    EXPECT_EQ(barcode_template(dir.path(), QStringLiteral("a17")), path("A17.xlsx")) << "found without case";
    // A code that would reach another folder or no file names no template.
    for (const char *code : {"", "A18", "sub/x", "sub\\x", ".", "..", "../A17"})
        EXPECT_TRUE(barcode_template(dir.path(), QString::fromLatin1(code)).isEmpty()) << code;

    const QDateTime when(QDate(2024, 5, 17), QTime(14, 5, 9));
    // Format tokens are read without regard to case: YYYY-MM-DD and yyyymmdd both give the date,
    // and nn gives minutes, so 14:05:09 becomes 140509. Code and date are joined by an underscore,
    // and the extension is upper case.
    EXPECT_EQ(barcode_output_name(QStringLiteral("A17"), QStringLiteral("YYYY-MM-DD"), when),
              QStringLiteral("A17_2024-05-17.XLSX"));
    EXPECT_EQ(barcode_output_name(QStringLiteral("A17"), QStringLiteral("yyyymmdd_hhnnss"), when),
              QStringLiteral("A17_20240517_140509.XLSX"));
}

TEST_F(WorkbookExport, DefaultTemplatesFillFromBesideTheProgram)
{
    // Both default templates must be found beside the test program; the test fails at once if
    // either is absent.
    const QString results = paths::findInProgramFolder(QStringLiteral("templates/Export.xlsx"));
    const QString curves = paths::findInProgramFolder(QStringLiteral("graph_templates/Graph.xlsx"));
    ASSERT_TRUE(QFileInfo::exists(results));
    ASSERT_TRUE(QFileInfo::exists(curves));
    result_table_model table;
    table.append_row(sample_result_row(1));
    results_export::ResultsExport ex;
    // The exports themselves run even without openpyxl; only the read-back below is skipped.
    EXPECT_TRUE(ex.exportTo(table, {}, results, path("r.xlsx"))) << ex.errorString.toStdString();

    CurveSets sets;
    sets.series(1).append(0, 1, QStringLiteral("0"), 0);
    sets.series(2).append(0.0005, 1, QStringLiteral("0"), 0);
    graph_export::GraphExport g;
    // CreateList has to succeed on the single point before exportTo can be called.
    ASSERT_TRUE(g.CreateList(sets, 1, 1));
    EXPECT_TRUE(g.exportTo({}, curves, path("g.xlsx"))) << g.errorString.toStdString();
    if (testing_support::openpyxlPython().isEmpty())
        return;
    const QJsonObject r = readCells(path("r.xlsx"), "Results");
    const QJsonObject c = readCells(path("g.xlsx"), "Curve");
    bool foundCount = false, foundTorque = false;
    // The Results sheet must hold the serial text in some cell, wherever the template places it.
    for (auto it = r.begin(); it != r.end(); ++it)
        foundCount |= it.value().toArray()[1].toVariant() == QVariant(QStringLiteral("SN0000000042"));
    // The Curve sheet must hold an integer cell with value 1, the y value of the single point.
    for (auto it = c.begin(); it != c.end(); ++it)
        foundTorque |= it.value().toArray()[0].toString() == u"int" && it.value().toArray()[1].toInt() == 1;
    EXPECT_TRUE(foundCount) << "the result row reached the results template";
    EXPECT_TRUE(foundTorque) << "the curve point reached the curve template";
}

// A result's Time is a time of day; a curve point's Time is seconds since
// the rundown's start and must not read as a clock time.
TEST_F(WorkbookExport, DefaultTemplatesFormatTimeAsTheirColumnMeans)
{
    if (testing_support::openpyxlPython().isEmpty())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    // timeCell finds the cell that still holds the Time tag and returns its reference, or empty
    // text when there is none.
    const auto timeCell = [](const QJsonObject &cells) {
        for (auto it = cells.begin(); it != cells.end(); ++it)
            if (it.value().toArray()[1].toString() == u"<#ExportValues.Time>")
                return it.key();
        return QString();
    };
    // A result's Time must carry the clock format hh:mm:ss, while a curve's Time is a plain number
    // with three decimals.
    const struct {
        const char *file, *sheet, *format;
    } templates[] = {{"templates/Export.xlsx", "Results", "hh:mm:ss"},
                     {"graph_templates/Graph.xlsx", "Curve", "0.000"}};
    for (const auto &t : templates) {
        SCOPED_TRACE(t.file);
        // The templates themselves are read here, not exported copies.
        const QJsonObject cells = readCells(paths::findInProgramFolder(QLatin1String(t.file)), t.sheet);
        const QString ref = timeCell(cells);
        ASSERT_FALSE(ref.isEmpty());
        // Index 2 of a cell is its number format.
        EXPECT_EQ(cells[ref].toArray()[2].toString().toStdString(), t.format);
    }

    // One point at 1 ms reads back as the number 0.001 with that format.
    CurveSets sets;
    sets.series(1).append(0, 1, QStringLiteral("0"), 0);
    sets.series(2).append(0.001, 1, QStringLiteral("0"), 0);
    graph_export::GraphExport g;
    ASSERT_TRUE(g.CreateList(sets, 1, 1));
    const QString curves = paths::findInProgramFolder(QStringLiteral("graph_templates/Graph.xlsx"));
    ASSERT_TRUE(g.exportTo({}, curves, path("g.xlsx"))) << g.errorString.toStdString();
    // The Time tag's reference in the template is also where the exported value lands.
    const QString ref = timeCell(readCells(curves, "Curve"));
    const QJsonObject exported = readCells(path("g.xlsx"), "Curve");
    // A point at 0.001 s is written as the number 0.001 under format 0.000, not as a time of day.
    expectCell(exported, ref.toLatin1().constData(), "float", 0.001);
    EXPECT_EQ(exported[ref].toArray()[2].toString(), u"0.000");
}

} // namespace
