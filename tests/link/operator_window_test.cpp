// The operator's commands, the foot switch and the I/O box through the real
// main window, against the simulated controller on loopback and the
// simulated I/O box on a pseudo-terminal.
#include "app/ui/unit_dio.h"
#include "app/ui/unit_main.h"
#include "app/ui/windows.h"
#include "app/unwired.h"
#include "link/frames.h"
#include "platform/joystick.h"
#include "results/result_table_model.h"
#include "support/lan_settings.h"
#include "support/modal_closer.h"
#include "support/result_frame_builder.h"
#include "support/sim_controller.h"
#include "support/sim_iobox.h"
#include "support/sim_params.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/joystick.h>
#include <rtmidi/RtMidi.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

// The sequencer and the editor as the I/O box reaches them.
struct SequencerRecorder : Unwired {
    QStringList presses;
    int lefty_calls = 0;
    void press_retry() override { presses << "retry"; }
    void press_skip() override { presses << "skip"; }
    void press_exit() override { presses << "exit"; }
    void press_remove_part_ok() override { presses << "ok"; }
    void showlefty() override { ++lefty_calls; }
};

// The windows with a devices file of their own; declare what the window
// points at before this, so it outlives the window.
struct Windows {
    QTemporaryDir dir;
    QString devices = dir.filePath("devices");
    ModalCloser modals;
    TForm1 *form;
    Windows() : form((qputenv("SPINDORA_DEVICES", devices.toLocal8Bit()), createWindows({})))
    {
        form->show();
    }
    ~Windows()
    {
        if (form->shell_ui().BtnDisconnect->isEnabled())
            form->BtnDisconnectClick();
        destroyWindows();
        qunsetenv("SPINDORA_DEVICES");
    }
};

// The simulated controller with three programs, answering the load.
struct Controller {
    SimController sim;
    SimParams store{3, 2};
    Controller()
    {
        sim.programs = 3;
        sim.sensor_version = sim.controller_version = "V2.14.05"; // no firmware notice
        sim.answer_hook = [this](const QByteArray &cmd) { return store.answer(cmd); };
        sim.listenTcp();
    }
    // The operator's commands among everything received, in order.
    QList<QByteArray> tool_commands() const
    {
        QList<QByteArray> out;
        for (const QByteArray &c : sim.commands())
            if (c.startsWith("G") || c.startsWith("RO") || c.startsWith("TS") || c == "TR")
                out << c;
        return out;
    }
};

void connect_and_load(TForm1 &f, Controller &c)
{
    connectOverLan(f.settings(), c.sim.tcpPort());
    f.shell_ui().BtnConnect->click();
    ASSERT_TRUE(waitFor([&] { return f.params().loader.get_params_status == 255; }, 15000));
    ASSERT_EQ(f.link_ui().cb_programs->count(), 3);
}

// Connected to the simulated controller and loaded; the controller's record
// starts empty.
class Connected : public testing::Test {
protected:
    Controller c;
    Windows w;
    TForm1 &f = *w.form;
    void SetUp() override
    {
        connect_and_load(f, c);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(w.modals.texts.isEmpty()) << w.modals.texts.join('|').toStdString();
        c.sim.clearReceived();
    }
};

} // namespace

TEST_F(Connected, ToolButtonsSendTheirCommands)
{
    LinkControls &ui = f.link_ui();

    ui.btnStart->click();
    ASSERT_TRUE(waitFor([&] { return c.tool_commands().size() == 1; }));
    // The whole frame, checksum included, among those sent: the regular
    // polls go on around it.
    QList<QByteArray> sent;
    for (const SimController::Received &r : c.sim.received)
        sent << r.frame;
    EXPECT_TRUE(sent.contains("\x02G1000038\x03")) << testing::PrintToString(sent);
    ui.cb_programs->setCurrentIndex(2);
    ui.btnUnscrew->click();
    ui.btnzero->click();
    ui.btnreset->click();
    // No program chosen: nothing at all goes out.
    ui.cb_programs->setCurrentIndex(-1);
    ui.btnStart->click();
    ui.btnUnscrew->click();
    ui.btnzero->click();

    // The parameter pages' buttons: those of the calibration page (open at
    // the service level) start and unscrew the program of the Graph page,
    // the Programs page's the program chosen for editing; zero takes the
    // other one on each.
    f.settings().allow_7416 = 1;
    f.password_access().enter_password("7416");
    ui.cb_ed_program->setCurrentIndex(2);
    ui.cb_programs->setCurrentIndex(0);
    for (QAbstractButton *b : {ui.btnstart2, ui.btnunscrew2, ui.btnzero1, ui.btnzero2, ui.btnstart1,
                               ui.btnunscrew1, ui.btnreset1, ui.btnreset2})
        b->click();
    ASSERT_TRUE(waitFor([&] { return c.tool_commands().size() == 12; }));
    EXPECT_EQ(c.tool_commands(), (QList<QByteArray>{"G10000", "G20002", "RO0002", "G0", "G10002", "G20002",
                                                    "RO0002", "RO0000", "G10000", "G20000", "G0", "G0"}));
}

