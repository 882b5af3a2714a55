// A connected program fed hand-laid status answers and result frames by the
// simulated controller, checked only by what leaves it: the daily result
// log's bytes, the forwarded datagram, the table cells and the panel labels.
#include "app/ui/caption_panel.h"
#include "app/ui/unit_dio.h"
#include "app/ui/unit_error.h"
#include "app/ui/unit_main.h"
#include "app/ui/windows.h"
#include "app/unwired.h"
#include "results/result_table_model.h"

#include "support/file_bytes.h"
#include "support/lan_settings.h"
#include "support/modal_closer.h"
#include "support/sim_controller.h"
#include "support/sim_params.h"
#include "support/wait.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace {

// Bytes laid at 1-based frame positions.
struct Layout {
    QByteArray bytes;
    // Pads with blanks until the text fits at its 1-based position, then overwrites. For example,
    // at(3, "ab") on empty bytes first makes four blanks and then gives "  ab".
    Layout &at(int pos, const QByteArray &text)
    {
        if (bytes.size() < pos - 1 + text.size())
            bytes.append(QByteArray(pos - 1 + text.size() - bytes.size(), ' '));
        bytes.replace(pos - 1, text.size(), text);
        return *this;
    }
};

// The controller answers RR with what rr holds at the time, everything else
// from the parameter store.
void answerStatusAndParams(SimController &sim, SimParams &store, const QByteArray &rr)
{
    // rr is captured by reference, so each later assignment to rr changes the next status answer.
    // rr and store must outlive the simulator's use of the hook.
    sim.answer_hook = [&store, &rr](const QByteArray &cmd) -> std::optional<QByteArray> {
        if (cmd.startsWith("RR"))
            return rr;
        return store.answer(cmd);
    };
}

// Right-aligns with leading blanks. A text at least as wide as width is returned uncut.
QByteArray right(const QByteArray &text, int width)
{
    return text.size() >= width ? text : QByteArray(width - text.size(), ' ') + text;
}

// The status answer as the simulator sends it (without STX, checksum and
// ETX; the simulator frames it, so position 2 is the first byte here).
QByteArray status_text(const QByteArray &error, const QByteArray &status, const QByteArray &step)
{
    Layout l;
    l.at(1, "RR")
        .at(3, error)
        .at(7, "0101") // program 257: "U2"
        .at(11, status)
        .at(15, step)
        .at(19, "   5.43210")  // actual torque
        .at(29, "     359.96") // actual angle
        .at(40, "   6.00000")
        .at(50, "      90.04")
        .at(61, " 2.3456")     // total time
        .at(68, "FFFFFF9C")    // A/D -100
        .at(76, "F0")          // rotor 24.0 V
        .at(78, "8001")        // inputs 0 and 15
        .at(82, "0081")        // outputs 0 and 7
        .at(86, "FF80")        // temperature -8.0 (its last digit starts the magnet field)
        .at(90, "4B0")         // magnet 0x04B0: 12.00 V
        .at(93, "  1234.567"); // speed
    // Eight step blocks 28 characters apart from 103: torque in 10, angle in 11 and time in 7.
    // Step 1's 1.25000 shows as "125.0 cNm", and step 8's 8.25000 shows as "825.0 cNm".
    for (int k = 0; k < 8; ++k)
        l.at(103 + 28 * k, right(QByteArray::number(k + 1) + ".25000", 10))
            .at(113 + 28 * k, right(QByteArray::number(10 * (k + 1)) + ".06", 11))
            .at(124 + 28 * k, right("0." + QByteArray::number(k + 1) + "4", 7));
    l.at(327, "3C")             // motor status
        .at(329, "12G4")        // proximity, malformed: its leading digits
        .at(333, "04D2")        // error rate 12.34 %
        .at(337, "F")           // force channel
        .at(338, "    12.345")  // value; its last four characters give the range
        .at(348, "    20.000"); // maximum
    // Nine values 11 apart from 358. The first, 45.56, shows in rlabel 34 as "45.6 °"; the eighth,
    // 52.56, shows in rlabel 41.
    for (int j = 0; j < 9; ++j)
        l.at(358 + 11 * j, right(QByteArray::number(45 + j) + ".56", 11));
    return l.bytes;
}

