#include "app/ui/unit_about.h"
#include "app/ui/unit_dio.h"
#include "app/ui/unit_error.h"
#include "app/ui/unit_main.h"
#include "app/ui/windows.h"
#include "platform/paths.h"
#include "results/result_table_model.h"
#include "results/ui/chart_view.h"
#include "results/ui/unit_values.h"

#include "support/file_bytes.h"
#include "support/lan_settings.h"
#include "support/modal_closer.h"
#include "support/paint_counter.h"
#include "support/result_frame_builder.h"
#include "support/sim_controller.h"
#include "support/sim_params.h"
#include "support/wait.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSoundEffect>
#include <QTableView>
#include <QToolButton>

#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <functional>

#include <gtest/gtest.h>

namespace {

// The program's windows for one test, under the offscreen platform.
struct Windows {
    TForm1 *form;
    Windows() : form(createWindows({})) { form->show(); }
    ~Windows()
    {
        if (form->shell_ui().BtnDisconnect->isEnabled())
            form->BtnDisconnectClick();
        destroyWindows();
    }
};

// A nominal of 20 N·m: torques in Nm with three decimals.
void set_nominal_20(TForm1 &f)
{
    f.params().calib_params[5].implemented = true;
    f.params().calib_params[5].Value = 20;
    f.params().calib_params[6].implemented = true;
    f.params().calib_params[6].Value = 128;
}

QString sp(int n)
{
    return QString(n, u' ');
}

// Presses a button of the next modal window once it is open, and records
// what that window showed.
struct ModalPresser {
    QString button;
    QString text;
    QColor colour;
    bool clear_visible = false;
    bool pressed = false;
    explicit ModalPresser(const QString &b) : button(b) { poll(); }
    void poll()
    {
        QTimer::singleShot(10, [this] {
            auto *w = qobject_cast<Tform_error *>(QApplication::activeModalWidget());
            if (!w || !w->isVisible()) {
                poll();
                return;
            }
            text = w->error_text;
            colour = w->error_color;
            clear_visible = w->btnclear->isVisible();
            pressed = true;
            w->findChild<QPushButton *>(button)->click();
        });
    }
};

// Results logged into <dir>/logs by the serial SN1, each turned into its
// workbook in <dir> by the real converter beside the program.
void logIntoWorkbooks(TForm1 &f, const QTemporaryDir &dir)
{
    f.results().converter_folder = QStringLiteral(SPINDORA_BIN_DIR);
    f.settings().auto_save_results = 1;
    f.settings().auto_save_results_path = dir.filePath("logs");
    QDir().mkpath(dir.filePath("logs"));
    f.settings().auto_save_2nd = 1;
    f.settings().auto_save_2nd_path = dir.path();
    f.link().xlb_serial = "SN1";
    f.link().serial_answered = true;
}

} // namespace

