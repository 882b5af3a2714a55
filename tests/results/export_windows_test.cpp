// The export, cursor and values windows under the offscreen platform.
#include "app/messages.h"
#include "link/units.h"
#include "platform/paths.h"
#include "platform/ui/document_opener.h"
#include "results/export_host.h"
#include "results/result_table_model.h"
#include "results/ui/chart_view.h"
#include "results/ui/unit_cursor.h"
#include "results/ui/unit_export.h"
#include "results/ui/unit_graph_export.h"
#include "results/ui/unit_values.h"
#include "support/desktop_opener.h"
#include "support/dialog_answers.h"
#include "support/result_rows.h"
#include "support/wait.h"
#include "support/workbook_files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

// The program's side of the exports, from plain values.
struct Host : ExportHost {
    result_table_model table;
    CurveSets sets;
    MessageTable messages;
    BarcodeExport barcode;
    Host() { messages.setDefaults(); }
    const result_table_model &result_table() const override { return table; }
    const CurveSets &curve_sets() const override { return sets; }
    ExportSources export_sources() const override
    {
        ExportSources s;
        s.now = QDateTime(QDate(2024, 5, 17), QTime(14, 5, 9));
        s.partno = QStringLiteral("4711");
        return s;
    }
    double unit_factor() const override { return 1000; }
    double ext_unit_factor() const override { return 1; }
    BarcodeExport barcode_export() const override { return barcode; }
    qdas_settings qdas() const override { return {}; }
    qdas_sources qdas_texts() const override { return {}; }
    QString message(int index) const override { return messages[index]; }
    // The program's own opener, which runs xdg-open from the PATH.
    DocumentOpener opener;
    void open_document(const QString &path, std::function<void()> failed) override
    {
        opener.open(path, [failed](DocumentOpener::Failure) { failed(); });
    }
};

// A template of one band row: Count and Result (results) or Torque and
// Step (curves).
void saveTemplate(const QString &path, const char *first, const char *second)
{
    testing_support::MiniWorkbook wb;
    wb.sharedStrings = {std::string("<#ExportValues.") + first + ">",
                        std::string("<#ExportValues.") + second + ">"};
    wb.sheets.push_back(
        {"R",
         R"(<sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row></sheetData>)"});
    wb.definedNames = R"(<definedName name="__ExportValues__">R!$A$1:$B$1</definedName>)";
    wb.save(path);
}

class ExportWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saveTemplate(path("results.xlsx"), "Count", "Result");
        host.table.append_row(sample_result_row(1));
        host.table.append_row(sample_result_row(2, 1, false));
        host.table.append_row(sample_result_row(3, 22));
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
    Host host;
};

TEST_F(ExportWindows, ResultsExportWritesTheChosenFileAndOffersToOpenIt)
{
    Tform_export w;
    w.attach(&host);
    w.show();
    // The templates beside the program are offered.
    bool offered = false;
    for (int i = 0; i < w.xComboBoxTemplate->count(); ++i)
        offered |= QFileInfo(w.xComboBoxTemplate->itemText(i)).fileName() == u"Export.xlsx";
    EXPECT_TRUE(offered);
    EXPECT_EQ(w.xComboBoxTemplate->currentIndex(), 0);
    EXPECT_FALSE(w.cb_invalidated->isVisible());

    DialogAnswers answers;
    answers.yes_in_boxes = false; // never open an exported file
    answers.keep_open = {&w};
    answers.files.push_back(path("results.xlsx"));
    w.xButton1->click(); // the picker adds and selects the template
    EXPECT_EQ(w.xComboBoxTemplate->currentText(), path("results.xlsx"));

    answers.files.push_back(path("out.xlsx"));
    w.Button2->click();
    EXPECT_TRUE(QFileInfo::exists(path("out.xlsx")));
    EXPECT_EQ(answers.message_boxes, QStringList{host.messages[11]})
        << "asked whether to open it (answered No)";
    EXPECT_EQ(w.exporter.list.size(), 2);
    EXPECT_TRUE(w.isVisible()) << "the window stays open";

    // Nothing valid: Messages[9] and no workbook.
    host.table.invalidate_rows(0, 3);
    answers.message_boxes.clear();
    answers.files.push_back(path("none.xlsx"));
    w.Button2->click();
    EXPECT_EQ(answers.message_boxes, QStringList{host.messages[9]});
    EXPECT_FALSE(QFileInfo::exists(path("none.xlsx")));

    // A cancelled save dialog does nothing.
    answers.message_boxes.clear();
    w.Button2->click();
    EXPECT_TRUE(answers.message_boxes.isEmpty());
}