TEST_F(Connected, SetClockSendsTheTimeJustAfterAWholeSecond)
{
    // The PC clock as the test sets it: half a second past a whole one, and
    // held there, the click returns (the window goes on while it waits);
    // once the clock is just past the next whole second, that time goes out.
    QDateTime now(QDate(2031, 5, 6), QTime(7, 8, 9, 500));
    f.link().pc_time = [&] { return now; };
    f.link_ui().bt_setclock->click();
    now = QDateTime(QDate(2031, 5, 6), QTime(7, 8, 10, 3));
    ASSERT_TRUE(waitFor([&] { return c.tool_commands().size() == 2; }, 30000));
    EXPECT_EQ(c.tool_commands(), (QList<QByteArray>{"TS310506070810", "TR"}));
}

TEST_F(Connected, MidiFootSwitchDrivesTheTool)
{
    FootSwitch &pedal = *f.parts().footswitch; // where the MIDI input delivers
    const QByteArray down("\xB0\x01\x7F", 3), up("\xB0\x01\x40", 3), note_on("\x90\x01\x7F", 3);

    // Mode 1 "Start hold": the press starts, holding repeats nothing, the
    // release stops; a note-on changes nothing.
    f.settings().footswitch_mode = 1;
    for (const QByteArray &m : {down, down, note_on, up})
        pedal.midi_message(m);
    // Mode 4 with unscrew inhibited: the press is consumed, the release
    // still stops.
    f.settings().footswitch_mode = 4;
    f.link().start_inhibit = 2;
    pedal.midi_message(down);
    pedal.midi_message(up);
    ASSERT_TRUE(waitFor([&] { return c.tool_commands().size() == 3; }));
    EXPECT_EQ(c.tool_commands(), (QList<QByteArray>{"G10000", "G0", "G0"}));

    // A connect clears a trigger left over from before.
    f.link().start_inhibit = 0;
    pedal.midi_message(down);
    f.BtnDisconnectClick();
    connect_and_load(f, c);
    c.sim.clearReceived();
    pedal.midi_message(down);
    ASSERT_TRUE(waitFor([&] { return c.tool_commands().size() == 1; }));
    EXPECT_EQ(c.tool_commands().first(), "G20000");
}

TEST(OperatorWindow, PedalValidatesTheLastRowWhileDisconnected)
{
    QTemporaryDir dir;
    const QString js = dir.filePath("js0");
    ASSERT_EQ(::mkfifo(js.toLocal8Bit().constData(), 0600), 0);
    Windows w;
    TForm1 &f = *w.form;
    auto *input = dynamic_cast<FootswitchInput *>(f.parts().footswitch);
    ASSERT_NE(input, nullptr);
    input->set_joystick(std::make_unique<JoystickReader>(QStringList{js}));
    f.settings().footswitch = "sq-PEDAL";
    f.settings().footswitch_mode = 5;
    f.btnresultsplayClick();
    for (unsigned code : {1u, 23u, 1u})
        f.parse_result_dataset(result_frame(279).hex(19, 4, code).bytes());
    const result_table_model &rows = *f.result_ui().results_model;
    ASSERT_EQ(rows.cell(2, VALIDCOL), "0");

    // The 5 ms tick opens the pedal (a pipe opens for writing only once its
    // reader has it); then a button goes down and up.
    int fd = -1;
    ASSERT_TRUE(
        waitFor([&] { return (fd = ::open(js.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK)) >= 0; }));
    js_event e{0, 1, JS_EVENT_BUTTON, 2};
    ASSERT_EQ(::write(fd, &e, sizeof e), ssize_t(sizeof e));
    ASSERT_TRUE(waitFor([&] { return rows.cell(2, VALIDCOL) == "1"; }));
    EXPECT_EQ(rows.cell(0, VALIDCOL), "0");
    EXPECT_EQ(rows.cell(1, VALIDCOL), "0");
    e.value = 0;
    ASSERT_EQ(::write(fd, &e, sizeof e), ssize_t(sizeof e));
    ::close(fd);
    EXPECT_TRUE(waitFor([&] { return !input->footswitch_triggered; }));
}

