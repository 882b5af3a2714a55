// Connect and disconnect through the real main window against the simulated
// controller, over LAN and over a pseudo-terminal, with the exact frames the
// controller receives.
#include "app/ui/unit_main.h"
#include "app/ui/windows.h"
#include "app/unwired.h"
#include "link/frames.h"
#include "link/ui/unit_debug.h"
#include "support/cpu_share.h"
#include "support/lan_settings.h"
#include "support/link_spies.h"
#include "support/modal_closer.h"
#include "support/paint_counter.h"
#include "support/sim_controller.h"
#include "support/wait.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace {

// The simulated controller on a thread of its own: it answers at once even
// while the window's thread is blocked.
class ThreadedSim : public QThread {
public:
    ThreadedSim() { start(); }
    ~ThreadedSim() override
    {
        quit();
        wait();
    }
    bool ready() const { return ready_; }
    quint16 port() const { return port_; }
    int count(const QByteArray &frame) const
    {
        std::lock_guard lock(mutex_);
        return int(frames_.count(frame));
    }

protected:
    void run() override
    {
        SimController sim;
        QObject::connect(&sim, &SimController::frameReceived, [this](const QByteArray &frame) {
            std::lock_guard lock(mutex_);
            frames_ << frame;
        });
        if (sim.listenTcp())
            port_ = sim.tcpPort();
        ready_ = true;
        exec();
    }

private:
    std::atomic<bool> ready_ = false;
    std::atomic<quint16> port_ = 0;
    mutable std::mutex mutex_;
    QList<QByteArray> frames_;
};

struct Window {
    QTemporaryDir dir;
    QString devices = dir.filePath("devices");
    ModalCloser modals;

    Window()
    {
        qputenv("SPINDORA_DEVICES", devices.toLocal8Bit());
        createWindows({});
        Form1->show();
    }
    ~Window()
    {
        if (Form1 && Form1->shell_ui().BtnDisconnect->isEnabled())
            Form1->BtnDisconnectClick();
        destroyWindows();
        qunsetenv("SPINDORA_DEVICES");
    }
    TForm1 &f() { return *Form1; }
    void lan(const SimController &sim)
    {
        f().settings().connect_type = 1;
        f().settings().ip1 = 127, f().settings().ip2 = 0, f().settings().ip3 = 0, f().settings().ip4 = 1;
        f().settings().port = sim.tcpPort();
        f().settings().footswitch = "-";
    }
    // A USB sensor: the pseudo-terminal listed under serial number "SN 0042";
    // usb_serial is what the settings name.
    void usb(const QString &pty, const QString &usb_serial)
    {
        ASSERT_TRUE(SimController::registerDevice(devices, "SN 0042", pty));
        f().settings().connect_type = 0;
        f().settings().connect_usb_serial = usb_serial;
        f().settings().footswitch = "-";
    }
    // Stands in for the connect-time loader: asks for the version and waits.
    void version()
    {
        add_cmd(f().link(), "VG");
        ASSERT_TRUE(waitFor([&] { return f().link().firmware_decimal != 0; }));
    }
};

} // namespace