// "Yes" to the open question hands the workbook to the desktop's opener;
// when nothing can show it (xdg-open gives up, or there is none),
// Messages[8] names the file, also after the barcode mode's window has
// closed by itself.
TEST_F(ExportWindows, AnExportedFileThatCannotBeOpenedIsTold)
{
    saveTemplate(path("results.xlsx"), "Count", "Result");
    const QString cannot = host.messages[8] + u'\n' + path("out.xlsx");
    const struct {
        const char *what;
        std::optional<int> opener;
        QStringList boxes;
    } cases[] = {
        {"opened", 0, {host.messages[11]}},
        {"no program for workbooks", 3, {host.messages[11], cannot}},
        {"no opener at all", std::nullopt, {host.messages[11], cannot}},
    };
    Tform_export w;
    w.attach(&host);
    w.show();
    TemplateList l = w.templates();
    pick_template(l, path("results.xlsx"));
    w.setTemplates(l);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DesktopOpener opener(c.opener);
        DialogAnswers answers; // Yes: open it
        answers.keep_open = {&w};
        answers.files.push_back(path("out.xlsx"));
        w.Button2->click();
        ASSERT_TRUE(QFileInfo::exists(path("out.xlsx")));
        if (c.opener) {
            EXPECT_TRUE(waitFor([&] { return opener.opened() == QStringList{path("out.xlsx")}; }));
        }
        EXPECT_TRUE(waitFor([&] { return answers.message_boxes.size() >= c.boxes.size(); }));
        QApplication::processEvents();
        EXPECT_EQ(answers.message_boxes, c.boxes);
        QFile::remove(path("out.xlsx"));
    }
    w.close();

    // The barcode mode closes its window before the opener answers.
    QDir().mkpath(path("bc"));
    saveTemplate(path("bc/A17.xlsx"), "Count", "Result");
    host.barcode = {true, true, path("bc"), dir.path(), QStringLiteral("YYYY-MM-DD"), QStringLiteral("A17")};
    DesktopOpener failing(3);
    DialogAnswers answers;
    answers.files.push_back(path("out.xlsx"));
    w.show();
    ASSERT_TRUE(waitFor([&] { return answers.message_boxes.size() == 2; }));
    EXPECT_EQ(answers.message_boxes, (QStringList{host.messages[11], cannot}));
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ExportWindows, BarcodeModeExportsThroughTheScannedTemplateAndCloses)
{
    QDir().mkpath(path("bc"));
    QDir().mkpath(path("xl"));
    saveTemplate(path("bc/A17.xlsx"), "Count", "Result");
    host.barcode = {true, true, path("bc"), path("xl"), QStringLiteral("YYYY-MM-DD"), QStringLiteral("A17")};
    Tform_export w;
    w.attach(&host);
    DialogAnswers answers;
    answers.yes_in_boxes = false; // never open an exported file
    answers.keep_open = {&w};
    answers.files.push_back(path("xl/A17_2024-05-17.XLSX"));
    w.show();
    ASSERT_TRUE(waitFor([&] { return !w.isVisible(); })) << "the window closes by itself";
    ASSERT_FALSE(answers.file_dialogs.empty());
    EXPECT_EQ(answers.file_dialogs[0].folder, path("xl"));
    EXPECT_EQ(answers.file_dialogs[0].proposed, "A17_2024-05-17.XLSX");
    EXPECT_TRUE(QFileInfo::exists(path("xl/A17_2024-05-17.XLSX")));
    EXPECT_EQ(answers.message_boxes, QStringList{host.messages[11]});

    // A template that cannot be read: the failure is reported, then the window closes.
    QFile::resize(path("bc/A17.xlsx"), 0);
    answers.message_boxes.clear();
    answers.files.push_back(path("xl/broken.xlsx"));
    w.show();
    ASSERT_TRUE(waitFor([&] { return !w.isVisible(); }));
    EXPECT_EQ(answers.message_boxes, QStringList{host.messages[9]});

    // No template for the code (or a code that is a path): the window stays for a normal export.
    for (const char *code : {"A18", "../bc/A17"}) {
        host.barcode.scan_code = QLatin1String(code);
        answers.message_boxes.clear();
        w.show();
        ASSERT_TRUE(waitFor([&] { return !answers.message_boxes.isEmpty(); })) << code;
        EXPECT_EQ(answers.message_boxes, QStringList{host.messages[17]}) << code;
        QApplication::processEvents();
        EXPECT_TRUE(w.isVisible()) << code;
        w.close();
    }
}