TEST(ResultWindow, ResultFrameFromTheSimulatorEndToEnd)
{
    Windows w;
    TForm1 &f = *w.form;
    QTemporaryDir dir;
    const QString logs = dir.path() + "/logs", programs = dir.path() + "/programs";
    QDir().mkpath(logs);
    QDir().mkpath(programs);

    // A stand-in converter writes down its working folder and arguments.
    const QString record = dir.path() + "/args.txt";
    QFile stub(programs + "/spindora_logconv");
    ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
    stub.write("#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$#\" \"$1\" \"$2\" \"$3\" > '" + record.toUtf8() +
               ".tmp' && mv '" + record.toUtf8() + ".tmp' '" + record.toUtf8() + "'\n");
    stub.close();
    stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Controller on loopback, connected for real: the load announces the
    // UDP result port, switches recording on, and the poll runs.
    SimController sim;
    SimParams store(3, 2);
    sim.answer_hook = [&](const QByteArray &cmd) { return store.answer(cmd); };
    sim.controller_version = "V2.14.05";
    ASSERT_TRUE(sim.listenTcp());
    ModalCloser modals;
    QUdpSocket sibling;
    ASSERT_TRUE(sibling.bind(QHostAddress::LocalHost, 0));
    connectOverLan(f.settings(), sim.tcpPort());
    lanResultsToSibling(f.settings(), sibling.localPort());
    f.results().converter_folder = programs;

    f.settings().auto_save_results = 1;
    f.settings().auto_save_results_path = logs;
    f.settings().auto_save_2nd = 1;
    f.settings().auto_save_2nd_path = dir.path() + "/out";
    f.settings().auto_save_2nd_template = dir.path() + "/template.xlsx";

    f.shell_ui().BtnConnect->click();
    ASSERT_TRUE(waitFor([&] { return f.params().loader.get_params_status == 255; }, 15000));
    EXPECT_TRUE(f.results().results_on);
    ASSERT_TRUE(waitFor([&] { return f.result_ui().rlabel[1]->text() == "OK"; }));
    ASSERT_EQ(sim.announcedResultsPort(), quint16(f.settings().connect_results_port));
    f.findChild<QLineEdit *>("ed_result_partno")->setText("PN-7");

    const QByteArray frame = sim.resultFrame(2, 1, 12.5, 720.5, 1.25);
    const QDateTime before = QDateTime::currentDateTime();
    sim.push(SimController::Channel::Results, frame);
    ASSERT_TRUE(waitFor([&] { return f.result_ui().results_model->has_data(); }));

    // The whole frame, unchanged, as one datagram.
    EXPECT_EQ(nextDatagram(sibling), frame);

    // The table row.
    const result_table_model &m = *f.result_ui().results_model;
    ASSERT_EQ(m.result_count(), 1);
    const QStringList head = {"1",      before.toString("yyyy-MM-dd"),
                              "",       "SENSOR000001",
                              "P3",     "1",
                              "1",      "Nm",
                              "12.500", "720.5",
                              "1.3",    "12.500",
                              "720.5",  "1.3",
                              "0.000"};
    for (int c = 0; c < head.size(); ++c) {
        if (c != 2) {
            EXPECT_EQ(m.cell(0, c), head[c]) << "column " << c;
        }
    }
    EXPECT_EQ(m.cell(0, 35), "PN-7");
    EXPECT_EQ(m.cell(0, 39), "11.250");
    EXPECT_EQ(m.cell(0, 40), "13.750");
    EXPECT_EQ(m.cell(0, 41), "0");
    EXPECT_EQ(m.cell(0, 42), "A");
    EXPECT_EQ(m.cell(0, VALIDCOL), "1");
    EXPECT_EQ(f.result_ui().StringGrid_results->currentIndex().row(), 0);

    // The daily log line, byte for byte (its time is the row's).
    const QString log_path = logs + "/SENSOR000001_" + before.toString("yyyy-MM-dd") + ".txt";
    QString line = m.cell(0, 1) + "  " + m.cell(0, 2) + ";SENSOR000001;PN-7" + sp(36) + ";" + sp(40) + ";" +
                   sp(40) + ";" + sp(40) + ";   P3;    1;    1;        Nm;" + sp(9) + "12.500;" + sp(10) +
                   "720.5;" + sp(12) + "1.3;" + sp(9) + "12.500;" + sp(10) + "720.5;" + sp(12) + "1.3;";
    for (int k = 1; k < 8; ++k)
        line += sp(10) + "0.000;" + sp(12) + "0.0;" + sp(12) + "0.0;";
    line += "11.250;13.750;\r\n";
    EXPECT_EQ(readFileBytes(log_path), line.toLatin1());

    // The converter: started in its folder with the three arguments.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(record); }, 10000));
    const QStringList args = QString::fromUtf8(readFileBytes(record)).split('\n');
    ASSERT_GE(args.size(), 5);
    EXPECT_EQ(args[0], programs);
    EXPECT_EQ(args[1], "3");
    EXPECT_EQ(args[2], log_path);
    EXPECT_EQ(args[3], dir.path() + "/out/SENSOR000001_" + before.toString("yyyy-MM-dd") + ".xlsx");
    EXPECT_EQ(args[4], dir.path() + "/template.xlsx");
}