TEST(ConnectWindow, LanConnectAndDisconnect)
{
    int timeouts = 0; // outlives the window, whose reports count into it
    FrameCounter frames;
    ReportsSpy reports;
    SimController sim;
    ASSERT_TRUE(sim.listenTcp());
    Window w;
    w.lan(sim);
    w.f().settings().connect_lan_graph = 1;
    w.f().settings().connect_graph_port = freeUdpPort();
    form_debug->show();
    // The settings menu as the window will have it.
    QMenu *settings_menu = w.f().menuBar()->addMenu("Settings");
    settings_menu->setObjectName("Settings1");
    w.f().link_ui().Settings1 = settings_menu->menuAction();

    // Panel 1 names the link Connect would open; panel 4 says it is not open.
    EXPECT_EQ(w.f().panelText(4), "Not connected");
    w.f().shell_ui().BtnConnect->click();
    EXPECT_FALSE(settings_menu->menuAction()->isEnabled());
    EXPECT_TRUE(w.modals.texts.isEmpty());
    EXPECT_FALSE(w.f().shell_ui().BtnConnect->isEnabled());
    EXPECT_TRUE(w.f().shell_ui().BtnDisconnect->isEnabled());
    EXPECT_FALSE(w.f().shell_ui().btn_set->isEnabled());
    EXPECT_EQ(w.f().shell_ui().PageControl1->currentIndex(), 0);
    ASSERT_TRUE(waitFor([&] { return sim.tcpConnected(); }));

    w.version();
    EXPECT_EQ(w.f().panelText(4), "Firmware: V1.10.07 / V2.04.03");
    add_cmd(w.f().link(), "RR");
    ASSERT_TRUE(waitFor([&] { return sim.commands().contains("RR"); }));
    // Monitor: sent and parsed lines, the poll hidden without the check box.
    const QString memo = form_debug->Memo1->toPlainText();
    EXPECT_TRUE(memo.startsWith("---- Started ----\n")) << memo.toStdString();
    EXPECT_TRUE(memo.contains("\n> \x02VG9D\x03\n< \x02VG")) << memo.toStdString();
    EXPECT_FALSE(memo.contains("RRA4"));
    form_debug->CheckBox1->setChecked(true); // "Show RR Command"
    add_cmd(w.f().link(), "RR");
    ASSERT_TRUE(waitFor([&] { return form_debug->Memo1->toPlainText().contains("> \x02RRA4\x03"); }));

    // Live samples on the UDP port reach the splitter.
    frames.attach(w.f().link(), false);
    sim.setUdpTargets(QHostAddress::LocalHost, w.f().settings().connect_graph_port, 0);
    sim.push(SimController::Channel::Graph, SimController::liveSample(1.5, 10, 1));
    ASSERT_TRUE(waitFor([&] { return frames.samples == 1; }));
    ASSERT_TRUE(waitFor([&] { return w.f().panelText(6) == "R 0.0/0.0 -------- 00000000 000000000000"; }));

    // The loader and the poll keep queueing while the disconnect waits for
    // its "DS0000"; stop them so that frame is the only one.
    w.f().params().generator.timer2_enabled = false;
    ASSERT_TRUE(waitFor([&] { return w.f().link().transmit_queue_empty; }));
    sim.clearReceived();
    // A time-out (a stalled machine) legitimately sends it again; count them.
    LinkState &link = w.f().link();
    reports.inner = link.reports;
    reports.on_status_panel3 = [&] { timeouts += link.status_panel3 == QLatin1String("E"); };
    link.reports = &reports;
    w.f().shell_ui().BtnDisconnect->click();
    int stops = 0;
    for (const auto &r : sim.received)
        stops += r.frame == QByteArray("\x02"
                                       "DS000057\x03");
    EXPECT_EQ(stops, 1 + timeouts);
    EXPECT_TRUE(w.f().shell_ui().BtnConnect->isEnabled());
    EXPECT_FALSE(w.f().shell_ui().BtnDisconnect->isEnabled());
    EXPECT_TRUE(w.f().shell_ui().btn_set->isEnabled());
    EXPECT_TRUE(settings_menu->menuAction()->isEnabled());
    EXPECT_FALSE(w.f().shell_ui().PageControl1->isTabVisible(
        w.f().shell_ui().PageControl1->indexOf(w.f().shell_ui().TabSheet3)));
    EXPECT_FALSE(w.f().link().timer1_enabled);
    EXPECT_EQ(w.f().panelText(3), "");
    EXPECT_EQ(w.f().panelText(4), "Not connected");
    ASSERT_TRUE(waitFor([&] { return !sim.tcpConnected(); }));
}