// A result frame of 310 characters: targets and the second-channel pair.
QByteArray result_frame()
{
    Layout l;
    // The frame opens with 0x0E and "A" and closes with 0x0F at position 310.
    l.at(1, "\x0E"
            "A")
        .at(3, "Z\xE9RO/12  7X!") // serial, Windows-1252 e-acute
        .at(15, "0100")           // program 256: "U1"
        .at(19, "0017")           // result 23
        .at(23, "0002")           // step 3
        .at(27, "  12.34567")
        .at(37, "    -123.46")
        .at(48, "  1.234");
    // Step blocks from 55: "k.04321" becomes "k04.3" cNm, "10(k+1).26" keeps one decimal, and
    // "0.(k+1)6" rounds up to 0.(k+2).
    for (int k = 0; k < 8; ++k)
        l.at(55 + 28 * k, right(QByteArray::number(k + 1) + ".04321", 10))
            .at(65 + 28 * k, right(QByteArray::number(10 * (k + 1)) + ".26", 11))
            .at(76 + 28 * k, right("0." + QByteArray::number(k + 1) + "6", 7));
    // Overwrites step 8's time, so its cell reads "0.0".
    l.at(76 + 28 * 7, "   abc ") // unparsable: 0
        .at(279, "  11.00000")
        .at(289, "   13.5000")
        .at(299, "T")
        .at(300, "  7.654321")
        .at(310, "\x0F");
    return l.bytes;
}

} // namespace