TEST(ResultWindow, StatusAnswersFillThePanel)
{
    Windows w;
    TForm1 &f = *w.form;
    set_nominal_20(f);
    f.params().program_names[4] = "Final";
    f.settings().play_ok_sound = f.settings().play_not_ok_sound = 1;
    f.settings().play_not_ok_file = paths::findInProgramFolder("no.wav"); // shipped beside the program
    frame_builder answer = status_answer(83);
    answer.hex(8, 4, 4).hex(12, 4, 0).num(20, 10, "3.25");
    f.parse_results_cmd(answer.bytes());
    EXPECT_EQ(f.result_ui().rlabel[0]->text(), "5 (Final)");
    EXPECT_EQ(f.result_ui().rlabel[1]->text(), "Running");
    EXPECT_EQ(f.result_ui().rlabel[1]->palette().color(QPalette::Window), QColor(255, 255, 0));
    EXPECT_EQ(f.result_ui().rlabel[2]->text(), "3.250 Nm");
    EXPECT_EQ(f.params().generator.rlabel1, RundownLabel::yellow);
    EXPECT_EQ(f.panelText(2), "0x00");
    // Labels of the same names in other windows keep their own texts.
    const QString about5 = form_about->findChild<QLabel *>("xLabel5")->text();
    EXPECT_NE(about5, "3.250 Nm");

    f.parse_results_cmd(answer.hex(12, 4, 0x16).hex(16, 4, 1).bytes());
    EXPECT_EQ(f.result_ui().rlabel[1]->text(), "Torque too High in Step 2");
    EXPECT_EQ(f.result_ui().rlabel[1]->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_LE(f.result_ui().rlabel[1]->fontMetrics().horizontalAdvance(f.result_ui().rlabel[1]->text()),
              f.findChild<QWidget *>("gb1")->width() - 20 + 1);
    EXPECT_EQ(f.results().status.last_screw_result, 0x16);
    // Running -> failure plays the not-OK sound (silently here, no audio device).
    auto *sound = f.findChild<QSoundEffect *>("sound_not_ok");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->source(), QUrl::fromLocalFile(f.settings().play_not_ok_file));
    EXPECT_TRUE(QFileInfo(f.settings().play_not_ok_file).isFile());
    EXPECT_EQ(f.findChild<QSoundEffect *>("sound_ok"), nullptr);
}

TEST(ResultWindow, UnchangedStatusAnswerRepaintsNothing)
{
    Windows w;
    TForm1 &f = *w.form;
    set_nominal_20(f);
    form_dio->show();
    // A whole answer: step values, second channel, depth angles.
    frame_builder answer = status_answer(380);
    answer.hex(8, 4, 2).hex(12, 4, 1).num(20, 10, "3.25").num(30, 11, "270.5").hex(83, 4, 5);
    answer.put(328, "0100000000").put(338, "T").num(339, 10, "1.5").num(349, 10, "2.5");
    f.parse_results_cmd(answer.bytes());
    // The window has settled: its first 100 ms tick refreshed the pages
    // (the units, the views offered), which may lay the panel out anew.
    ASSERT_TRUE(waitFor([&] { return !f.params().refresh_required; }));
    settle_paints();

    QWidget *panel = f.findChild<QWidget *>("ScrollBox_results");
    ASSERT_NE(panel, nullptr);
    PaintCounter paints({panel, f.findChild<QWidget *>("StatusBar1"), form_dio});
    for (int i = 0; i < 3; ++i)
        f.parse_results_cmd(answer.bytes());
    settle_paints();
    EXPECT_TRUE(paints.painted.isEmpty()) << paints.painted.join(' ').toStdString();

    // A new torque repaints its own label, and nothing of the status bar or
    // the digital I/O window.
    f.parse_results_cmd(answer.num(20, 10, "4.5").bytes());
    settle_paints();
    EXPECT_TRUE(paints.painted.contains("rlabel2")) << paints.painted.join(' ').toStdString();
    EXPECT_FALSE(paints.painted.contains("rlabel1")) << paints.painted.join(' ').toStdString();
    EXPECT_FALSE(paints.painted.contains("StatusBar1"));
    EXPECT_FALSE(paints.painted.contains("pn_out0"));
}