// A stalled window thread queues many 5 ms ticks; the answer that arrived
// meanwhile must be taken in before they time the command out and resend it.
TEST(ConnectWindow, AnswerWaitingBehindAStallIsNotResent)
{
    PortsSpy ports;
    ThreadedSim sim;
    ASSERT_TRUE(waitFor([&] { return sim.ready(); }));
    ASSERT_NE(sim.port(), 0);
    Window w;
    w.f().settings().connect_type = 1;
    w.f().settings().ip1 = 127, w.f().settings().ip2 = 0, w.f().settings().ip3 = 0, w.f().settings().ip4 = 1;
    w.f().settings().port = sim.port();
    w.f().settings().footswitch = "-";
    w.f().shell_ui().BtnConnect->click();
    ASSERT_TRUE(w.f().shell_ui().BtnDisconnect->isEnabled());
    w.version();
    w.f().params().generator.timer2_enabled = false; // only our commands go out
    ASSERT_TRUE(waitFor([&] { return w.f().link().transmit_queue_empty; }));

    const QByteArray ng = "\x02NG95\x03", sg = "\x02SG9A\x03";
    const int ng_before = sim.count(ng), sg_before = sim.count(sg);
    LinkState &link = w.f().link();
    bool stalled = false;
    ports.inner = link.ports;
    link.ports = &ports;
    ports.on_send = [&](const QByteArray &framed) {
        const bool open = ports.inner->send(framed);
        if (framed == ng && !stalled) {
            stalled = true;
            // Right after this tick: the thread does nothing for 1.5 s.
            QTimer::singleShot(0, [] { QThread::msleep(1500); });
        }
        return open;
    };
    add_cmd(link, "NG");
    ASSERT_TRUE(waitFor([&] { return stalled && link.transmit_queue_empty; }));
    add_cmd(link, "SG"); // the link carries on
    ASSERT_TRUE(waitFor([&] { return sim.count(sg) == sg_before + 1 && link.transmit_queue_empty; }));
    EXPECT_EQ(sim.count(ng), ng_before + 1);
    EXPECT_NE(link.status_panel3, "E");
}

TEST(ConnectWindow, PseudoTerminalSensorConnectAndDisconnect)
{
    SimController sim;
    const QString pty = sim.openPty();
    ASSERT_FALSE(pty.isEmpty());
    sim.controller_version.clear(); // a sensor alone
    sim.sensor_version = "V2.03.00";
    Window w;
    w.usb(pty, " SN 0042 ");
    ASSERT_TRUE(waitFor([&] { return w.f().link().old_start_inhibit == 0; })); // start-up "DS0000" queued

    w.f().shell_ui().BtnConnect->click();
    ASSERT_TRUE(w.modals.texts.isEmpty()) << w.modals.texts.join('|').toStdString();
    EXPECT_TRUE(w.f().shell_ui().BtnDisconnect->isEnabled());
    // The connect-time load asks for the version first.
    ASSERT_TRUE(waitFor([&] { return w.f().link().firmware_decimal == 20300; }));
    ASSERT_FALSE(sim.received.isEmpty());
    EXPECT_EQ(sim.received[0].frame, QByteArray("\x02VG9D\x03"));
    EXPECT_TRUE(sim.received[0].pty);
    EXPECT_EQ(w.f().panelText(4), "Firmware: V2.03.00 / -");
    w.f().params().generator.timer2_enabled = false; // nothing else queued behind the "DS0000"
    ASSERT_TRUE(waitFor([&] { return w.f().link().transmit_queue_empty; }));
    const qsizetype before = sim.received.size();
    w.f().shell_ui().BtnDisconnect->click();
    QList<QByteArray> after;
    for (qsizetype i = before; i < sim.received.size(); ++i)
        after << sim.received[i].frame;
    EXPECT_EQ(after.count(QByteArray("\x02"
                                     "DS000057\x03")),
              1);

    // The port was released: a second connect opens it again.
    w.f().shell_ui().BtnConnect->click();
    EXPECT_TRUE(w.f().shell_ui().BtnDisconnect->isEnabled());
    EXPECT_TRUE(w.modals.texts.isEmpty());
}