TEST(ResultOutside, HandLaidFramesGiveTheExactPanelRowLogAndDatagram)
{
    TForm1 *form = createWindows({});
    form->show();
    TForm1 &f = *form;
    QTemporaryDir dir;
    const QString logs = dir.path() + "/logs";
    QDir().mkpath(logs);

    SimController sim;
    // The parameter store answers every command other than RR once the hook is set below.
    SimParams store(3, 2);
    QByteArray rr = status_text("0000", "0001", "0000");
    answerStatusAndParams(sim, store, rr);
    sim.controller_version = "V2.14.05";
    sim.sensor_serial = "SENS-42     ";
    ASSERT_TRUE(sim.listenTcp());
    ModalCloser modals;
    QUdpSocket sibling;
    // Port 0 lets the system pick a free port. The results are forwarded to it, and the datagram
    // must equal the frame byte for byte.
    ASSERT_TRUE(sibling.bind(QHostAddress::LocalHost, 0));
    connectOverLan(f.settings(), sim.tcpPort());
    lanResultsToSibling(f.settings(), sibling.localPort());
    f.settings().extern_unit_f_selected = 3; // kN
    f.settings().auto_save_results = 1;
    // The log folder is given with a trailing '/'. The log's name is put after it.
    f.settings().auto_save_results_path = logs + "/";
    f.settings().auto_save_2nd = 0;

    f.shell_ui().BtnConnect->click();
    // Connecting loads the parameters first; status 255 is what the test waits for, up to 15 s.
    ASSERT_TRUE(waitFor([&] { return f.params().loader.get_params_status == 255; }, 15000));
    ASSERT_TRUE(f.results().results_on);
    // cNm: with the 20 N·m sensor, one decimal.
    f.params().units.select_unit(2);
    ASSERT_EQ(f.params().units.unit_string, "cNm");

    // Status answer: motor blocked in the fifth step.
    rr = status_text("0000", "0050", "0004");
    ASSERT_TRUE(waitFor([&] { return f.result_ui().rlabel[1]->text() == "Motor blocked in Step 5"; }));
    ASSERT_TRUE(waitFor([&] { return f.result_ui().rlabel[2]->text() == "543.2 cNm"; }));
    EXPECT_EQ(f.result_ui().rlabel[1]->palette().color(QPalette::Window), QColor(255, 0, 0));
    // Each label rounds to the unit's decimals: 359.96 becomes "360.0 °", 1234.567 becomes "1234.6
    // rpm", and 6.00000 N·m becomes "600.0 cNm".
    const std::pair<int, const char *> labels[] = {
        {0, "U2"},          {3, "360.0 \u00B0"}, {4, "1234.6 rpm"},   {5, "600.0 cNm"},
        {6, "90.0 \u00B0"}, {7, "2.3 s"},        {8, "125.0 cNm"},    {9, "10.1 \u00B0"},
        {10, "0.1 s"},      {29, "825.0 cNm"},   {30, "80.1 \u00B0"}, {31, "0.8 s"},
        {32, "0.012 kN"},   {33, "0.020 kN"},    {34, "45.6 \u00B0"}, {41, "52.6 \u00B0"},
    };
    for (const auto &[i, text] : labels)
        EXPECT_EQ(f.result_ui().rlabel[size_t(i)]->text(), QString::fromUtf8(text)) << "rlabel" << i;
    // Labels of the same name can exist in other windows, so only the one in f's own window
    // counts. An empty text means none was found.
    const auto label = [&](const char *name) {
        for (QLabel *l : f.findChildren<QLabel *>(name))
            if (l->window() == &f)
                return l->text();
        return QString();
    };
    EXPECT_EQ(label("xlb_voltage"), "24.0 V");
    EXPECT_EQ(label("xlb_temperature"), QString::fromUtf8("-8.0 \u00B0C"));
    EXPECT_EQ(label("xlb_magnet"), "12.00 V");
    // The leading hex digits "12" of "12G4" give 18.
    EXPECT_EQ(label("xlb_proximity"), "18");
    EXPECT_EQ(label("xlb_error_rate"), "12.34%");
    EXPECT_EQ(label("xLabel5"), "543.2 cNm");
    EXPECT_EQ(f.panelText(2), "0x3C");
    ASSERT_NE(form_dio, nullptr);
    // Inputs "8001" light 0 and 15 green, and 1 stays grey. Outputs "0081" light 7, and 6 stays
    // grey.
    EXPECT_EQ(form_dio->pn_in[0]->color(), QColor(0, 255, 0));
    EXPECT_EQ(form_dio->pn_in[1]->color(), QColor(160, 160, 164));
    EXPECT_EQ(form_dio->pn_in[15]->color(), QColor(0, 255, 0));
    EXPECT_EQ(form_dio->pn_out[7]->color(), QColor(0, 255, 0));
    EXPECT_EQ(form_dio->pn_out[6]->color(), QColor(160, 160, 164));

    // The result frame over the result port.
    const QString partno = QString::fromUtf8("T\u00E4il-") + QString(50, u'x');
    f.findChild<QLineEdit *>("ed_result_partno")->setText(partno);
    // The ';' is kept in the table cell but turned into a blank in the log.
    f.findChild<QLineEdit *>("ed_result_comment")->setText("c;1");
    const QByteArray frame = result_frame();
    ASSERT_EQ(frame.size(), 310);
    // Taken before the push, so the row's date can be compared without knowing when parsing
    // happened.
    const QDateTime before = QDateTime::currentDateTime();
    sim.push(SimController::Channel::Results, frame);
    ASSERT_TRUE(waitFor([&] { return f.result_ui().results_model->has_data(); }));

    EXPECT_EQ(nextDatagram(sibling), frame);

    const result_table_model &m = *f.result_ui().results_model;
    const QString date = m.cell(0, 1), time = m.cell(0, 2);
    EXPECT_EQ(date, before.toString("yyyy-MM-dd"));
    EXPECT_TRUE(QRegularExpression("^[0-2][0-9]:[0-5][0-9]:[0-5][0-9]$").match(time).hasMatch())
        << time.toStdString();
    // 11 leading cells. The serial's 0xE9 is read as Windows-1252 é, program 0100 is shown as
    // "U1", and step 0002 as "3". 12.34567 N·m becomes "1234.6" cNm.
    QStringList row = {"1",      date,     time, QString::fromLatin1("Z\xE9RO/12  7X!"),
                       "U1",     "23",     "3",  "cNm",
                       "1234.6", "-123.5", "1.2"};
    for (int k = 0; k < 8; ++k)
        row << QString::number(k + 1) + "04.3" << QString::number(10 * (k + 1)) + ".3"
            << (k == 7 ? QString("0.0") : "0." + QString::number(k + 2));
    // The part number is kept whole here. Two empty cells and the comment follow, then the two
    // targets, the second channel's value and unit, and the valid flag "1".
    row << partno << ""
        << ""
        << "c;1"
        << "1100.0"
        << "1350.0"
        << "0.008"
        << "kN"
        << "1";
    ASSERT_EQ(row.size(), 44);
    for (int c = 0; c < 44; ++c)
        EXPECT_EQ(m.cell(0, c), row[c]) << "column " << c;

    // The daily log: named by the sensor's own serial, 39 fields, CR LF,
    // Windows-1252, header texts cut to 40, a separator in them a blank.
    const QString path = logs + "/SENS-42_" + date + ".txt";
    // Date, two blanks and the time. The part number is cut to 40 (5 + 35 x). The two empty cells
    // become 40 blanks each, and the comment is padded to 40. Program, result and step are
    // right-aligned in 5, and the unit in 10.
    QByteArray line = (date + "  " + time + ";").toLatin1() + "Z\xE9RO/12  7X!;" + "T\xE4il-" +
                      QByteArray(35, 'x') + ";" + QByteArray(40, ' ') + ";" + QByteArray(40, ' ') + ";" +
                      "c 1" + QByteArray(37, ' ') + ";" + "   U1;   23;    3;       cNm;";
    // Columns 8 to 34 (total and step values) are right-aligned in 15 each. The second channel's
    // columns are not logged.
    for (int c = 8; c <= 34; ++c)
        line += right(row[c].toLatin1(), 15) + ";";
    line += "1100.0;1350.0;\r\n";
    EXPECT_EQ(readFileBytes(path), line);
    // 1 + 5 + 4 + 27 + 2 fields, each closed by ';', make 39.
    EXPECT_EQ(line.count(';'), 39); // the comment's own ';' became a blank

    // A second result is appended to the same file.
    sim.push(SimController::Channel::Results, frame);
    ASSERT_TRUE(waitFor([&] { return f.result_ui().results_model->result_count() == 2; }));
    EXPECT_EQ(m.cell(1, 0), "2");
    const QByteArray both = readFileBytes(path);
    EXPECT_EQ(both.count("\r\n"), 2);
    EXPECT_TRUE(both.startsWith(line));

    f.BtnDisconnectClick();
    destroyWindows();
}