// A reconnect clears the result panel; the controller's first answers are
// the same as before it, and must fill the panel and the values window again.
TEST(ResultWindow, SameStatusAnswerAfterAReconnectIsShownAgain)
{
    Windows w;
    TForm1 &f = *w.form;
    SimController sim;
    SimParams store(3, 2);
    sim.answer_hook = [&](const QByteArray &cmd) { return store.answer(cmd); };
    ASSERT_TRUE(sim.listenTcp());
    ModalCloser modals;
    connectOverLan(f.settings(), sim.tcpPort());
    QLabel *status = f.result_ui().rlabel[1];
    QLabel *copy = form_values->rlabel[1];
    for (int round = 0; round < 2; ++round) {
        f.shell_ui().BtnConnect->click();
        ASSERT_TRUE(f.shell_ui().BtnDisconnect->isEnabled()) << round;
        // Cleared by the connect, then filled by the answers.
        EXPECT_EQ(status->text(), "") << round;
        ASSERT_TRUE(waitFor([&] { return status->text() == "OK" && copy->text() == "OK"; })) << round;
        f.BtnDisconnectClick();
    }
}

TEST(ResultWindow, ControllerErrorWindowClearsOrDisconnects)
{
    Windows w;
    TForm1 &f = *w.form;
    struct Case {
        unsigned code;
        const char *button;
        bool clear_request;
        QColor colour;
        bool clear_visible;
    };
    const Case cases[] = {
        {1, "btnok", true, QColor(0, 0, 255), false},    // parameter error: OK clears it
        {257, "btnok", false, QColor(255, 0, 0), false}, // sensor error: the link is dropped
    };
    for (const Case &c : cases) {
        f.link().error_clear_request = false;
        ModalPresser presser(QString::fromLatin1(c.button));
        f.parse_results_cmd(status_answer().hex(4, 4, c.code).bytes());
        ASSERT_TRUE(presser.pressed) << c.code;
        EXPECT_EQ(presser.text, f.Messages()[c.code >= 256 ? int(c.code) - 56 : int(c.code) + 100]);
        EXPECT_EQ(presser.colour, c.colour);
        EXPECT_EQ(presser.clear_visible, c.clear_visible);
        EXPECT_EQ(f.link().error_clear_request, c.clear_request) << c.code;
    }
    // During a firmware update errors are cleared without a window.
    f.link().error_clear_request = false;
    f.results().auto_errorclear = true;
    f.parse_results_cmd(status_answer().hex(4, 4, 300).bytes());
    EXPECT_TRUE(f.link().error_clear_request);
}