TEST(ConnectWindow, UnpluggedPseudoTerminalSensorCostsLittleEndsAsLostAndConnectsAgain)
{
    SimController sim;
    const QString pty = sim.openPty();
    ASSERT_FALSE(pty.isEmpty());
    sim.controller_version.clear(); // a sensor alone, recent enough for "DS0000"
    sim.sensor_version = "V2.03.00";
    Window w;
    w.usb(pty, "SN 0042");
    w.f().shell_ui().BtnConnect->click();
    ASSERT_TRUE(w.modals.texts.isEmpty()) << w.modals.texts.join('|').toStdString();
    ASSERT_TRUE(waitFor([&] { return w.f().link().firmware_decimal == 20300; }));
    // The poll runs (the program's own "RR" goes out every poll cycle).
    w.f().params().generator.timer2_enabled = false;
    for (int i = 0; i < 3; ++i)
        add_cmd(w.f().link(), "RR");
    ASSERT_TRUE(waitFor([&] { return sim.commands().count("RR") == 3; }));

    // Unplugged mid-poll: answers stop, the port's descriptor hangs up.
    add_cmd(w.f().link(), "RR");
    sim.closePty();
    QElapsedTimer lost;
    lost.start();
    const double share = cpuShareWhileRunning(60000, [&] { return !w.modals.texts.isEmpty(); });
    // The link ends as a silent controller's does: six sends a second apart,
    // then the disconnect's wait for "DS0000" and the lost-connection message.
    ASSERT_EQ(w.modals.texts, QStringList{w.f().message_text(0)});
    EXPECT_GT(lost.elapsed(), 5 * 1000 + 3000);
    EXPECT_LT(share, 0.25) << "CPU share while the sensor was gone";
    EXPECT_TRUE(w.f().shell_ui().BtnConnect->isEnabled());
    EXPECT_FALSE(w.f().link().timer1_enabled);

    // Plugged in again (a new device path for the same serial number).
    const QString back = sim.openPty();
    ASSERT_FALSE(back.isEmpty());
    QFile::remove(w.devices);
    w.usb(back, "SN 0042");
    sim.clearReceived();
    w.modals.texts.clear();
    w.f().params().generator.timer2_enabled = true;
    w.f().shell_ui().BtnConnect->click();
    EXPECT_TRUE(w.modals.texts.isEmpty()) << w.modals.texts.join('|').toStdString();
    EXPECT_TRUE(w.f().shell_ui().BtnDisconnect->isEnabled());
    ASSERT_TRUE(waitFor([&] { return sim.commands().contains("VG"); }));
    EXPECT_TRUE(sim.received[0].pty);
}

TEST(ConnectWindow, FailuresLeaveTheWindowDisconnected)
{
    SimController sim;
    ASSERT_TRUE(sim.listenTcp());
    Window w;
    // No sensor at all: one message, nothing queued (the start-up ticks'
    // "DS0000" is discarded by the connect).
    ASSERT_TRUE(waitFor([&] { return w.f().link().old_start_inhibit == 0; }));
    EXPECT_FALSE(w.f().link().ring.empty());
    w.f().settings().connect_type = 0;
    w.f().settings().connect_usb_serial = "*";
    w.f().shell_ui().BtnConnect->click();
    ASSERT_TRUE(waitFor([&] { return w.modals.texts.size() == 1; }));
    EXPECT_EQ(w.modals.texts[0], w.f().message_text(1));
    EXPECT_TRUE(w.f().shell_ui().BtnConnect->isEnabled());
    EXPECT_FALSE(w.f().shell_ui().BtnDisconnect->isEnabled());
    EXPECT_TRUE(w.f().link().ring.empty());

    // A refused TCP connection: message 1.
    w.modals.texts.clear();
    w.lan(sim);
    {
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        w.f().settings().port = closed.serverPort();
    }
    w.f().shell_ui().BtnConnect->click();
    ASSERT_TRUE(waitFor([&] { return w.modals.texts.size() == 1; }));
    EXPECT_EQ(w.modals.texts[0], w.f().message_text(1));
    EXPECT_TRUE(w.f().shell_ui().BtnConnect->isEnabled());

    // I/O box missing: message 24, then message 1; the TCP link is released.
    w.modals.texts.clear();
    w.lan(sim);
    w.f().settings().sequencer_enabled = true;
    w.f().settings().bitbox_usb_serial = "BOX9";
    w.f().shell_ui().BtnConnect->click();
    ASSERT_TRUE(waitFor([&] { return w.modals.texts.size() == 2; }));
    EXPECT_EQ(w.modals.texts, (QStringList{w.f().message_text(24), w.f().message_text(1)}));
    EXPECT_TRUE(w.f().shell_ui().BtnConnect->isEnabled());
    EXPECT_FALSE(w.f().link().timer1_enabled);
    ASSERT_TRUE(waitFor([&] { return sim.received.isEmpty() && !sim.tcpConnected(); }));
}