TEST_F(ExportWindows, CurveExportTakesTheCurveOfItsShowing)
{
    saveTemplate(path("curve.xlsx"), "Torque", "Step");
    for (int i = 0; i < 3; ++i) {
        host.sets.series(1).append(i, 0.5 * i, QStringLiteral("1"), 0);
        host.sets.series(2).append(0.001 * i, 0.5 * i, QStringLiteral("1"), 0);
    }
    host.barcode.bc_excel_path = dir.path();
    TForm_graph_export w;
    w.attach(&host);
    w.show();
    host.sets.series(1).append(9, 9, QStringLiteral("1"), 0); // arrives after the showing
    TemplateList l = w.templates();
    pick_template(l, path("curve.xlsx"));
    w.setTemplates(l);
    DialogAnswers answers;
    answers.yes_in_boxes = false; // never open an exported file
    answers.keep_open = {&w};
    answers.files.push_back(path("curve_out.xlsx"));
    w.Button2->click();
    ASSERT_TRUE(QFileInfo::exists(path("curve_out.xlsx")));
    ASSERT_FALSE(answers.file_dialogs.empty());
    EXPECT_EQ(answers.file_dialogs[0].folder, dir.path()) << "starts in the workbook folder";
    EXPECT_EQ(w.exporter.list.size(), 3);
    if (!testing_support::openpyxlPython().isEmpty()) {
        QString error;
        const QJsonObject cells = testing_support::readWithOpenpyxl(path("curve_out.xlsx"), &error)["sheets"]
                                      .toObject()["R"]
                                      .toObject()["cells"]
                                      .toObject();
        EXPECT_EQ(cells["A3"].toArray()[1].toInt(), 1000);
        EXPECT_EQ(cells["B3"].toArray()[1].toInt(), 2);
        EXPECT_FALSE(cells.contains("A4"));
    }
    // A template that cannot be read: Messages[9].
    w.xComboBoxTemplate->setEditText(path("missing.xlsx"));
    answers.message_boxes.clear();
    answers.files.push_back(path("curve_2.xlsx"));
    w.Button2->click();
    EXPECT_EQ(answers.message_boxes, QStringList{host.messages[9]});
    w.close();
    EXPECT_TRUE(w.exporter.list.isEmpty()) << "the rows go with the window";
}

struct CursorRig {
    CurveSets sets;
    CurveRecording rec;
    UnitState units;
    MessageTable messages;
    QCustomPlot plot;
    TChartView *view;
    Tform_cursor cursor;
    CursorRig()
    {
        messages.setDefaults();
        view = new TChartView(&plot, sets, rec, [this](int i) { return messages[i]; });
        view->units = &units;
        view->logic.btngraphtimeClick();
        cursor.attach(&sets, &units, view);
    }
    void fill(bool reference, int n)
    {
        for (int i = 0; i < n; ++i) {
            sets.series(reference ? 3 : 1).append(10.0 * i, 1.0 + i, QStringLiteral("0"), 0);
            sets.series(reference ? 4 : 2).append(0.25 * i, 1.0 + i, QStringLiteral("0"), 0);
        }
    }
    void key(int k)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::KeypadModifier);
        QApplication::sendEvent(cursor.bu, &e);
    }
};

TEST(CursorWindow, FollowsTheStoredCurveWhenAloneAndStepsWithTheKeypad)
{
    CursorRig r;
    r.fill(true, 3);
    r.cursor.show();
    EXPECT_TRUE(r.cursor.cb_stored->isChecked());
    EXPECT_TRUE(r.view->show_cursor);
    EXPECT_EQ(r.cursor.lb_time->text(), QStringLiteral("0 s"));
    r.key(Qt::Key_Plus);
    r.key(Qt::Key_Plus);
    r.key(Qt::Key_Plus); // on the last point: stays
    EXPECT_EQ(r.cursor.index(), 2);
    EXPECT_EQ(r.cursor.lb_time->text(), QStringLiteral("0.5 s"));
    EXPECT_DOUBLE_EQ(r.view->cursor_x, 0.5);
    EXPECT_DOUBLE_EQ(r.view->cursor_y, 3);
    EXPECT_EQ(r.cursor.lb_speed->text(), QStringLiteral("0.00 rpm"));

    // Unchecking without an actual curve checks the box again.
    r.cursor.cb_stored->click();
    EXPECT_TRUE(r.cursor.cb_stored->isChecked());
    EXPECT_EQ(r.cursor.index(), 2);

    // Clicks on the other curve do nothing; on the followed one they move it.
    r.cursor.Chart1ClickSeries(2, 0);
    EXPECT_EQ(r.cursor.index(), 2);
    r.cursor.Chart1ClickSeries(4, 1);
    EXPECT_EQ(r.cursor.index(), 1);

    // The followed curve emptied under the window: the next refresh closes it.
    r.sets.clearReference();
    r.cursor.refresh();
    EXPECT_FALSE(r.cursor.isVisible());
    EXPECT_FALSE(r.view->show_cursor);
}