TEST(ResultOutside, SensorCalibrationPageHoldsDiagnosticsAndTempLog)
{
    TForm1 *form = createWindows({});
    TForm1 &f = *form;
    QWidget *page = f.shell_ui().TabSheet4->findChild<QWidget *>("TabSheet9");
    ASSERT_NE(page, nullptr);
    for (const char *name : {"xLabel10", "xLabel5", "xLabel8", "xlb_voltage", "xlb_temperature", "xlb_magnet",
                             "xlb_proximity", "xlb_error_rate"})
        EXPECT_NE(page->findChild<QLabel *>(name), nullptr) << name;
    // Clicking the box writes a new temperature log holding only its header: Latin-1 degree sign,
    // CR LF.
    auto *temp_log = page->findChild<QCheckBox *>("CheckBox1");
    ASSERT_NE(temp_log, nullptr);
    ModalCloser modals;
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    temp_log->click();
    ASSERT_FALSE(f.results().temp_log_filename.isEmpty());
    EXPECT_EQ(readFileBytes(f.results().temp_log_filename), "Date;Time;Temp (\xB0"
                                                            "C);Torque (Nm);adc\r\n");
    destroyWindows();
}

TEST(ResultOutside, ControllerErrorsOverTheLinkClearOrDisconnect)
{
    TForm1 *form = createWindows({});
    form->show();
    TForm1 &f = *form;
    SimController sim;
    SimParams store(3, 2);
    QByteArray rr = status_text("0000", "0001", "0000");
    answerStatusAndParams(sim, store, rr);
    sim.controller_version = "V2.14.05";
    ASSERT_TRUE(sim.listenTcp());
    connectOverLan(f.settings(), sim.tcpPort());
    {
        ModalCloser modals;
        f.shell_ui().BtnConnect->click();
        ASSERT_TRUE(waitFor([&] { return f.params().loader.get_params_status == 255; }, 15000));
    }
    // The supervisor level the program reads is whatever each case stores in level.
    struct Level : Unwired {
        int level = 0;
        int supervisor() const override { return level; }
    } access;
    f.parts().access = &access;
    int &level = access.level;

    struct Case {
        const char *code;
        int level;
        const char *button;
        QString text;
        QColor colour;
        bool clear_offered;
        bool stays; // the link stays and "EC" is sent
    };
    const Case cases[] = {
        {"0001", 3, "btnok", f.Messages()[101], QColor(0, 0, 255), false, true},
        {"0102", 2, "btnclear", f.Messages()[202], QColor(255, 0, 0), true, true},
        {"0120", 1, "btnok", f.Messages()[232], QColor(255, 0, 0), false, false},
    };
    for (const Case &c : cases) {
        level = c.level;
        // Earlier commands are cleared, so "EC" is looked for only among this case's commands.
        sim.clearReceived();
        QString shown;
        QColor colour, text_colour;
        bool clear_offered = false;
        bool pressed = false;
        QTimer poll;
        // Checks every 5 ms for the error dialog and handles it once. It records what it shows and
        // answers RR without the error before pressing, so the dialog is not raised again.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *w = qobject_cast<Tform_error *>(QApplication::activeModalWidget());
            if (pressed || !w || !w->isVisible())
                return;
            pressed = true;
            shown = w->error_text;
            colour = w->error_color;
            text_colour = w->font_color;
            clear_offered = w->btnclear->isVisible();
            rr = status_text("0000", "0001", "0000"); // the controller's error is gone
            w->findChild<QPushButton *>(c.button)->click();
        });
        poll.start(5);
        // Setting rr to the case's error code raises it through the next status answer.
        rr = status_text(c.code, "0001", "0000");
        ASSERT_TRUE(waitFor([&] { return pressed; })) << c.code;
        EXPECT_EQ(shown, c.text) << c.code;
        EXPECT_EQ(colour, c.colour) << c.code;
        EXPECT_EQ(text_colour, QColor(255, 255, 255)) << c.code;
        EXPECT_EQ(clear_offered, c.clear_offered) << c.code;
        // Only the cases whose link stays send "EC" and keep Disconnect enabled. The last case
        // instead waits for the link to drop.
        if (c.stays) {
            EXPECT_TRUE(waitFor([&] { return sim.commands().contains("EC"); })) << c.code;
            EXPECT_TRUE(f.shell_ui().BtnDisconnect->isEnabled()) << c.code;
        } else {
            EXPECT_TRUE(waitFor([&] { return !f.shell_ui().BtnDisconnect->isEnabled(); })) << c.code;
        }
    }
    destroyWindows();
}