TEST(OperatorWindow, WipeSetAndIoStatus)
{
    Windows w;
    TForm1 &f = *w.form;
    CurveSets &sets = f.curves().sets;
    CurveControls &views = f.curve_ui();
    // Disconnected: the tool buttons are off, "Wipe" is on.
    for (QAbstractButton *b : {f.link_ui().btnStart, f.link_ui().btnreset, f.link_ui().btnUnscrew})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(f.link_ui().btnWipe->isEnabled());

    // Wipe with an actual torque/time curve: only the reference set goes.
    sets.series(2).append(0.1, 1.0);
    sets.series(4).append(0.1, 2.0);
    sets.series(16).append(0.1, 3.0);
    for (QToolButton *b : {views.btngraphtime, views.btngraphangle, views.btnCursor})
        b->setEnabled(true);
    f.link_ui().btnWipe->click();
    EXPECT_TRUE(sets.series(4).isEmpty());
    EXPECT_TRUE(sets.series(16).isEmpty());
    EXPECT_FALSE(sets.series(2).isEmpty());
    EXPECT_TRUE(views.btngraphtime->isEnabled());
    // Nothing left and no controller: the view buttons go off.
    sets.clearActual();
    f.link_ui().btnWipe->click();
    for (QToolButton *b :
         {views.btngraphtime, views.btngraphangle, views.btngraphspeed, views.btngraphpower, views.btnCursor})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    // SET: the settings dialog modally, then the link text of panel 1.
    f.settings().connect_type = 1;
    f.settings().ip1 = 10, f.settings().ip2 = 1, f.settings().ip3 = 2, f.settings().ip4 = 3;
    f.settings().port = 4001;
    f.shell_ui().btn_set->click();
    EXPECT_EQ(f.panelText(1), "LAN (10.1.2.3:4001)");

    // View > I/O Status shows the digital I/O window and closes it again.
    auto *io_status = f.findChild<QAction *>("IOStatus1");
    ASSERT_NE(io_status, nullptr);
    io_status->trigger();
    EXPECT_TRUE(form_dio->isVisible());
    io_status->trigger();
    EXPECT_FALSE(form_dio->isVisible());
}

// Where the ALSA sequencer exists: a virtual MIDI device named as the
// setting says is opened at connect and its control changes move the tool.
TEST(OperatorWindow, VirtualMidiDevice)
{
    if (::access("/dev/snd/seq", R_OK | W_OK) != 0)
        GTEST_SKIP() << "no ALSA sequencer";
    std::unique_ptr<RtMidiOut> out;
    try {
        out = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, "spindora-test-pedal");
        out->openVirtualPort("pedal");
    } catch (...) {
        GTEST_SKIP() << "no virtual MIDI port";
    }
    Controller c;
    Windows w;
    TForm1 &f = *w.form;
    connectOverLan(f.settings(), c.sim.tcpPort());
    f.settings().footswitch = "spindora-test-pedal";
    f.settings().footswitch_mode = 0;
    f.shell_ui().BtnConnect->click();
    ASSERT_TRUE(waitFor([&] { return f.params().loader.get_params_status == 255; }, 15000));
    EXPECT_TRUE(w.modals.texts.isEmpty()) << w.modals.texts.join('|').toStdString();
    c.sim.clearReceived();
    std::vector<unsigned char> m = {0xB0, 0x01, 0x7F};
    out->sendMessage(&m);
    ASSERT_TRUE(waitFor([&] { return c.tool_commands().size() == 1; }));
    EXPECT_EQ(c.tool_commands().first(), "G10000");
}

