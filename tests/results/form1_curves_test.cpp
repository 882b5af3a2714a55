// The main window's curve work: live frames into the chart, the automatic
// save after a rundown, the data-drop alarm, curve files through the window
// and the chart's move between the pages.
#include "app/ui/unit_error.h"
#include "app/ui/unit_main.h"
#include "app/unwired.h"
#include "link/frames.h"
#include "link/link_transport.h"
#include "link/splitter.h"
#include "link/transmitter.h"
#include "platform/paths.h"
#include "results/curve_file.h"
#include "results/ui/chart_view.h"
#include "support/lan_settings.h"
#include "support/link_spies.h"
#include "support/modal_closer.h"
#include "support/sim_controller.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A sequence that runs, under an access level the test sets.
struct RunningSequence : Unwired {
    // Returned by supervisor(); the default 0 is below the access level 2 that lets the user leave
    // the sequencer page while seq_started() reports a running sequence.
    int level = 0;
    bool seq_started() const override { return true; }
    int supervisor() const override { return level; }
};

// Members are built in declaration order, so the spies and the sequence exist before the form, and
// the error window can take the already built form as its parent.
struct Window {
    PortsSpy ports;
    RunningSequence sequence;
    TForm1 form{QStringList()};
    Tform_error error{&form};
    ModalCloser modals; // records the message boxes the window shows
    // Bound to the closer's list, so it must follow modals in the member order.
    QStringList &messages = modals.texts;
    Window()
    {
        // The form shows its alarms through this global; the destructor clears it first, so
        // nothing points at the error window once the Window goes away.
        form_error = &error;
        form.show();
        // Recording on without the start-up wait.
        form.curves().rec.graph_on = true;
    }
    ~Window()
    {
        form_error = nullptr;
        form.close();
    }
    // One rundown: an idle sample, then samples live samples, then an idle sample that ends it.
    // counter is taken by reference, so later rundowns continue the numbering. With gapEvery 3 the
    // counter skips a value at i = 2, 5, 8, …; 40 samples give 13 gaps. The last argument is 0 for
    // the first half of the samples and 1 for the second.
    void rundown(int &counter, int samples, int gapEvery = 0)
    {
        form.graph_sample(SimController::idleSample(counter++));
        for (int i = 0; i < samples; ++i) {
            if (gapEvery && i % gapEvery == gapEvery - 1)
                ++counter;
            form.graph_sample(
                SimController::liveSample(0.1 * i, 2.0 * i, counter++, i < samples / 2 ? 0 : 1));
        }
        form.graph_sample(SimController::idleSample(counter++));
    }
};

