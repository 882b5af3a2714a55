// The exports, the cursor and the values window in the running program: a
// simulated controller on loopback delivers results and a rundown, and the
// buttons and posted messages export them.
#include "app/ui/unit_about.h"
#include "app/ui/unit_main.h"
#include "app/ui/windows.h"
#include "app/window_messages.h"
#include "platform/paths.h"
#include "results/result_table_model.h"
#include "results/ui/chart_view.h"
#include "results/ui/unit_cursor.h"
#include "results/ui/unit_export.h"
#include "results/ui/unit_graph_export.h"
#include "results/ui/unit_values.h"
#include "sequencer/scanner.h"
#include "support/dialog_answers.h"
#include "support/file_bytes.h"
#include "support/lan_settings.h"
#include "support/sim_controller.h"
#include "support/sim_params.h"
#include "support/wait.h"
#include "support/workbook_files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Brings up the whole program connected over loopback to the simulated controller; the destructor
// disconnects only while Disconnect is enabled, then tears the windows down.
struct Program {
    QTemporaryDir dir;
    SimController sim;
    SimParams store{2, 2}; // with_params: its sensor identification names the sensor type
    DialogAnswers answers;

    // With with_params set, every command the simulator receives is answered by store instead of
    // the simulator's own replies.
    explicit Program(bool with_params = false)
    {
        answers.yes_in_boxes = false;        // never open an exported file
        sim.controller_version = "V2.14.05"; // no firmware notice
        if (with_params)
            sim.answer_hook = [this](const QByteArray &cmd) { return store.answer(cmd); };
        // Listening comes first: connectOverLan below takes its port from sim.tcpPort().
        EXPECT_TRUE(sim.listenTcp());
        // createWindows makes the global windows, so keep_open can only name form_export and
        // form_graph_export after this call.
        createWindows({});
        // The export windows are driven by the tests themselves.
        answers.keep_open = {form_export, form_graph_export};
        TForm1 &f = *Form1;
        f.show();
        connectOverLan(f.settings(), sim.tcpPort());
        f.settings().connect_lan_graph = 1;
        // The graph channel gets a free UDP port, and the simulator is aimed at that same port
        // once Connect has been clicked.
        f.settings().connect_graph_port = freeUdpPort();
        // Results are collected automatically; the constructor checks results_on once the load is
        // done.
        f.settings().auto_results = 1;
        f.shell_ui().BtnConnect->click();
        sim.setUdpTargets(QHostAddress::LocalHost, f.settings().connect_graph_port, 0);
        // Waits up to 10 s for the connect-time parameter load to end, seen as the request cleared
        // and the status at 255.
        EXPECT_TRUE(waitFor(
            [&] {
                return !f.params().loader.get_params_request && f.params().loader.get_params_status == 255;
            },
            10000));
        EXPECT_TRUE(f.results().results_on);
        // Connecting must raise no message box; any that came are joined into the failure text.
        EXPECT_TRUE(answers.message_boxes.isEmpty()) << answers.message_boxes.join(", ").toStdString();
    }
    ~Program()
    {
        if (Form1 && Form1->shell_ui().BtnDisconnect->isEnabled())
            Form1->BtnDisconnectClick();
        destroyWindows();
    }
    TForm1 &f() { return *Form1; }
    const result_table_model &table() { return *f().result_ui().results_model; }
    QString path(const QString &name) const { return dir.filePath(name); }

    // Result frames on the command channel, waited for in the table.
    void results(std::initializer_list<int> codes)
    {
        // The wait is counted from the rows already present, so results can be called more than
        // once in one test.
        const int before = table().result_count();
        // Each frame's torque is 2.5 lower than the one before: codes {1, 23, 1} give 12.5, 10.0
        // and 7.5, which is why row 2 later reads "7.500".
        double torque = 12.5;
        for (int code : codes) {
            sim.push(SimController::Channel::Command, sim.resultFrame(2, code, torque, 720.5, 1.25));
            torque -= 2.5;
        }
        // Passes only when the table has grown by exactly the number of codes pushed.
        ASSERT_TRUE(waitFor([&] { return table().result_count() == before + int(codes.size()); }));
    }
    // Runs act once the modal window w stands, then closes it; returns
    // after the window is gone again.
    static void whileOpen(QDialog *w, const std::function<void()> &act)
    {
        // The function is held in a shared_ptr so it can reschedule copies of itself; it also
        // holds its own pointer, a loop that is broken by clearing *step.
        auto step = std::make_shared<std::function<void()>>();
        *step = [w, act, step] {
            // Polls every 5 ms until the window shows, which it does inside the modal loop that
            // the caller's click or posted message starts.
            if (!w->isVisible()) {
                QTimer::singleShot(5, *step);
                return;
            }
            act();
            if (w->isVisible())
                w->close();
            *step = nullptr; // the function held itself: let it go
        };
        // The first check runs once control returns to the event loop, not inside whileOpen
        // itself.
        QTimer::singleShot(0, *step);
    }
};