TEST(IoBoxWindow, FramesStatusLineAndKeys)
{
    SequencerRecorder seq; // outlives the window that points at it
    Controller c;
    SimIoBox box;
    ASSERT_FALSE(box.openPty().isEmpty());
    Windows w;
    TForm1 &f = *w.form;
    ASSERT_TRUE(box.registerIn(w.devices, "BOX1"));
    f.parts().sequencer = &seq;
    f.parts().editor = &seq;
    f.settings().sequencer_enabled = true;
    f.settings().bitbox_usb_serial = "BOX1";
    // What a session before left behind: the connect starts the box afresh.
    IoBoxState &left = f.iobox();
    left.iobox_output = IOBOX_VACUUM;
    left.iobox_input = 0x0F0;
    left.bitcheck.x = left.bitcheck.y = left.bitcheck.z = 9;
    left.bitcheck.bit.fill(true);
    left.bitcheck.key.fill(true);
    left.bitcheck.led.fill({1, 1, 1, 1});
    left.bitcheck_inbuffer = "\x06"
                             "A0";
    connect_and_load(f, c);
    ASSERT_TRUE(w.modals.texts.isEmpty()) << w.modals.texts.join('|').toStdString();
    EXPECT_EQ(f.iobox().iobox_input, 0);
    EXPECT_EQ(f.iobox().bitcheck.z, 0);
    EXPECT_EQ(f.iobox().bitcheck.key, (std::array<bool, 3>{}));
    EXPECT_TRUE(f.iobox().bitcheck_inbuffer.isEmpty());
    ASSERT_TRUE(waitFor([&] { return !box.framesOf("OS").isEmpty() && !box.framesOf("LS").isEmpty(); }));
    EXPECT_EQ(SimIoBox::outputBits(box.framesOf("OS").first().frame), 0);
    EXPECT_EQ(SimIoBox::ledFlags(box.framesOf("LS").first().frame), QList<int>(12, 0));
    EXPECT_TRUE(waitFor([&] { return f.panelText(6) == "R 0.0/0.0 -------- 00000000 000000000000"; }))
        << f.panelText(6).toStdString();

    // Status panel 6 shows a known box state.
    f.iobox().iobox_output = IOBOX_BUSY;
    box.state.x = 1257, box.state.y = 56;
    box.state.holder[0] = box.state.holder[2] = true;
    box.sendStatusEvery(50);
    ASSERT_TRUE(waitFor([&] { return f.panelText(6) == "R 125.7/5.6 |-|----- 00000001 000000000000"; }))
        << f.panelText(6).toStdString();
    EXPECT_GT(seq.lefty_calls, 0);
    EXPECT_EQ(f.parts().iobox->arm_x(), 1257); // what the editor's learn buttons copy
    EXPECT_EQ(f.parts().iobox->arm_y(), 56);

    // The output frame every 210 ms (ticks that a busy machine delays may
    // come late, never early) with one LED frame between two output frames.
    f.iobox().bitcheck.led[8].green = 1;
    box.received.clear();
    ASSERT_TRUE(waitFor([&] { return box.framesOf("OS").size() >= 5; }, 5000));
    const QList<SimIoBox::Received> os = box.framesOf("OS"), ls = box.framesOf("LS");
    EXPECT_EQ(SimIoBox::outputBits(os[1].frame), IOBOX_BUSY);
    ASSERT_GE(ls.size(), 4);
    EXPECT_EQ(SimIoBox::ledFlags(ls[1].frame).value(8), 0x02);
    const qint64 period = (os[4].ms - os[0].ms) / 4;
    EXPECT_GE(period, 190);
    EXPECT_LE(period, 1000);
    // In the order they arrived: output, LED, output, LED, ...
    QByteArray kinds;
    for (const SimIoBox::Received &r : box.received)
        kinds += r.frame.mid(1, 1);
    EXPECT_TRUE(QByteArray("OLOLOLOLO").startsWith(kinds.left(9)) ||
                QByteArray("LOLOLOLOL").startsWith(kinds.left(9)))
        << kinds.data();

    // What the port delivers: noise, an acknowledgement and two status frames
    // in one write; then a frame split over two writes.
    box.sendStatusEvery(0);
    SimIoBox::State s = box.state;
    s.x = 1;
    QByteArray burst = "\x01\x06\x41" + SimIoBox::ackFrame() + SimIoBox::statusFrame(s);
    s.x = 2;
    burst += SimIoBox::statusFrame(s);
    box.push(burst);
    ASSERT_TRUE(waitFor([&] { return f.iobox().bitcheck.x == 2; }));
    s.elbow = 0x0C46;
    box.pushSplit(SimIoBox::statusFrame(s), 40);
    ASSERT_TRUE(waitFor([&] { return f.iobox().bitcheck.lefty; }));
    EXPECT_TRUE(f.parts().iobox->arm_lefty());

    // A key held over several frames presses once.
    box.state.key[0] = true;
    box.sendStatusEvery(30);
    ASSERT_TRUE(waitFor([&] { return seq.presses.size() >= 2; }, 5000));
    EXPECT_FALSE(waitFor([&] { return seq.presses.size() > 2; }, 300)); // ten more frames
    EXPECT_EQ(seq.presses, (QStringList{"retry", "ok"}));

    // After the disconnect the link stands: nothing is sent (the cycle
    // counter stays) and nothing read.
    f.BtnDisconnectClick();
    const int delay = f.iobox().bitcheck_delay;
    box.state.x = 77;
    box.sendStatus();
    EXPECT_FALSE(
        waitFor([&] { return f.iobox().bitcheck_delay != delay || f.iobox().bitcheck.x == 77; }, 300));
}