TEST(ResultOutside, ResultTableTitlesWidthsAndDrawing)
{
    TForm1 *form = createWindows({});
    form->show();
    TForm1 &f = *form;
    // 0x00FF00 gives the same green in either byte order. 0xFF0000 is blue only because TColor is
    // $BBGGRR.
    f.shell().cellcolor = 0x00FF00;     // green (TColor $BBGGRR)
    f.shell().cellfontcolor = 0xFF0000; // blue
    f.clear_results();
    QTableView *grid = f.result_ui().StringGrid_results;
    const QStringList samples = {"999999", "9999-99-99", "99:99:99",    "BBBBBBBBBBBB", "9999", "9999",
                                 "9999",   "BBBBBB",     "999999999.9", "9999999.9",    "999.9"};
    const QFontMetrics fm(grid->font());
    // Each column's width is the wider of its title and its sample, plus 20. Columns 11 to 34
    // cycle through the torque, angle and time samples, and columns 35 to 42 use "999.9".
    for (int c = 0; c < 43; ++c) {
        const QString sample = c < 11   ? samples[c]
                               : c < 35 ? QStringList{"999999999.9", "9999999.9", "999.9"}[(c - 11) % 3]
                                        : QString("999.9");
        const QString title = f.result_ui().results_model->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(title, f.Messages()[150 + c]);
        EXPECT_EQ(grid->columnWidth(c),
                  std::max(fm.horizontalAdvance(title), fm.horizontalAdvance(sample)) + 20)
            << "column " << c;
    }
    // The valid-flag column exists in the model but is never shown.
    EXPECT_TRUE(grid->isColumnHidden(VALIDCOL));
    EXPECT_EQ(f.result_ui().results_model->headerData(13, Qt::Horizontal).toString(), "Time Step 1");
    EXPECT_EQ(f.result_ui().results_model->headerData(34, Qt::Horizontal).toString(), "Time Step 8");

    // Rows: OK valid, OK invalidated, OK valid, not OK.
    f.btnresultsplayClick();
    // Frames of 279 characters with only program, result and step set. Result 0001 is OK and 0017
    // (23) is not.
    for (const char *code : {"0001", "0001", "0001", "0017"}) {
        Layout l;
        l.at(1, "\x0E"
                "A")
            .at(15, "0000")
            .at(19, code)
            .at(23, "0000")
            .at(279, "\x0F");
        f.parse_result_dataset(l.bytes);
    }
    ASSERT_EQ(f.result_ui().results_model->result_count(), 4);
    // Row 1 is invalidated; row 3 is then selected, so its colour is the selected not-OK one.
    grid->selectionModel()->select(
        QItemSelection(f.result_ui().results_model->index(1, 0), f.result_ui().results_model->index(1, 0)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    f.findChild<QAction *>("InvalidateSelection1")->trigger();
    grid->selectionModel()->select(
        QItemSelection(f.result_ui().results_model->index(3, 0), f.result_ui().results_model->index(3, 0)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The results page is made current so the grid is visible when grabbed.
    f.shell_ui().PageControl1->setCurrentWidget(f.shell_ui().TabSheet2);
    const QImage shot = grid->viewport()->grab().toImage();
    const auto cell = [&](int row, int col) {
        const QRect r = grid->visualRect(f.result_ui().results_model->index(row, col));
        return shot.copy(r);
    };
    const auto background = [&](int row) {
        const QRect r = grid->visualRect(f.result_ui().results_model->index(row, 1));
        // A pixel just inside the cell's lower left corner, clear of the right-aligned text.
        return shot.pixelColor(r.left() + 2, r.bottom() - 1);
    };
    EXPECT_EQ(background(0), QColor(224, 255, 224));
    EXPECT_EQ(background(1), QColor(224, 255, 224)); // invalidated keeps its colour
    EXPECT_EQ(background(3), QColor(255, 208, 208)); // not OK, selected
    // The same text is struck out only in the invalidated row.
    EXPECT_EQ(cell(0, 5), cell(2, 5));
    EXPECT_NE(cell(0, 5), cell(1, 5));

    // The title row in the branding colours.
    const QImage head = grid->horizontalHeader()->grab().toImage();
    // A point 10 pixels inside the right edge of column 3's title, checked at the top, middle and
    // bottom of the header.
    const int x = grid->columnViewportPosition(3) + grid->columnWidth(3) - 10;
    for (int y : {1, head.height() / 2, head.height() - 3})
        EXPECT_EQ(head.pixelColor(x, y), QColor(0, 255, 0)) << y;
    destroyWindows();
}
