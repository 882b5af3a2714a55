// The curve road through the running program: the simulated controller
// pushes live samples over UDP to the connected main window, whose ticks
// draw them, save the finished curve and raise the data-drop alarm.
#include "app/ui/unit_error.h"
#include "app/ui/unit_main.h"
#include "app/ui/windows.h"
#include "support/lan_settings.h"
#include "support/modal_closer.h"
#include "support/sim_controller.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct Program {
    QTemporaryDir dir;
    SimController sim;
    ModalCloser modals;

    Program()
    {
        EXPECT_TRUE(sim.listenTcp());
        createWindows({});
        TForm1 &f = *Form1;
        f.show();
        connectOverLan(f.settings(), sim.tcpPort());
        f.settings().connect_lan_graph = 1;
        f.settings().connect_graph_port = freeUdpPort();
        f.settings().auto_save_graph_path = dir.path();
        f.shell_ui().BtnConnect->click();
        EXPECT_FALSE(f.shell_ui().BtnConnect->isEnabled());
        sim.setUdpTargets(QHostAddress::LocalHost, f.settings().connect_graph_port, 0);
        // The connect-time load ends with its own start of the recording.
        EXPECT_TRUE(waitFor(
            [&] {
                return !f.params().loader.get_params_request && f.params().loader.get_params_status == 255;
            },
            10000));
    }
    ~Program()
    {
        if (Form1 && Form1->shell_ui().BtnDisconnect->isEnabled())
            Form1->BtnDisconnectClick();
        destroyWindows();
    }
    TForm1 &f() { return *Form1; }
    // Start Graph, unless the load's automatic start already did.
    void startRecording()
    {
        if (f().curve_ui().btnplay->isEnabled())
            f().curve_ui().btnplay->click();
        ASSERT_TRUE(f().curves().rec.graph_on);
    }
};

TEST(CurveRoad, RundownDrawnAndSavedByTheRunningProgram)
{
    Program p;
    p.f().settings().auto_save_graph = 1;
    p.startRecording();

    p.sim.runScript("idle\nlive 300 8 150\nidle\n");
    QStringList files;
    ASSERT_TRUE(waitFor(
        [&] {
            files = QDir(p.dir.path()).entryList({"*.spg"}, QDir::Files);
            return !files.isEmpty();
        },
        10000));
    EXPECT_EQ(p.f().curves().sets.series(1).count(), 300);
    EXPECT_DOUBLE_EQ(p.f().curves().sets.series(1).ys.last(), 8);
    EXPECT_TRUE(p.f().curves().rec.graph_on); // recording goes on after the save
    QFile file(QDir(p.dir.path()).filePath(files[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    EXPECT_EQ(lines.size(), 303); // header, sensor line, 300 points, nothing after the last break
    EXPECT_EQ(lines[0], "SPG V1.5\r");
}

TEST(CurveRoad, GapsInTheSamplesRaiseTheDataDropAlarmOnce)
{
    Program p;
    p.startRecording();
    QByteArray bytes = SimController::idleSample(0);
    for (int i = 0; i < 30; ++i)
        bytes += SimController::liveSample(1, i, 1 + 2 * i); // every other sample missing
    p.sim.push(SimController::Channel::Graph, bytes);
    ASSERT_TRUE(waitFor([&] { return form_error->isVisible(); }));
    EXPECT_EQ(form_error->error_text, "Data drop in graph! Reduce output rate!");
    EXPECT_FALSE(form_error->isModal());
    EXPECT_FALSE(p.f().curves().rec.graph_on);
    EXPECT_TRUE(p.f().curve_ui().btnplay->isEnabled());
    EXPECT_LE(p.f().curves().sets.series(1).count(), 11);
}

// Curves that cannot be saved (their folder cannot be made, for root as
// well: its parent is a file) are told in one notice that counts them. It
// does not wait, so polling goes on and every result reaches the daily log
// while it is open.
TEST(CurveRoad, CurvesThatCannotBeSavedHoldNeitherPollingNorLogging)
{
    Program p;
    QFile blocker(p.dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString curves = p.dir.filePath("file/curves"), logs = p.dir.filePath("logs");
    Settings &s = p.f().settings();
    s.auto_save_graph = 1;
    s.auto_save_graph_path = curves;
    s.auto_save_results = 1;
    s.auto_save_results_path = logs;
    p.startRecording();
    // The connect's firmware notice comes after the tick that ends the load:
    // cleared once it is there, so it cannot come after the clear.
    ASSERT_TRUE(waitFor([&] { return !p.modals.texts.isEmpty(); }));
    EXPECT_EQ(p.modals.texts, QStringList{"Firmware update recommended. Please update sensor firmware!"});
    p.modals.texts.clear();

    // Twenty rundowns, each with its curve and its result frame.
    QString script;
    for (int i = 0; i < 20; ++i)
        script += "idle\nlive 30 8 30\nidle\nresult 1 8 90 0.5 command\nwait 40\n";
    p.sim.runScript(script);
    auto notice = [&] { return p.f().findChild<QMessageBox *>("curve_save_notice"); };
    ASSERT_TRUE(waitFor([&] { return notice() && notice()->isVisible(); }, 10000));
    const qsizetype polls = p.sim.commands().count("RR");
    auto logged = [&] {
        int lines = 0;
        for (const QString &log : QDir(logs).entryList(QDir::Files)) {
            QFile f(QDir(logs).filePath(log));
            if (f.open(QIODevice::ReadOnly))
                lines += int(f.readAll().count("\r\n"));
        }
        return lines;
    };
    ASSERT_TRUE(waitFor([&] { return logged() == 20; }, 30000)) << logged();
    EXPECT_TRUE(waitFor([&] { return p.sim.commands().count("RR") >= polls + 20; }, 10000));

    EXPECT_TRUE(notice()->isVisible());
    EXPECT_FALSE(notice()->isModal());
    EXPECT_EQ(p.modals.texts, QStringList()); // no box that waited
    EXPECT_EQ(p.f().findChildren<QMessageBox *>("curve_save_notice").size(), 1);
    // Counted in place: rundowns that come too close together under load
    // may share one curve, so not every result needs a curve of its own.
    const QString text = notice()->text();
    const QRegularExpressionMatch m =
        QRegularExpression("^Cannot save file!\n(\\d+) curves could not be saved to (.*):\n(.*)$")
            .match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    EXPECT_GE(m.captured(1).toInt(), 2);
    EXPECT_LE(m.captured(1).toInt(), 20);
    EXPECT_EQ(m.captured(2), curves);
    EXPECT_TRUE(m.captured(3).contains("Not a directory")) << text.toStdString();
}

} // namespace
