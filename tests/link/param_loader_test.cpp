#include "app/unwired.h"
#include "link/cyclic_generator.h"
#include "link/frames.h"
#include "link/param_edit.h"
#include "link/param_loader.h"
#include "link/param_refresh.h"
#include "link/param_stepping.h"
#include "link/splitter.h"
#include "link/transmitter.h"
#include "support/sim_controller.h"
#include "support/sim_params.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// The link core driven tick by tick, as the 5 ms tick runs it, against the
// simulated controller's answers (with its parameter store), each answer
// arriving in the tick after its command.
struct Bench : Unwired {
    LinkState link;
    ParamState params;
    Transmitter tx{link};
    SimController controller;
    SimParams sim{2, 2};
    QList<QByteArray> sent; // command texts, in order
    QStringList events;     // DTR and window calls, in order
    qint64 now = 0;
    bool serial = true;

    Bench()
    {
        controller.programs = 2;
        controller.steps = 2;
        controller.answer_hook = [this](const QByteArray &cmd) { return sim.answer(cmd); };
        link.monotonic_ms = [this] { return now; };
        link.timer1_enabled = true;
        link.old_start_inhibit = 0; // the ticks before the connect queued it
        link.ports = this;
        link.param_answers = &params;
        params.ports = this;
        params.window = this;
        params.pages = this;
        params.access = this;
    }

    // The controller's side, and the link's ports.
    std::function<bool(const QByteArray &)> on_send; // instead of answering, when set
    bool send(const QByteArray &framed) override
    {
        if (on_send)
            return on_send(framed);
        answer(framed);
        return true;
    }
    bool controller_port_open() const override { return serial; }
    void set_dtr(bool on) override { events << (on ? "dtr on" : "dtr off"); }
    void write_tcp(const QByteArray &b) override { sent << "direct:" + b; }

    // Pages with two designed boxes: gb_bp_06 and gb_cp_05.
    int designed_param_boxes() override { return 2; }
    void set_param_box_visible(ParamKind kind, int n, bool on) override
    {
        const QString name = QStringLiteral("gb_%1p_%2").arg(QChar(char(kind))).arg(n, 2, 16, QChar('0'));
        if (name == "gb_bp_06" || name == "gb_cp_05")
            events << name + (on ? " shown" : " hidden");
    }
    // The window's calls, as events.
    void check_password() override { events << "check_password"; }
    void loadlanguage() override { events << "loadlanguage"; }
    void show_unit_items() override { events << "show_unit_items"; }
    void firmware_notice() override { events << "firmware_notice"; }
    void btnplayClick() override { events << "play"; }
    void zero_buttons_visible(bool on) override
    {
        for (const char *name : {"btnzero", "btnzero1", "btnzero2"})
            events << QLatin1String(name) + (on ? " shown" : " hidden");
    }
    TestStandInputs teststand; // the test stand's tab as the window shows it
    TestStandInputs teststand_inputs() override { return teststand; }

    void answer(const QByteArray &framed)
    {
        const QByteArray cmd = framed.mid(1, framed.size() - 4);
        sent << cmd;
        link.inbuffer += frames::frame_command(controller.answerTo(cmd));
    }

    void tick()
    {
        now += 5;
        split_buffer(link, &LinkState::inbuffer);
        Timer2Timer(link, params);
        tx.Timer1Timer();
        if (link.start_inhibit != link.old_start_inhibit) {
            add_cmd(link, "DS" + frames::hex(link.start_inhibit, 4));
            link.old_start_inhibit = link.start_inhibit;
        }
    }

    // Ticks until the load has finished (or a bound is hit).
    void run_load()
    {
        for (int i = 0; i < 2000 && params.loader.get_params_request; ++i)
            tick();
        ASSERT_FALSE(params.loader.get_params_request);
        // Let the last commands (start inhibit) go out.
        for (int i = 0; i < 6; ++i)
            tick();
    }

    // Commands sent from position `from` until the first poll command.
    QList<QByteArray> until_poll(int from = 0) const
    {
        QList<QByteArray> out;
        for (int i = from; i < sent.size() && sent[i] != "RR" && sent[i] != "ZG" && sent[i] != "TG"; ++i)
            out << sent[i];
        return out;
    }
};

QList<QByteArray> split(const char *text, char blank = 0)
{
    QList<QByteArray> out;
    for (QByteArray c : QByteArray(text).split(' '))
        out << (blank ? c.replace(blank, ' ') : c);
    return out;
}

} // namespace