TEST(Form1Curves, RundownIsDrawnAndSavedAutomatically)
{
    QTemporaryDir dir;
    Window w;
    w.form.settings().auto_save_graph = 1;
    w.form.settings().auto_save_graph_path = dir.path();
    // The padded serial checks that the saved file is still named SN42_….spg.
    w.form.link().xlb_serial = QStringLiteral(" SN42 ");
    int counter = 0;
    w.rundown(counter, 20);

    const CurveSets &s = w.form.curves().sets;
    ASSERT_EQ(s.series(1).count(), 20);
    // 20 samples: the last y is 0.1 × 19 = 1.9.
    EXPECT_DOUBLE_EQ(s.series(1).ys[19], 1.9);
    EXPECT_EQ(s.series(2).labels.first(), "0");
    EXPECT_EQ(s.series(2).colors.last(), curve_colors::actual_odd);
    // Recording stays off until auto_curve_save runs.
    EXPECT_FALSE(w.form.curves().rec.graph_on); // paused until saved
    EXPECT_TRUE(w.form.curves().live.save_graph_required);

    w.form.auto_curve_save();
    EXPECT_TRUE(w.form.curves().rec.graph_on);
    EXPECT_FALSE(w.form.curves().live.save_graph_required);
    const QStringList files = QDir(dir.path()).entryList({"SN42_*.spg"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    CurveSets loaded;
    int unit_type = 0;
    // Loading the saved file as the actual curve must give back all 20 points.
    EXPECT_EQ(loadCurveFile(dir.filePath(files[0]), loaded, CurveTarget::Actual, false, unit_type).points,
              20);

    // Nothing asked for: a sequence step waits only for its result frame.
    w.form.curves().seq_graph_saved = false;
    w.form.auto_curve_save();
    EXPECT_TRUE(w.form.curves().seq_graph_saved);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(w.messages.isEmpty());
}

// Rundowns ending within one second, with and without a sequence (whose
// curve names carry the step's time): each curve keeps a file of its own.
TEST(Form1Curves, CurvesOfOneSecondNeverOverwriteEachOther)
{
    // A step repeated within a second: its result frame is there, and every
    // curve has the same step time.
    struct RepeatedStep : Unwired {
        bool seq_started() const override { return true; }
        void sequence_context(AutoSaveContext &c) override
        {
            c.seq_started = true;
            c.seq_result_received = true;
            c.first_id = "PART7";
            c.screwdriver_serial = "SD1";
            c.seq_step = 2;
            c.step_time = QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9));
        }
    } step;
    for (const bool sequence : {false, true}) {
        SCOPED_TRACE(sequence ? "sequence" : "no sequence");
        QTemporaryDir dir;
        Window w;
        w.form.settings().auto_save_graph = 1;
        w.form.settings().auto_save_graph_path = dir.path();
        w.form.link().xlb_serial = "SN42";
        if (sequence)
            w.form.parts().sequencer = &step;
        int counter = 0;
        // Each rundown has one more point than the last (20 to 29). Reading the point counts back
        // shows that no file replaced another.
        for (int i = 0; i < 10; ++i) {
            w.rundown(counter, 20 + i); // told apart by their point counts
            w.form.auto_curve_save();
        }
        const QStringList files = QDir(dir.path()).entryList({"*.spg"}, QDir::Files, QDir::Name);
        // All ten names must differ.
        ASSERT_EQ(files.size(), 10) << files.join(' ').toStdString();
        QList<int> points;
        for (const QString &file : files) {
            CurveSets loaded;
            int unit_type = 0;
            points << loadCurveFile(dir.filePath(file), loaded, CurveTarget::Actual, false, unit_type).points;
        }
        std::sort(points.begin(), points.end());
        EXPECT_EQ(points, QList<int>({20, 21, 22, 23, 24, 25, 26, 27, 28, 29}));
        if (sequence) {
            // The first file takes the bare name; later ones get _2 to _10.
            const QString first = "PART7_SD1_STEP2_2026-05-06_07-08-09";
            EXPECT_TRUE(files.contains(first + ".spg"));
            for (int n = 2; n <= 10; ++n)
                EXPECT_TRUE(files.contains(first + "_" + QString::number(n) + ".spg")) << n;
        }
        EXPECT_TRUE(w.messages.isEmpty());
    }
}

TEST(Form1Curves, DataDropRaisesTheAlarmOnce)
{
    Window w;
    int discarded = 0;
    // The spy wraps the form's real ports and counts flushcomm calls, which shows whether pending
    // input was thrown away.
    w.ports.inner = w.form.link().ports;
    w.ports.on_flushcomm = [&] { ++discarded; };
    w.form.link().ports = &w.ports;
    w.form.curve_ui().btnplay->setEnabled(false);
    w.form.curve_ui().BtnStop->setEnabled(true);
    int counter = 0;
    // Pending input that the alarm has to discard.
    w.form.link().inbuffer = "\x02pending";
    // 40 samples with 13 counter gaps; at least 10 of them must be counted as drops.
    w.rundown(counter, 40, 3); // a gap every third sample
    EXPECT_GE(w.form.curves().rec.err_count, 10);
    // The rundown ended; the count is still there for the transmitter.
    w.form.curves().rec.graph_on = true;
    w.form.data_drop_alarm();
    Tform_error *notice = form_error;
    EXPECT_TRUE(notice->isVisible());
    // A non-modal notice with no clear button, so the test goes on while it is shown.
    EXPECT_FALSE(notice->isModal());
    EXPECT_EQ(notice->error_text, "Data drop in graph! Reduce output rate!");
    EXPECT_FALSE(notice->show_clear);
    EXPECT_TRUE(w.form.link().inbuffer.isEmpty());
    EXPECT_FALSE(w.form.curves().rec.graph_on);
    EXPECT_TRUE(w.form.curve_ui().btnplay->isEnabled());
    EXPECT_FALSE(w.form.curve_ui().BtnStop->isEnabled());
    EXPECT_EQ(discarded, 1);
    notice->hide();

    // A second alarm with recording on shows nothing and does not flush again.
    w.form.curves().rec.graph_on = true;
    w.form.data_drop_alarm();
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(discarded, 1);
}