// Q-DAS export of three results with a parameter store behind the simulator, so the sensor type
// and serial appear in the header.
TEST(ExportProgram, QdasByPostedMessageAndByButton)
{
    Program p(true);
    TForm1 &f = p.f();
    // A 20 N·m sensor (torques in Nm with three decimals), named in the
    // header row once the pages are refreshed.
    ASSERT_TRUE(waitFor([&] { return !f.link_ui().xlb_sensor_type->text().isEmpty(); }));
    f.result_ui().ed_result_partno->setText("P-100");
    f.result_ui().ed_result_batch->setText("B7");
    // Three results, rows 0 to 2; the expected DFX holds only rows 0 and 2, not row 1 with code
    // 23.
    p.results({1, 23, 1});
    f.result_ui().results_model->invalidate_rows(1, 1);
    QDir().mkpath(p.path("qs"));
    Settings &s = f.settings();
    s.qs_path = p.path("qs");
    s.qs_comment = 1;
    s.qs_format = 1;
    // The config is reset first, so only the result and the first torque are selected, matching
    // the two K2001 columns in the header.
    s.qs_config = qs_config_t{};
    s.qs_config.result = 1;
    s.qs_config.torque[0] = 1;
    EXPECT_TRUE(f.result_ui().btnqdas->isEnabled());

    // The posted message goes through the event loop, so the outcome is awaited through the
    // message boxes.
    postWindowMessage(&f, WM_QSEXPORT);
    ASSERT_TRUE(waitFor([&] { return !p.answers.message_boxes.isEmpty(); }));
    EXPECT_EQ(p.answers.message_boxes, QStringList{"00000001.DFD " + f.message_text(35)});
    const QByteArray header = readFileBytes(p.path("qs/P-100/00000001.DFD"));
    EXPECT_TRUE(header.startsWith("K0100 29\r\nK1001 P-100\r\nK1002 \r\nK1900 \r\nK1021 \r\nK1022 "));
    EXPECT_TRUE(header.contains("\r\nK1202 SENSOR TYPE 20   SENSOR000001\r\n"));
    EXPECT_TRUE(header.endsWith("K2001/1 1\r\nK2002/1 Result\r\nK2022/1 0\r\n"
                                "K2001/2 2\r\nK2002/2 Total Torque\r\nK2022/2 3\r\nK2142/2 Nm\r\n"));
    const result_table_model &m = p.table();
    // Builds one expected DFX line from cells 5, 1, 2 and 8 of a row, joined by 0x14 separators,
    // with the batch after '#' and a 0x0F before the torque.
    const auto record = [&](int row) {
        return m.cell(row, 5).toLatin1() +
               "\x14"
               "0\x14" +
               m.cell(row, 1).toLatin1() + "/" + m.cell(row, 2).toLatin1() +
               "\x14"
               "0\x14#B7\x0F" +
               m.cell(row, 8).toLatin1() + "\r\n";
    };
    EXPECT_EQ(readFileBytes(p.path("qs/P-100/00000001.DFX")), record(0) + record(2));
    EXPECT_EQ(m.cell(2, 8), "7.500");

    // A part number that is a path writes nothing.
    p.answers.message_boxes.clear();
    f.result_ui().ed_result_partno->setText("../x");
    static_cast<QPushButton *>(f.result_ui().btnqdas)->click();
    // A part number holding "../" yields message 36, and the qs folder still holds only P-100.
    EXPECT_EQ(p.answers.message_boxes, QStringList{f.message_text(36)});
    EXPECT_EQ(QDir(p.path("qs")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"P-100"});

    f.result_ui().ed_result_partno->setText("P-100");
    p.answers.message_boxes.clear();
    static_cast<QPushButton *>(f.result_ui().btnqdas)->click();
    // A second export to the same part folder takes the next number, 00000002.
    EXPECT_EQ(p.answers.message_boxes.value(0), "00000002.DFD " + f.message_text(35));

    // An empty folder setting is the documents folder, its default.
    s.qs_path.clear();
    p.answers.message_boxes.clear();
    static_cast<QPushButton *>(f.result_ui().btnqdas)->click();
    // Numbering starts again at 00000001 because the documents folder is a different folder; this
    // test writes into the real documents folder.
    EXPECT_EQ(p.answers.message_boxes, QStringList{"00000001.DFD " + f.message_text(35)});
    EXPECT_TRUE(QFileInfo::exists(paths::documentsFolder() + "/P-100/00000001.DFX"));

    // An empty table: "No data to export!".
    f.clear_results();
    p.answers.message_boxes.clear();
    static_cast<QPushButton *>(f.result_ui().btnqdas)->click();
    EXPECT_EQ(p.answers.message_boxes, QStringList{f.message_text(6)});
}