TEST(ConnectLoad, FullLoadOverUsbInItsOrderAndTables)
{
    Bench b;
    params_connect(b.params);
    b.run_load();
    EXPECT_EQ(b.until_poll(),
              split("VG NG PG0000FFFF00F0 PG0001FFFF00F0 PG0000FFFFFFFF PG00000000FFFF "
                    "PG0000FFFFFFFE PG00000000FFFE PG00000001FFFE BG00FF BG0002 BG0006 "
                    "CG00FF CG0000 CG0005 CG0006 CG0007 CG0017 CG001A CG00F0 CG00F1 SG TR DS0000"));

    const ParamState &p = b.params;
    EXPECT_EQ(p.program_names[1], QStringLiteral("Program 2"));
    EXPECT_EQ(p.program_params[4].Value, 8000);
    EXPECT_EQ(p.program_params[0xF0].text, QStringLiteral("Program 1"));
    EXPECT_TRUE(p.program_params[4].implemented);
    EXPECT_FALSE(p.program_params[2].implemented);
    EXPECT_EQ(p.step_params[1][3].Value, 16001);
    EXPECT_EQ(p.step_params[1][3].original_value, 16001);
    EXPECT_TRUE(p.step_params[15][7].implemented);
    EXPECT_EQ(p.basic_params[2].Value, 3);
    EXPECT_EQ(p.calib_params[0xF1].text, QStringLiteral("SN000001        "));
    EXPECT_EQ(p.units.get_torque_string(16000), QStringLiteral("10.000"));
    EXPECT_EQ(p.loader.get_params_status, 255);
    EXPECT_FALSE(p.loader.get_calib_params_request);

    // DTR low for the whole load; the finish in its order; the firmware is
    // below the recommended one, so the notice comes once.
    EXPECT_EQ(b.events.first(), QStringLiteral("dtr off"));
    EXPECT_EQ(b.events.last(), QStringLiteral("dtr on"));
    const QStringList finish = b.events.mid(b.events.indexOf("check_password"));
    EXPECT_EQ(finish, QStringList({"check_password", "loadlanguage", "firmware_notice", "btnzero shown",
                                   "btnzero1 shown", "btnzero2 shown", "show_unit_items", "dtr on"}));
    EXPECT_TRUE(b.events.contains("gb_cp_05 shown"));
    EXPECT_TRUE(b.events.contains("gb_bp_06 shown")); // proximity threshold above 0 and basic 6 exists

    // Then the poll cycle: six status requests, counters, clock.
    const qsizetype first = b.sent.indexOf("RR");
    while (b.sent.size() < first + 9)
        b.tick();
    EXPECT_EQ(b.sent.mid(first, 9), split("RR RR RR RR RR RR ZG TG RR"));
}

TEST(ConnectLoad, FirmwareGatesAndLanAnnouncement)
{
    struct Case {
        const char *version;
        int connect_type;
        const char *sequence, *poll;
    };
    const Case cases[] = {
        // No names below 2.04.03: they are cleared instead.
        {"V2.04.02", 0, "VG NG PG0000FFFFFFFF", "RR RR RR RR RR RR ZG TG RR"},
        // No clock below 2.01.00, no start-inhibit below 2.03.00.
        {"V2.00.09", 0, "VG NG PG0000FFFFFFFF", "RR RR RR RR RR RR ZG RR"},
        {"V2.04.03", 1, "direct:\x01SP23282329\x04 VG NG PG0000FFFF00F0", "RR RR RR RR RR RR ZG TG RR"},
    };
    for (const Case &c : cases) {
        Bench b;
        b.controller.controller_version = c.version;
        b.params.config.connect_type = c.connect_type;
        b.params.program_names[0] = QStringLiteral("stale");
        params_connect(b.params);
        b.run_load();
        const QList<QByteArray> want = split(c.sequence);
        EXPECT_EQ(b.sent.mid(0, want.size()), want) << c.version;
        const QList<QByteArray> load = b.until_poll();
        EXPECT_EQ(load.contains("TR"), QByteArray(c.version) >= "V2.01") << c.version;
        EXPECT_EQ(load.contains("DS0000"), QByteArray(c.version) >= "V2.03") << c.version;
        if (QByteArray(c.version) < "V2.04.03") {
            EXPECT_EQ(b.params.program_names[0], QString()) << c.version;
        }
        const qsizetype first = b.sent.indexOf("RR");
        const QList<QByteArray> poll = split(c.poll);
        while (b.sent.size() < first + poll.size())
            b.tick();
        EXPECT_EQ(b.sent.mid(first, poll.size()), poll) << c.version;
    }
}

TEST(ConnectLoad, NoStepsStillAsksOnceAndProximityZeroHidesTheBox)
{
    Bench b;
    b.controller.steps = 0;
    b.sim.calib[0x1A].value = 0; // implemented, but 0
    params_connect(b.params);
    b.run_load();
    const QList<QByteArray> load = b.until_poll();
    EXPECT_EQ(load.count("PG00000000FFFE"), 1);
    EXPECT_FALSE(load.contains("PG00000001FFFE"));
    EXPECT_TRUE(b.events.contains("gb_bp_06 hidden"));
}