TEST(ResultWindow, TablePageOperations)
{
    Windows w;
    TForm1 &f = *w.form;
    QTableView *grid = f.result_ui().StringGrid_results;
    EXPECT_TRUE(grid->isColumnHidden(VALIDCOL));
    EXPECT_EQ(f.result_ui().results_model->headerData(0, Qt::Horizontal).toString(), "No.");
    EXPECT_EQ(f.result_ui().results_model->headerData(41, Qt::Horizontal).toString(), "ortela Max. Torque");
    EXPECT_GE(grid->columnWidth(8), grid->fontMetrics().horizontalAdvance("999999999.9") + 20);

    auto *play = f.findChild<QPushButton *>("btnresultsplay");
    auto *stop = f.findChild<QPushButton *>("btnresultsstop");
    EXPECT_FALSE(f.results().results_on);
    f.btnresultsplayClick(); // the buttons are live only while connected
    EXPECT_TRUE(f.results().results_on);
    EXPECT_FALSE(play->isEnabled());
    EXPECT_TRUE(stop->isEnabled());

    f.settings().footswitch_mode = 5;
    for (unsigned code : {1u, 23u, 1u, 0u, 1u})
        f.parse_result_dataset(result_frame(279).hex(19, 4, code).bytes());
    EXPECT_EQ(f.result_ui().results_model->cell(4, VALIDCOL), "0");
    f.footswitch_validate_result();
    EXPECT_EQ(f.result_ui().results_model->cell(4, VALIDCOL), "1");

    // Row colours as drawn: light green for OK, light red otherwise.
    f.shell_ui().PageControl1->setCurrentWidget(f.shell_ui().TabSheet2);
    const QImage shot = grid->viewport()->grab().toImage();
    const auto colour_at = [&](int row) {
        const QRect r = grid->visualRect(f.result_ui().results_model->index(row, 1));
        return shot.pixelColor(r.left() + 2, r.bottom() - 1);
    };
    EXPECT_EQ(colour_at(0), QColor(224, 255, 224));
    EXPECT_EQ(colour_at(1), QColor(255, 224, 224));

    // Invalidate then delete rows 2..3 (0-based 1..2).
    grid->selectionModel()->select(
        QItemSelection(f.result_ui().results_model->index(1, 0), f.result_ui().results_model->index(2, 0)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    f.findChild<QAction *>("InvalidateSelection1")->trigger();
    EXPECT_EQ(f.result_ui().results_model->cell(1, VALIDCOL), "0");
    EXPECT_EQ(f.result_ui().results_model->cell(2, VALIDCOL), "0");
    f.findChild<QAction *>("Deleteselection1")->trigger();
    EXPECT_EQ(f.result_ui().results_model->result_count(), 3);
    EXPECT_EQ(f.result_ui().results_model->cell(2, 0), "3");
    EXPECT_EQ(f.result_ui().results_model->cell(1, 5), "0");

    // The part number shows as the scan code.
    auto *scan_caption = f.findChild<QLabel *>("xlb_result_comment");
    f.findChild<QLineEdit *>("ed_result_partno")->setText("A-1");
    EXPECT_TRUE(scan_caption->isVisible());
    EXPECT_EQ(f.findChild<QLabel *>("xlb_scancode")->text(), "A-1");
    f.findChild<QLineEdit *>("ed_result_partno")->clear();
    EXPECT_FALSE(scan_caption->isVisible());

    f.btnresultsstopClick();
    EXPECT_FALSE(stop->isEnabled());
    f.parse_result_dataset(result_frame(279).bytes());
    EXPECT_EQ(f.result_ui().results_model->result_count(), 3);
    f.clear_results();
    EXPECT_EQ(f.result_ui().results_model->rowCount(), 1);
    EXPECT_FALSE(f.result_ui().results_model->has_data());
}

// Result recording on, the daily log going to logs, where a file stands in
// the folder's way.
static bool recordIntoBlockedLogFolder(TForm1 &f, const QString &logs)
{
    QFile blocker(logs);
    if (!blocker.open(QIODevice::WriteOnly))
        return false;
    blocker.close();
    f.settings().auto_save_results = 1;
    f.settings().auto_save_results_path = logs;
    f.link().xlb_serial = "SN1"; // as a connected sensor's serial answer leaves it
    f.link().serial_answered = true;
    f.btnresultsplayClick();
    return true;
}

// Lines that wait for the log: one notice that they wait, none for the next
// that waits too, the retry of the 100 ms tick writes them in order once the
// folder is back, and one notice says so.
TEST(ResultWindow, WaitingLogLinesAreToldOnceAndWrittenByTheRetry)
{
    Windows w;
    TForm1 &f = *w.form;
    QTemporaryDir dir;
    const QString logs = dir.path() + "/logs";
    ASSERT_TRUE(recordIntoBlockedLogFolder(f, logs));

    f.parse_result_dataset(result_frame(279).put(3, "FIRST").bytes());
    auto *notice = f.findChild<QMessageBox *>("results_log_notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().contains("wait"));
    notice->hide();
    f.parse_result_dataset(result_frame(279).put(3, "SECOND").bytes());
    EXPECT_FALSE(notice->isVisible()); // told once
    EXPECT_EQ(f.results().log_backlog.size(), 2);
    // The status bar says what waits, and for which folder, until it is written.
    const std::string waiting = ("2 results wait for " + logs).toStdString();
    EXPECT_EQ(f.panelText(0).toStdString(), waiting);
    f.show_live_sample_error(); // the splitter's end leaves it so
    EXPECT_EQ(f.panelText(0).toStdString(), waiting);

    QFile::remove(logs);
    QDir().mkpath(logs);
    for (int tick = 0; tick < 10; ++tick) // about a second of 100 ms ticks
        f.retry_daily_log();
    EXPECT_TRUE(f.results().log_backlog.empty());
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().contains("were written"));
    EXPECT_EQ(f.panelText(0).toStdString(), "");
    const QList<QByteArray> lines =
        readFileBytes(QDir(logs).entryInfoList(QDir::Files)[0].filePath()).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].split(';')[1].startsWith("FIRST"));
    EXPECT_TRUE(lines[1].split(';')[1].startsWith("SECOND"));
}