TEST(ExportProgram, ResultsExportByPostedMessageAndInBarcodeMode)
{
    Program p;
    TForm1 &f = p.f();
    p.results({1, 22});
    // Queued answer for the save dialog that the export opens.
    p.answers.files.push_back(p.path("results.xlsx"));
    bool offered = false;
    // Scheduled before posting: the export window opens modally, and act records whether the
    // template combo names Export.xlsx before pressing Button2.
    Program::whileOpen(form_export, [&] {
        offered = QFileInfo(form_export->xComboBoxTemplate->currentText()).fileName() == "Export.xlsx";
        form_export->Button2->click();
    });
    postWindowMessage(&f, WM_EXPORT);
    ASSERT_TRUE(
        waitFor([&] { return QFileInfo::exists(p.path("results.xlsx")) && !form_export->isVisible(); }));
    EXPECT_TRUE(offered) << "the template beside the program is selected";
    EXPECT_EQ(p.answers.message_boxes, QStringList{f.message_text(11)});
    // Workbook contents are checked only where a Python with openpyxl is found.
    if (!testing_support::openpyxlPython().isEmpty()) {
        QString error;
        const QJsonObject wb = testing_support::readWithOpenpyxl(p.path("results.xlsx"), &error);
        const QJsonObject cells = wb["sheets"].toObject()["Results"].toObject()["cells"].toObject();
        int serials = 0;
        for (auto it = cells.begin(); it != cells.end(); ++it)
            serials += it.value().toArray()[1].toString() == "SENSOR000001";
        EXPECT_EQ(serials, 3) << "two rows and the SerialNumber variable " << error.toStdString();
    }

    // A scan naming a parameter file names the template and the workbook
    // too; a scanned "EXPORT" then exports and the window closes by itself.
    for (const char *folder : {"bc", "xl", "sdp"})
        QDir().mkpath(p.path(folder));
    // The template is named after the scanned code, so the scan of "A17" finds bc/A17.xlsx; an
    // empty A17.sdp stands beside it in sdp.
    ASSERT_TRUE(QFile::copy(paths::findInProgramFolder("templates/Export.xlsx"), p.path("bc/A17.xlsx")));
    QFile(p.path("sdp/A17.sdp")).open(QIODevice::WriteOnly);
    Settings &s = f.settings();
    s.barcode_enable = true;
    s.bc_template = true;
    s.bc_parameter = true;
    s.bc_clear = false;
    s.config_clear_values = 0; // the parameter-file load the scan requests keeps the results
    s.bc_parameter_path = p.path("sdp");
    s.bc_template_path = p.path("bc");
    s.bc_excel_path = p.path("xl");
    // "YYYY-MM-DD" here matches Qt's "yyyy-MM-dd" used to build the expected workbook name below.
    s.date_time_format = "YYYY-MM-DD";
    f.parts().scanner->scan_line("A17");
    // Waits until the scanner holds "A17" before scanning EXPORT.
    ASSERT_TRUE(waitFor([&] { return f.parts().scanner->scan_code() == "A17"; }));
    const QString name = "A17_" + QDate::currentDate().toString("yyyy-MM-dd") + ".XLSX";
    p.answers.files.push_back(p.path("xl/" + name));
    p.answers.message_boxes.clear();
    f.parts().scanner->scan_line("EXPORT");
    ASSERT_TRUE(
        waitFor([&] { return QFileInfo::exists(p.path("xl/" + name)) && !form_export->isVisible(); }));
    ASSERT_FALSE(p.answers.file_dialogs.empty());
    // The save dialog is proposed in bc_excel_path with the name from code and date.
    EXPECT_EQ(p.answers.file_dialogs.back().folder, p.path("xl"));
    EXPECT_EQ(p.answers.file_dialogs.back().proposed, name);
    EXPECT_TRUE(QFileInfo::exists(p.path("xl/" + name)));
    EXPECT_EQ(p.answers.message_boxes, QStringList{f.message_text(11)});
}