TEST(ConnectLoad, VersionAskedUntilKnown)
{
    Bench b;
    b.params.config.connect_type = 1; // the network path clears a stale version
    b.link.firmware_version = QStringLiteral("old");
    int asked = 0;
    b.on_send = [&](const QByteArray &framed) {
        // The first two version requests get a plain acknowledgment.
        if (framed.mid(1, 2) == "VG" && ++asked <= 2) {
            b.sent << "VG";
            b.link.inbuffer += frames::frame_command("A");
        } else {
            b.answer(framed);
        }
        return true;
    };
    params_connect(b.params);
    b.run_load();
    EXPECT_EQ(b.sent.mid(1, 4), split("VG VG VG NG"));
}

TEST(ProgramChoice, ReloadsOnlyThatProgram)
{
    Bench b;
    params_connect(b.params);
    b.run_load();
    b.params.config.auto_graph = 1;
    b.sent.clear();
    b.events.clear();
    choose_edit_program(b.link, b.params, 1);
    b.run_load();
    EXPECT_EQ(b.until_poll(),
              split("PG0000FFFFFFFF PG00000000FFFF PG0001FFFFFFFE PG00010000FFFE PG00010001FFFE DS0000"));
    EXPECT_EQ(b.params.program_params[4].Value, 8001);
    EXPECT_EQ(b.params.step_params[0][3].Value, 16100);
    EXPECT_EQ(b.params.program_params[0xF0].text, QStringLiteral("Program 2"));
    EXPECT_EQ(b.events.first(), QStringLiteral("dtr off"));
    EXPECT_TRUE(b.events.contains("play") && b.events.contains("loadlanguage") &&
                b.events.contains("check_password"));
    EXPECT_FALSE(b.events.contains("firmware_notice")); // once per connection
}

TEST(WriteBack, ChangedValuesGoOutOneByOneBeforeThePoll)
{
    Bench b;
    params_connect(b.params);
    b.run_load();
    choose_edit_program(b.link, b.params, 1);
    b.run_load();
    ParamState &p = b.params;
    p.step_params[1][1].Value = 7;   // step 1, number 1
    p.program_params[1].Value = 25;  // program, number 1
    p.calib_params[0x13].Value = -2; // negative: two's complement
    p.basic_params[2].Value = 9;
    p.program_params[0xF0].text = QStringLiteral("Short");
    p.calib_params[0xF1].text = QStringLiteral("SN42");
    p.step_params[5][1].Value = 99; // beyond the controller's steps: never sent
    p.write_back_due = true;        // as an edit marks it
    b.sent.clear();
    for (int i = 0; i < 40; ++i)
        b.tick();
    EXPECT_EQ(b.until_poll(),
              split("PS0001FFFF000100000019 PS00010001000100000007 BS000200000009 "
                    "CS0013FFFFFFFE PS0001FFFF00F0Short___________________ CS00F1SN42____________",
                    '_'));
    EXPECT_EQ(p.program_params[0xF0].original_text, p.program_params[0xF0].text);
    EXPECT_EQ(p.program_params[0xF0].text.size(), 24);
    EXPECT_EQ(p.program_params[1].original_value, 25);
    // Each write once: the store took them and nothing is sent again.
    EXPECT_EQ(b.sent.count("BS000200000009"), 1);
    EXPECT_EQ(b.sim.program[1][1].value, 25);
    EXPECT_EQ(b.sim.step[1][1][1].value, 7);
    EXPECT_EQ(b.sim.calib[0x13].value, -2);
    EXPECT_FALSE(std::any_of(b.sent.begin(), b.sent.end(),
                             [](const QByteArray &c) { return c.startsWith("PS00010005"); }));
}