TEST(CursorWindow, AShorterNewCurveNeverLeavesTheIndexOutside)
{
    CursorRig r;
    r.fill(false, 10);
    r.cursor.show();
    EXPECT_FALSE(r.cursor.cb_stored->isChecked());
    for (int i = 0; i < 20; ++i)
        r.cursor.bu->click();
    EXPECT_EQ(r.cursor.index(), 9);
    r.sets.clearActual();
    r.fill(false, 4); // a new rundown
    r.cursor.refresh();
    EXPECT_EQ(r.cursor.index(), 3);
    EXPECT_EQ(r.cursor.lb_y->text().section(u' ', 0, 0).toDouble(), 4);
    r.cursor.bd->click();
    EXPECT_EQ(r.cursor.index(), 2);
}

TEST(CursorWindow, WipingTheStoredCurveLeavesItOrClosesTheWindow)
{
    CursorRig r;
    r.fill(false, 5);
    r.fill(true, 5);
    r.cursor.show();
    r.cursor.cb_stored->click();
    ASSERT_TRUE(r.cursor.cb_stored->isChecked());
    r.cursor.reference_wiped(); // as the wipe button does, then the set is cleared
    r.sets.clearReference();
    QApplication::processEvents();
    EXPECT_FALSE(r.cursor.cb_stored->isChecked());
    EXPECT_TRUE(r.cursor.isVisible()) << "the actual curve is left to follow";

    // Only a stored curve: after the wipe nothing is left and the window closes.
    r.cursor.close();
    r.sets.clearActual();
    r.fill(true, 5);
    r.cursor.show();
    ASSERT_TRUE(r.cursor.cb_stored->isChecked());
    r.cursor.reference_wiped();
    r.sets.clearReference();
    QApplication::processEvents();
    EXPECT_FALSE(r.cursor.isVisible());
    EXPECT_FALSE(r.view->show_cursor);
}

// The size a window has when its native window is made: a window manager
// places a window that takes another size while being mapped for the first
// time with its client area at the stored position, its title bar above it.
struct SizeAtCreation : QObject {
    QSize size;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::WinIdChange && size.isEmpty())
            size = static_cast<QWidget *>(o)->size();
        return false;
    }
};

TEST(ToolWindows, HaveTheirSizeBeforeTheyAreMapped)
{
    CursorRig r;
    r.fill(false, 3);
    SizeAtCreation cursor;
    r.cursor.installEventFilter(&cursor);
    r.cursor.show();
    EXPECT_EQ(cursor.size, r.cursor.size());

    QMainWindow main;
    Tform_values values(&main);
    int64_t mask = 0x3FFFFFFFFFF; // scrolls, so a size other than the designed one
    values.attach(&main, &mask);
    SizeAtCreation panels;
    values.installEventFilter(&panels);
    values.show();
    EXPECT_EQ(panels.size, values.size());
    values.close();
}

TEST(ValuesWindow, HeightByTheMaskAndTheMainWindowComesBack)
{
    QMainWindow main;
    main.show();
    Tform_values values(&main);
    int64_t mask = 0;
    values.attach(&main, &mask);
    const struct {
        int64_t mask;
        int height;
    } cases[] = {{0, 6}, {0x3FE0, 456}}; // the panels' 50 x n + 6
    for (const auto &c : cases) {
        mask = c.mask;
        values.show();
        EXPECT_EQ(values.height(), c.height) << c.mask;
        values.close();
    }
    // All 42 panels are 2106 pixels high: the window keeps within the
    // screen's work area below a title bar, and the panels scroll, the last
    // one reachable and not under the scroll bar.
    mask = 0x3FFFFFFFFFF;
    values.show();
    const QRect work = values.screen()->availableGeometry();
    EXPECT_LE(values.height() + 30, work.height());
    auto *scroll = values.findChild<QScrollArea *>();
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->widget()->height(), 2106);
    EXPECT_EQ(values.gb[41]->y(), 2051);
    scroll->ensureWidgetVisible(values.gb[41]);
    const QRect last(values.gb[41]->mapTo(scroll->viewport(), QPoint()), values.gb[41]->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(last));
    values.close();
    mask = 0x3FE0;
    values.show();
    EXPECT_FALSE(values.gb[4]->isVisible());
    EXPECT_EQ(values.gb[5]->y(), 1);
    EXPECT_EQ(values.gb[13]->y(), 401);
    values.show_instead_of_main(); // already open: nothing
    EXPECT_TRUE(main.isVisible());
    values.close();

    values.show_instead_of_main();
    EXPECT_TRUE(values.isVisible());
    EXPECT_FALSE(main.isVisible());
    values.close();
    EXPECT_TRUE(main.isVisible());
}

} // namespace