TEST(ConnectWindow, GiveUpAfterSixSendsWaitsTheFullStopTime)
{
    QList<qint64> sent_at; // outlive the window, whose spies record into them
    qint64 closed_at = -1;
    FrameCounter frames;
    PortsSpy ports;
    ReportsSpy reports;
    SimController sim;
    ASSERT_TRUE(sim.listenTcp());
    Window w;
    w.lan(sim);
    w.f().shell_ui().BtnConnect->click();
    ASSERT_TRUE(waitFor([&] { return sim.tcpConnected(); }));
    w.version(); // firmware 2.04.03: the disconnect queues "DS0000"
    // Both UDP ports off: live samples and result frames come on the TCP link.
    frames.attach(w.f().link(), true);
    const int &samples = frames.samples, &results = frames.results;
    sim.push(SimController::Channel::Command, SimController::liveSample(2.0, 5, 7));
    sim.push(SimController::Channel::Command, sim.resultFrame(0, 1, 2.0, 90, 0.4));
    ASSERT_TRUE(waitFor([&] { return samples == 1 && results == 1; }));
    // Times taken on the program's side: the simulator's receive times carry
    // the event loop's delays. The link closes when the transmitter stops.
    LinkState &link = w.f().link();
    ports.inner = link.ports;
    ports.on_send = [&](const QByteArray &f) {
        sent_at << link.monotonic_ms();
        return ports.inner->send(f);
    };
    link.ports = &ports;
    reports.inner = link.reports;
    reports.on_status_panel3 = [&] {
        if (!link.timer1_enabled && closed_at < 0)
            closed_at = link.monotonic_ms();
    };
    link.reports = &reports;
    sim.setMode(SimController::Mode::Silent);
    sim.clearReceived();
    sent_at.clear();
    add_cmd(link, "RR");
    ASSERT_TRUE(waitFor([&] { return !sim.tcpConnected() && w.modals.texts.size() == 1; }, 15000));
    // Whatever was in flight when the controller fell silent: six sends.
    ASSERT_TRUE(waitFor([&] { return sim.received.size() >= 6; }));
    ASSERT_EQ(sim.received.size(), 6);
    ASSERT_FALSE(sent_at.isEmpty()); // the last one is the sixth
    for (const auto &r : sim.received)
        EXPECT_EQ(r.frame, sim.received[0].frame);
    // Give-up one time-out after the sixth send, then the full 3000 ms wait
    // (the tick that gave up cannot send "DS0000").
    ASSERT_GE(closed_at, 0);
    EXPECT_GT(closed_at - sent_at.last(), 1000 + 3000);
    EXPECT_EQ(w.modals.texts[0], w.f().message_text(0));
    EXPECT_TRUE(w.f().shell_ui().BtnConnect->isEnabled());
}

TEST(ConnectWindow, ScannerFailureAsksToConfirmAndTheConnectGoesOn)
{
    SimController sim;
    ASSERT_TRUE(sim.listenTcp());
    Window w;
    w.lan(sim);
    w.f().settings().barcode_enable = true;
    w.f().settings().barcode_port = "/dev/nonexistent-scanner";
    struct FailingScanner : Unwired {
        int opens = 0;
        bool open_scanner(const QString &) override { return ++opens, false; }
    } scanner;
    w.f().parts().scanner = &scanner;
    const int &opens = scanner.opens;
    w.f().shell_ui().BtnConnect->click();
    ASSERT_TRUE(waitFor([&] { return w.modals.texts.size() == 1; }));
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(w.modals.texts[0], w.f().message_text(15));
    EXPECT_EQ(w.modals.icons, QList<QMessageBox::Icon>{QMessageBox::Question}); // a confirmation box
    EXPECT_TRUE(w.f().shell_ui().BtnDisconnect->isEnabled());
    ASSERT_TRUE(waitFor([&] { return sim.tcpConnected(); }));
}

// The generator shows the parameter tabs on every tick; tabs already shown
// are left alone, so the tab widget is not laid out and painted again.
TEST(ConnectWindow, GeneratorTicksLeaveShownTabsAlone)
{
    Window w;
    QTabWidget *pages = w.f().shell_ui().PageControl1;
    // Disconnected: the poll queues into a ring that nothing sends, and the
    // generator runs on every tick.
    w.f().params().generator.timer2_enabled = true;
    ASSERT_TRUE(waitFor([&] { return pages->isTabVisible(pages->indexOf(w.f().shell_ui().TabSheet3)); }));
    auto run_for = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    settle_paints(60, 30000); // the paints that showing the tabs owes, however late they come
    PaintCounter paints({pages->tabBar()});
    run_for(300);
    EXPECT_FALSE(w.f().link().transmit_queue_empty); // the poll ran
    // Laid out on every tick, the tabs would paint some sixty times here; a
    // late paint of their showing on a loaded machine is no fault.
    EXPECT_LE(paints.painted.size(), 1) << paints.painted.join(' ').toStdString();
    w.f().params().generator.timer2_enabled = false;
}