// At rest the write-back does not look through the tables on every tick;
// every way the program changes a value or a text still sends it, once.
TEST(WriteBack, EveryChangeGoesOutAfterTheTablesWereFoundUnchanged)
{
    struct Case {
        const char *what;
        std::function<void(ParamState &)> change;
        QByteArray command;
    };
    const Case cases[] = {
        {"typed text",
         [](ParamState &p) {
             apply_param_edit(p, 0, {ParamKind::calib, 0, 0xF1}, "SN7");
         },
         "CS00F1SN7             "},
        {"jog wheel",
         [](ParamState &p) {
             apply_param_value(p, {ParamKind::basic, 0, 2}, 9);
         },
         "BS000200000009"},
        {"step button",
         [](ParamState &p) {
             Param_t &q = p.program_params[1];
             q.max = 100;
             q.Value = q.original_value = 20;
             step_param(p, {ParamKind::program, 0, 1}, true);
         },
         "PS0000FFFF000100000015"},
        {"step limits",
         [](ParamState &p) {
             Param_t &torque = p.step_params[1][3];
             p.step_params[1][0].Value = p.step_params[1][0].original_value = 0;
             torque.max = 5000;
             torque.Value = torque.original_value = 4000;
             correct_step_values(p, 2);
         },
         "PS000000010003000003E8"},
    };
    for (const Case &c : cases) {
        Bench b;
        params_connect(b.params);
        b.run_load();
        for (int i = 0; i < 20; ++i)
            b.tick();
        EXPECT_FALSE(b.params.write_back_due) << c.what;
        b.sent.clear();
        c.change(b.params);
        for (int i = 0; i < 40; ++i)
            b.tick();
        EXPECT_EQ(b.sent.count(c.command), 1) << c.what << ": " << b.sent.join(' ').toStdString();
    }
}

// A value of a step beyond the controller's steps goes out once the
// controller has that many steps.
TEST(WriteBack, StepsBeyondTheCountGoOutWhenTheCountGrows)
{
    Bench b;
    params_connect(b.params);
    b.run_load();
    b.params.step_params[3][1].Value = 5;
    b.params.write_back_due = true;
    for (int i = 0; i < 20; ++i)
        b.tick();
    EXPECT_FALSE(b.sent.contains("PS00000003000100000005"));
    b.link.num_of_steps = 4;
    for (int i = 0; i < 20; ++i)
        b.tick();
    EXPECT_EQ(b.sent.count("PS00000003000100000005"), 1);
}

TEST(OneShots, InTheirOrderAndClearedByAcknowledgment)
{
    Bench b;
    params_connect(b.params);
    b.run_load();
    b.sent.clear();
    LinkState &l = b.link;
    l.error_clear_request = l.param_save_request = l.calib_param_save_request = l.counter_clear_request =
        true;
    l.digital_in_changed = 5;
    for (int i = 0; i < 30; ++i)
        b.tick();
    EXPECT_EQ(b.until_poll(), split("EC PW BW CW ZC11111 IS0005"));
    EXPECT_FALSE(l.error_clear_request || l.param_save_request || l.calib_param_save_request ||
                 l.counter_clear_request || l.set_io_request);
    EXPECT_EQ(l.digital_in, 5);

    // Nothing is sent for the digital inputs when the setting is off.
    b.params.config.transmit_digital_in = false;
    l.digital_in_changed = 6;
    b.sent.clear();
    for (int i = 0; i < 30; ++i)
        b.tick();
    EXPECT_FALSE(b.sent.contains("IS0006"));
}

TEST(Poll, HeldWhileAFileIsWrittenAndStoppedByDisconnect)
{
    Bench b;
    params_connect(b.params);
    b.run_load();
    b.params.generator.restore_running = true;
    b.params.program_params[1].Value = 77;
    b.params.write_back_due = true;
    b.sent.clear();
    for (int i = 0; i < 20; ++i)
        b.tick();
    EXPECT_EQ(b.sent, split("PS0000FFFF00010000004D")); // the write-back goes on
    b.params.generator.restore_running = false;
    b.params.generator.timer2_enabled = false;
    b.sent.clear();
    for (int i = 0; i < 20; ++i)
        b.tick();
    EXPECT_TRUE(b.sent.isEmpty());
}

TEST(TestStand, StartsRundownsWithPauses)
{
    Bench b;
    params_connect(b.params);
    b.run_load();
    TestStandInputs &in = b.teststand;
    in.active = true;
    in.rundowns = QStringLiteral("2 rundowns");
    in.pausetime = QStringLiteral("0.5");
    in.screw_unscrew = true;
    in.program_index = 3;
    b.sent.clear();
    GeneratorState &g = b.params.generator;
    auto rundown = [&] {
        b.tick();
        g.rlabel1 = RundownLabel::yellow;
        b.tick();
        g.rlabel1 = RundownLabel::lime;
        for (int i = 0; i < 130; ++i) // 650 ms: past the pause
            b.tick();
    };
    rundown(); // G1 and its pause
    rundown(); // the unscrew and its pause
    rundown(); // second G1
    rundown();
    for (int i = 0; i < 200; ++i) // the count is reached: no third start
        b.tick();
    QList<QByteArray> starts;
    for (const QByteArray &c : b.sent)
        if (c.startsWith('G'))
            starts << c;
    EXPECT_EQ(starts, split("G10003 G20000 G10003 G20000"));
    EXPECT_EQ(g.teststand_rundowns, 2);
    in.active = false;
    b.tick();
    EXPECT_EQ(g.teststand_rundowns, 0);
}