TEST(ResultWindow, UnwritableLogShowsANoticeAndKeepsTheRow)
{
    Windows w;
    TForm1 &f = *w.form;
    QTemporaryDir dir;
    const QString logs = dir.path() + "/not-a-folder";
    ASSERT_TRUE(recordIntoBlockedLogFolder(f, logs));

    f.parse_result_dataset(result_frame(279).bytes());
    EXPECT_EQ(f.result_ui().results_model->result_count(), 1);
    auto *notice = f.findChild<QMessageBox *>("results_log_notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(notice->isModal());
    EXPECT_FALSE(f.results().log_error.isEmpty());

    QFile::remove(logs);
    QDir().mkpath(logs);
    f.parse_result_dataset(result_frame(279).bytes());
    EXPECT_TRUE(f.results().log_error.isEmpty());
    EXPECT_EQ(f.result_ui().results_model->result_count(), 2);
}

// A conversion that fails after a logged result is seen: the real converter
// beside the program, with its template renamed away, makes the window show
// its error line in a notice that does not hold the link, once; a later
// conversion that goes through closes the notice and lets the next failure
// be told again.
TEST(ResultWindow, FailedConversionIsToldOnce)
{
    Windows w;
    TForm1 &f = *w.form;
    QTemporaryDir dir;
    logIntoWorkbooks(f, dir);
    const QString shipped = paths::findInProgramFolder("Convert_Templates/Export.xlsx");
    const QString renamed = dir.filePath("Export.xlsx");
    f.btnresultsplayClick();
    const auto logResult = [&](const QString &templ) {
        f.settings().auto_save_2nd_template = templ;
        f.parse_result_dataset(result_frame(279).bytes());
        return waitFor([&] { return f.results().converters.running() == 0; }, 20000);
    };

    ASSERT_TRUE(logResult(renamed));
    auto *notice = f.findChild<QMessageBox *>("converter_notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(notice->isModal());
    EXPECT_TRUE(notice->text().startsWith(f.Messages()[38] + "\n")) << notice->text().toStdString();
    EXPECT_TRUE(notice->text().contains(renamed)) << notice->text().toStdString();
    notice->hide();
    ASSERT_TRUE(logResult(renamed));
    EXPECT_FALSE(notice->isVisible()) << "told once";

    ASSERT_TRUE(logResult(shipped));
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(QDir(dir.path()).entryList({"*.xlsx"}).size(), 1) << "the workbook was written";
    ASSERT_TRUE(logResult(renamed));
    EXPECT_TRUE(notice->isVisible()) << "told again after a conversion went through";

    // Left open, the notice goes when a conversion goes through again.
    ASSERT_TRUE(logResult(shipped));
    EXPECT_FALSE(notice && notice->isVisible()) << "the notice outlasted the fault";
}

// A conversion that goes through but leaves a damaged line of the day's log
// out is told in the converter's notice, with the log and the line, once
// for that log and day: the results after it say nothing more.
TEST(ResultWindow, ShortWorkbookIsToldOnce)
{
    Windows w;
    TForm1 &f = *w.form;
    QTemporaryDir dir;
    logIntoWorkbooks(f, dir);
    f.settings().auto_save_2nd_template = paths::findInProgramFolder("Convert_Templates/Export.xlsx");
    f.btnresultsplayClick();
    const QString log =
        dir.filePath("logs/SN1_" + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + ".txt");
    QFile damaged(log);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("a line that is no result\r\n");
    damaged.close();
    const auto logResult = [&] {
        f.parse_result_dataset(result_frame(279).bytes());
        return waitFor([&] { return f.results().converters.running() == 0; }, 20000);
    };

    ASSERT_TRUE(logResult());
    auto *notice = f.findChild<QMessageBox *>("converter_notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(notice->isModal());
    EXPECT_TRUE(notice->text().contains(log)) << notice->text().toStdString();
    EXPECT_TRUE(notice->text().endsWith("\n1 line left out, first at line 1"))
        << notice->text().toStdString();
    notice->hide();
    ASSERT_TRUE(logResult());
    ASSERT_TRUE(logResult());
    EXPECT_FALSE(notice->isVisible()) << "told once";
    EXPECT_EQ(QDir(dir.path()).entryList({"*.xlsx"}).size(), 1) << "the workbook was written";
}

// An answer that repeats the last one byte for byte shows something else
// when what its texts are made from has changed in between: the unit, the
// nominal (and so the decimals), without a nominal the chart axis (its
// decimals), the sensor kind (angle unit), the second channel's unit, the
// language, a program's name.
TEST(ResultWindow, SameAnswerAfterAChangeOfUnitNominalOrNameShowsTheChange)
{
    struct Case {
        const char *what;
        std::function<void(TForm1 &)> change;
        int label;
    };
    const auto axis = [](TForm1 &f, double max) {
        f.params().calib_params[5].implemented = false;
        f.curve_ui().chart_view->left_range = {0, max};
    };
    const Case cases[] = {
        {"unit", [](TForm1 &f) { f.param_ui().btnPhysUnit[1]->click(); }, 2},
        {"nominal", [](TForm1 &f) { f.params().calib_params[5].Value = 2000; }, 2},
        {"axis without nominal", [&](TForm1 &f) { axis(f, 12.5); }, 2},
        {"sensor kind",
         [](TForm1 &f) {
             f.params().calib_params[7].Value = 2;
             f.params().units.update_unit_type();
             f.param_ui().btnPhysUnit[3]->click();
         },
         3},
        {"second channel unit", [](TForm1 &f) { f.settings().extern_unit_t_selected = 0; }, 32},
        {"language", [](TForm1 &f) { f.Messages().set(600, "Läuft"); }, 1},
        {"program name", [](TForm1 &f) { f.params().program_names[4] = "Other"; }, 0},
    };
    for (const Case &c : cases) {
        Windows w;
        TForm1 &f = *w.form;
        set_nominal_20(f);
        f.settings().extern_unit_t_selected = 2;
        if (std::string(c.what) == "axis without nominal")
            axis(f, 10);
        f.params().program_names[4] = "Final";
        frame_builder answer = status_answer(460);
        answer.hex(8, 4, 4).hex(12, 4, 0).num(20, 10, "3.25").num(30, 11, "45.0");
        answer.put(338, "T").put(339, "2.5000E-01").put(349, "5.0000E-01");
        f.parse_results_cmd(answer.bytes());
        f.parse_results_cmd(answer.bytes());
        QLabel *label = f.result_ui().rlabel[size_t(c.label)];
        QLabel *copy = form_values->rlabel[size_t(c.label)];
        const QString before = label->text();
        ASSERT_EQ(copy->text(), before) << c.what;
        c.change(f);
        f.parse_results_cmd(answer.bytes());
        EXPECT_NE(label->text(), before) << c.what;
        EXPECT_EQ(copy->text(), label->text()) << c.what;
    }
}