TEST(ExportProgram, CurveExportCursorAndValuesWindowOnARundown)
{
    Program p;
    TForm1 &f = p.f();
    // Play is pressed only if the load's automatic start has not already started the recording.
    if (f.curve_ui().btnplay->isEnabled())
        f.curve_ui().btnplay->click();
    p.sim.runScript("idle\nlive 300 8 150\nidle\n");
    ASSERT_TRUE(waitFor([&] { return f.curves().sets.series(1).count() == 300; }, 10000));
    // Stopping the recording enables the curve export button checked next.
    f.curve_ui().BtnStop->click();

    // The curve export: every point through the shipped curve template.
    auto *excel = static_cast<QPushButton *>(f.curve_ui().btnsaveExcel);
    ASSERT_TRUE(excel->isEnabled());
    f.settings().bc_excel_path = p.dir.path();
    p.answers.files.push_back(p.path("curve.xlsx"));
    // Set up before the click, because the click opens the graph export window modally and returns
    // only after it closes, so the file exists right after it.
    Program::whileOpen(form_graph_export, [&] { form_graph_export->Button2->click(); });
    excel->click();
    ASSERT_TRUE(QFileInfo::exists(p.path("curve.xlsx")));
    ASSERT_FALSE(p.answers.file_dialogs.empty());
    EXPECT_EQ(p.answers.file_dialogs[0].folder, p.dir.path());
    if (!testing_support::openpyxlPython().isEmpty()) {
        QString error;
        const QJsonObject wb = testing_support::readWithOpenpyxl(p.path("curve.xlsx"), &error);
        const QJsonObject cells = wb["sheets"].toObject()["Curve"].toObject()["cells"].toObject();
        int steps = 0;
        for (auto it = cells.begin(); it != cells.end(); ++it)
            steps += it.key().startsWith('G') && it.value().toArray()[0].toString() == "int";
        EXPECT_EQ(steps, 300) << error.toStdString();
    }

    // The cursor follows the curve; a click moves it, a unit change redraws it.
    f.curve_ui().btnCursor->click();
    ASSERT_TRUE(form_cursor->isVisible());
    EXPECT_TRUE(f.curve_ui().chart_view->show_cursor);
    EXPECT_FALSE(form_cursor->cb_stored->isChecked());
    // A click on series 2 at index 150 moves the cursor there, and its y becomes that point's
    // value.
    emit f.curve_ui().chart_view->Chart1ClickSeries(2, 150);
    EXPECT_EQ(form_cursor->index(), 150);
    EXPECT_DOUBLE_EQ(f.curve_ui().chart_view->cursor_y, f.curves().sets.series(2).ys[150]);
    // Switching the physical unit must redraw the cursor label with the new unit string.
    f.param_ui().btnPhysUnit[1]->click();
    EXPECT_TRUE(form_cursor->lb_y->text().endsWith(" " + f.curves().units->unit_string))
        << form_cursor->lb_y->text().toStdString();
    // A new recording closes it.
    f.curve_ui().btnplay->click();
    EXPECT_FALSE(form_cursor->isVisible());
    EXPECT_FALSE(f.curve_ui().chart_view->show_cursor);
}

// No simulated controller: only the windows are built, and they are destroyed at the end.
TEST(ExportProgram, ValuesButtonAndTheMainPanels)
{
    createWindows({});
    TForm1 &f = *Form1;
    f.show();
    // The main window shows panels 0 to 4 stacked from the top.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(f.result_ui().rlabel[size_t(i)]->parentWidget()->isVisibleTo(&f), i < 5) << i;
    EXPECT_EQ(f.result_ui().rlabel[4]->parentWidget()->y(), 201);

    auto *btn = f.findChild<QPushButton *>("btn_values");
    ASSERT_NE(btn, nullptr);
    // The right press is sent with sendEvent, so it is handled before the next line runs.
    const auto rightPress = [btn] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(btn, &press);
    };
    btn->click();
    EXPECT_TRUE(form_values->isVisible());
    EXPECT_EQ(form_values->height(), 456);
    // With the values window already open, a right press leaves the main window shown.
    rightPress(); // already open: nothing
    EXPECT_TRUE(f.isVisible());
    btn->click();
    EXPECT_FALSE(form_values->isVisible());

    // The values window in the main window's place, and back without its start-up.
    f.settings().qs_path = "kept";
    rightPress();
    EXPECT_TRUE(form_values->isVisible());
    EXPECT_FALSE(f.isVisible());
    form_values->close();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.settings().qs_path, "kept") << "the settings were not read again";
    destroyWindows();
}

} // namespace