TEST(Form1Curves, CurveFilesThroughTheWindow)
{
    QTemporaryDir dir;
    Window w;
    int counter = 0;
    w.rundown(counter, 10);
    const QString name = dir.filePath("a.spg");
    ASSERT_TRUE(w.form.save_graphics(name));
    // Opened as reference (true), the saved curve lands in series 3 and 4 with the reference
    // colours.
    w.form.open_graph_file(name, true);
    EXPECT_EQ(w.form.curves().sets.series(3).ys, w.form.curves().sets.series(1).ys);
    EXPECT_EQ(w.form.curves().sets.series(4).colors.last(), curve_colors::reference_odd);
    EXPECT_TRUE(w.messages.isEmpty());

    // a.spg is a file, so no folder can be made under it and the save fails with "Cannot save
    // file!".
    EXPECT_FALSE(w.form.save_graphics(dir.filePath("a.spg/no/folder.spg"))); // a file stands in the way
    QFile bad(dir.filePath("bad.spg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // A header with no data: "Cannot open graph file!".
    bad.write("SPG V1.5");
    bad.close();
    w.form.open_graph_file(bad.fileName(), false);
    EXPECT_EQ(w.messages, (QStringList{"Cannot save file!", "Cannot open graph file!"}));

    // While disconnected a force file switches the sensor kind.
    QFile force(dir.filePath("force.spg"));
    ASSERT_TRUE(force.open(QIODevice::WriteOnly));
    // The FT line after the header switches the unit type to 1 while disconnected; one data row
    // gives one point.
    force.write("SPG V1.5\r\nFT\r\n1;2;3;;;;;1\r\n");
    force.close();
    w.form.open_graph_file(force.fileName(), false);
    EXPECT_EQ(w.form.curves().units->unit_type, 1);
    EXPECT_EQ(w.form.curves().sets.series(1).count(), 1);
}

TEST(Form1Curves, ChartFollowsTheSequencerPage)
{
    Window w;
    auto *views = w.form.findChild<QWidget *>("graph_view_buttons");
    // On the sequencer page the chart and its view buttons are moved into that page's panels.
    w.form.shell_ui().PageControl1->setCurrentWidget(w.form.shell_ui().Sequencer1);
    EXPECT_EQ(w.form.shell_ui().Chart1->parentWidget(), w.form.shell_ui().Panel10);
    EXPECT_EQ(views->parentWidget(), w.form.curve_ui().Panel11);

    // A running sequence keeps the page below access level 2.
    w.form.parts().sequencer = &w.sequence;
    w.form.parts().access = &w.sequence;
    w.form.shell_ui().PageControl1->setCurrentWidget(w.form.shell_ui().TabSheet1);
    EXPECT_EQ(w.form.shell_ui().PageControl1->currentWidget(), w.form.shell_ui().Sequencer1);
    // At level 2 the switch is allowed; the chart goes back to Panel4, leaving 286 pixels for the
    // value boxes.
    w.sequence.level = 2;
    w.form.shell_ui().PageControl1->setCurrentWidget(w.form.shell_ui().TabSheet1);
    EXPECT_EQ(w.form.shell_ui().Chart1->parentWidget(), w.form.curve_ui().Panel4);
    EXPECT_EQ(views->parentWidget(), w.form.curve_ui().Panel2);
    EXPECT_TRUE(waitFor(
        [&] { return w.form.shell_ui().Chart1->width() == w.form.curve_ui().Panel4->width() - 286; }));
}

// The value boxes stand inside the chart area at its right edge; the chart
// fills the rest and follows every resize of the window.
TEST(Form1Curves, ChartFillsTheGraphPageBesideTheValueBoxes)
{
    Window w;
    QWidget *area = w.form.curve_ui().Panel4;
    QWidget *chart = w.form.shell_ui().Chart1;
    QWidget *values = w.form.result_ui().ScrollBox_results;
    ASSERT_EQ(values->parentWidget(), area);
    // Three window sizes; the layout must follow each resize, both growing and shrinking.
    for (const QSize size : {QSize(1600, 1000), QSize(1100, 700), QSize(1900, 1150)}) {
        SCOPED_TRACE(size.width());
        w.form.resize(size);
        ASSERT_TRUE(waitFor([&] { return chart->width() == area->width() - 286; }));
        // The chart area spans the page: nothing beside it.
        EXPECT_GE(area->width(), w.form.shell_ui().TabSheet1->width() - 6);
        // A 3-pixel margin at the left and top; the height loses 15 pixels.
        EXPECT_EQ(chart->geometry(), QRect(3, 3, area->width() - 286, area->height() - 15));
        // The value boxes start on the pixel after the chart and end at the area's right edge.
        EXPECT_EQ(values->x(), chart->geometry().right() + 1);
        EXPECT_EQ(values->geometry().right(), area->width() - 1);
        EXPECT_EQ(values->height(), chart->height());
    }
}

TEST(Form1Curves, ViewButtonsDriveTheChart)
{
    Window w;
    w.form.btngraphtimeClick();
    EXPECT_FALSE(w.form.curve_ui().btngraphtime->isEnabled());
    EXPECT_TRUE(w.form.curves().sets.series(2).active);
    w.form.curve_ui().btngraphpower->setChecked(true);
    w.form.btngraphpowerClick();
    w.form.curve_ui().btngraphspeed->setChecked(true);
    // Without an angle measurement the speed view adds nothing: series 5 stays hidden.
    w.form.btngraphspeedClick(); // no angle measurement: nothing more happens
    EXPECT_TRUE(w.form.curve_ui().btngraphspeed->isChecked());
    EXPECT_FALSE(w.form.curves().sets.series(5).active);
    w.form.btngraphangleClick();
    EXPECT_FALSE(w.form.curve_ui().btngraphangle->isEnabled());
    EXPECT_TRUE(w.form.curve_ui().btngraphtime->isEnabled());

    // Second channel: kind, unit and digits from the status answers.
    w.form.results().status.ext_tf = QChar('I');
    w.form.results().status.ext_unit_factor = 1000;
    w.form.results().status.ext_digits = 1;
    w.form.curve_ui().btnGraphvarenta->setChecked(true);
    w.form.btnGraphvarentaClick();
    EXPECT_EQ(w.form.curve_ui().chart_view->logic.right_title, "Current [A]");
    EXPECT_FALSE(w.form.curve_ui().btngraphspeed->isChecked());
    EXPECT_TRUE(w.form.curves().sets.series(14).active); // time curves still shown: no angle measurement
    EXPECT_EQ(w.form.curve_ui().chart_view->rightLabel(2.5), "2500.0");

    // The 100 ms tick lets the scaling resume about a second after an undo-zoom.
    w.form.curve_ui().chart_view->Chart1UndoZoom();
    for (int i = 0; i < 10; ++i)
        w.form.refresh_tick();
    EXPECT_EQ(w.form.curve_ui().chart_view->panning_defeat, 0);
}

TEST(Form1Curves, SimulatedRundownOverUdpAndTransmitterDuties)
{
    QTemporaryDir dir;
    Window w;
    w.form.settings().auto_save_graph = 1;
    w.form.settings().auto_save_graph_path = dir.path();
    w.form.link().xlb_serial = "SIM1";

    SimController sim;
    ASSERT_TRUE(sim.listenTcp());
    LinkTransport t(w.form.link());
    ASSERT_TRUE(t.connect_tcp(QHostAddress::LocalHost, sim.tcpPort()));
    const quint16 port = freeUdpPort();
    ASSERT_TRUE(t.open_graph_port(port, {}));
    // Tells the controller, as hex fields, which UDP port to send curve frames to; the wait below
    // confirms it got the port.
    t.write_tcp("\x01SP" + frames::hex(t.graph_port(), 4) + frames::hex(0, 4) + "\x04");
    ASSERT_TRUE(waitFor([&] { return sim.announcedGraphPort() == t.graph_port(); }));

    bool finished = false;
    QObject::connect(&sim, &SimController::scriptFinished, [&] { finished = true; });
    // An idle phase, one live phase of 200 samples, then idle, which ends the rundown.
    sim.runScript("idle\nlive 200 5 100\nidle\n");
    ASSERT_TRUE(waitFor([&] {
        // UDP data is only split into samples here, so each poll feeds what has arrived so far to
        // the form.
        split_buffer(w.form.link(), &LinkState::graph_buffer);
        return finished && w.form.curves().live.save_graph_required;
    }));
    const CurveSets &s = w.form.curves().sets;
    ASSERT_EQ(s.series(1).count(), 200);
    EXPECT_DOUBLE_EQ(s.series(1).xs.last(), 720);
    EXPECT_DOUBLE_EQ(s.series(1).ys.last(), 5);
    // 200 samples × 2 × 0.0005 s = 0.2 s.
    EXPECT_DOUBLE_EQ(s.series(2).xs.last(), 200 * 2 * 0.0005); // interval code 1: 1 ms apart
    EXPECT_EQ(s.series(2).labels.first(), "1");
    EXPECT_EQ(s.series(2).colors.first(), curve_colors::actual_odd);
    EXPECT_DOUBLE_EQ(s.series(5).ys.first(), 300);
    EXPECT_EQ(s.series(9).count(), 200);
    // The two halves of the live phase fill two steps, and the second step's maximum angle is 720.
    EXPECT_EQ(w.form.curves().rec.step[1].used, 2);
    EXPECT_DOUBLE_EQ(w.form.curves().rec.step[1].max_angle, 720);
    EXPECT_EQ(w.form.curves().rec.err_count, 0);

    // The transmitter's duties: the curve is saved at its next call, and its
    // 11th call exchanges the drop files.
    QFile scan(QDir(paths::documentsFolder()).filePath("sp_scan.str"));
    ASSERT_TRUE(scan.open(QIODevice::WriteOnly));
    scan.write("CODE1\r\n");
    scan.close();
    struct ScanRecorder : Unwired {
        QStringList scans;
        void scan_line(const QString &l) override { scans << l; }
    } scanner;
    w.form.parts().scanner = &scanner;
    const QStringList &scans = scanner.scans;
    w.form.link().timer1_enabled = true;
    Transmitter tx(w.form.link());
    // The first call saves the pending curve and switches recording back on.
    tx.Timer1Timer();
    EXPECT_TRUE(w.form.curves().rec.graph_on);
    EXPECT_EQ(QDir(dir.path()).entryList({"SIM1_*.spg"}, QDir::Files).size(), 1);
    // Ten more calls make 11 in all; that call reads the scan file and hands CODE1 to the scanner.
    for (int i = 0; i < 10; ++i)
        tx.Timer1Timer();
    EXPECT_EQ(scans, QStringList{"CODE1"});
    // The transmitter timer is switched off again at the end of the test.
    w.form.link().timer1_enabled = false;
}

} // namespace
