// The foot switch's decisions and the operator's tool and clock commands.
#include "link/clock_setter.h"
#include "link/footswitch_input.h"
#include "link/footswitch_step.h"
#include "link/frames.h"
#include "link/operator_commands.h"
#include "platform/joystick.h"
#include "support/wait.h"

#include <QList>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *name(FootAction a)
{
    switch (a) {
    case FootAction::None:
        return "-";
    case FootAction::Start:
        return "start";
    case FootAction::Unscrew:
        return "unscrew";
    case FootAction::Stop:
        return "stop";
    case FootAction::Validate:
        return "validate";
    }
    return "?";
}

// The actions of a sequence of switch states ('P' down, 'R' up), from a
// switch not yet triggered, joined by blanks.
std::string run(const QByteArray &states, const FootswitchContext &c)
{
    bool triggered = false;
    std::string out;
    for (char st : states) {
        if (!out.empty())
            out += ' ';
        out += name(footswitch_step(st == 'P', triggered, c));
    }
    return out;
}

} // namespace

TEST(Footswitch, ModesPressReleaseHoldInhibitAndButtons)
{
    struct Case {
        int mode, inhibit;
        bool enabled;         // btnStart, btnUnscrew and btnreset alike
        const char *expected; // for press, press held, release, release again, press
    };
    const Case cases[] = {
        {0, 0, true, "start - - - start"},
        {0, 1, true, "- - - - -"},
        {0, 2, true, "start - - - start"},
        {0, 0, false, "- - - - -"},
        {1, 0, true, "start - stop - start"},
        {1, 1, true, "- - stop - -"}, // the inhibited press is consumed; its release still stops
        {1, 0, false, "- - - - -"},
        {2, 3, true, "stop - - - stop"},
        {2, 0, false, "- - - - -"},
        {3, 0, true, "unscrew - - - unscrew"},
        {3, 2, true, "- - - - -"},
        {3, 1, true, "unscrew - - - unscrew"},
        {4, 0, true, "unscrew - stop - unscrew"},
        {4, 2, true, "- - stop - -"},
        {5, 3, false, "validate - - - validate"}, // works while disconnected
        {6, 0, true, "- - - - -"},
        {-1, 0, true, "- - - - -"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << " inhibit " << c.inhibit << " enabled " << c.enabled);
        FootswitchContext ctx;
        ctx.mode = c.mode;
        ctx.start_inhibit = c.inhibit;
        ctx.start_enabled = ctx.unscrew_enabled = ctx.reset_enabled = c.enabled;
        EXPECT_EQ(run("PPRRP", ctx), c.expected);
    }
}

TEST(Footswitch, ReleaseWithoutPressDoesNothingAndClearsTheTrigger)
{
    FootswitchContext ctx;
    ctx.mode = 1;
    ctx.start_enabled = ctx.reset_enabled = true;
    bool triggered = false;
    EXPECT_EQ(footswitch_step(false, triggered, ctx), FootAction::None);
    // A connect clears the trigger while the switch is held: the next press acts.
    EXPECT_EQ(footswitch_step(true, triggered, ctx), FootAction::Start);
    triggered = false;
    EXPECT_EQ(footswitch_step(true, triggered, ctx), FootAction::Start);
    EXPECT_TRUE(triggered);
}

TEST(Footswitch, MidiMessages)
{
    struct Case {
        QByteArray message;
        std::optional<bool> state;
    };
    const Case cases[] = {
        {QByteArray("\xB0\x01\x7F", 3), true},
        {QByteArray("\xB0\x01\x40", 3), false},
        {QByteArray("\xB0\x01\x00", 3), false},
        {QByteArray("\x90\x01\x7F", 3), std::nullopt}, // note-on
        {QByteArray("\xB1\x01\x7F", 3), std::nullopt}, // channel 2
        {QByteArray("\xB0\x02\x7F", 3), std::nullopt}, // controller 2
        {QByteArray("\xB0\x01", 2), std::nullopt},     // cut short
        {QByteArray(), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toHex().toStdString());
        EXPECT_EQ(midi_footswitch_state(c.message), c.state);
    }
}

TEST(OperatorCommands, ToolCommandsNeedAChosenProgram)
{
    LinkState s;
    EXPECT_TRUE(queue_tool_command(s, tool_cmd::START, 0));
    EXPECT_TRUE(queue_tool_command(s, tool_cmd::START, 2));
    EXPECT_TRUE(queue_tool_command(s, tool_cmd::UNSCREW, 15));
    EXPECT_TRUE(queue_tool_command(s, tool_cmd::ZERO, 1));
    EXPECT_FALSE(queue_tool_command(s, tool_cmd::START, -1)); // not "G1FFFFFFFF"
    QList<QByteArray> sent;
    for (QByteArray c = get_cmd(s); !c.isEmpty(); c = get_cmd(s))
        sent << c;
    EXPECT_EQ(sent, (QList<QByteArray>{"\x02G1000038\x03", "\x02G100023A\x03",
                                       frames::frame_command("G2000F"), frames::frame_command("RO0001")}));
}

TEST(OperatorCommands, SetClockWaitsForTheWholeSecond)
{
    LinkState s;
    QDateTime now(QDate(2026, 3, 9), QTime(12, 0, 0, 500));
    s.pc_time = [&] { return now; };
    EXPECT_EQ(set_clock_try(s), 500);
    EXPECT_TRUE(s.ring.empty());
    now = QDateTime(QDate(2026, 3, 9), QTime(12, 0, 0, 10));
    EXPECT_EQ(set_clock_try(s), 990);
    EXPECT_TRUE(s.ring.empty());

    now = QDateTime(QDate(2026, 3, 9), QTime(12, 0, 0, 4));
    EXPECT_EQ(set_clock_try(s), 0);
    EXPECT_EQ(get_cmd(s), frames::frame_command("TS260309120000"));
    EXPECT_EQ(get_cmd(s), frames::frame_command("TR"));
    EXPECT_TRUE(get_cmd(s).isEmpty());

    now = QDateTime(QDate(2031, 12, 31), QTime(23, 59, 59, 9));
    EXPECT_EQ(set_clock_try(s), 0);
    EXPECT_EQ(get_cmd(s), frames::frame_command("TS311231235959"));
}

TEST(OperatorCommands, SetClockKeepsTheProgramRunning)
{
    // The PC clock as the test sets it, half a second past a whole one: the
    // setter returns at once and waits with a timer while other work runs;
    // with the clock held still, a setter that waited in place would never
    // return.
    LinkState s;
    QDateTime now(QDate(2031, 5, 6), QTime(7, 8, 9, 500));
    s.pc_time = [&] { return now; };
    ClockSetter setter(s);
    bool other_work_ran = false;
    QTimer::singleShot(0, [&] { other_work_ran = true; });
    setter.start();
    setter.start(); // joins the waiting request
    EXPECT_TRUE(setter.waiting());
    EXPECT_TRUE(s.ring.empty());
    now = QDateTime(QDate(2031, 5, 6), QTime(7, 8, 10, SET_CLOCK_WINDOW_MS - 1));
    ASSERT_TRUE(waitFor([&] { return !s.ring.empty(); }, 30000));
    EXPECT_TRUE(other_work_ran);
    EXPECT_EQ(get_cmd(s), frames::frame_command("TS310506070810"));
    EXPECT_EQ(get_cmd(s), frames::frame_command("TR"));
    EXPECT_TRUE(get_cmd(s).isEmpty());
}

namespace {

struct RecordingTarget : FootswitchTarget {
    FootswitchContext context;
    QStringList actions;
    FootswitchContext footswitch_context() const override { return context; }
    void footswitch_start() override { actions << "start"; }
    void footswitch_unscrew() override { actions << "unscrew"; }
    void footswitch_stop() override { actions << "stop"; }
    void footswitch_validate() override { actions << "validate"; }
};

} // namespace

TEST(FootswitchInput, MidiAndPedalDriveTheTarget)
{
    RecordingTarget target;
    target.context.mode = 4;
    target.context.unscrew_enabled = target.context.reset_enabled = true;
    FootswitchInput input(target);
    for (const char *m : {"\xB0\x01\x7F", "\x90\x01\x7F", "\xB0\x01\x7F", "\xB0\x01\x40"})
        input.midi_message(QByteArray(m, 3));
    EXPECT_EQ(target.actions, (QStringList{"unscrew", "stop"}));

    // The pedal: a press held over ticks acts once; a connect in between
    // lets the next tick act again.
    QTemporaryDir dir;
    const QString js = dir.filePath("js0");
    ASSERT_EQ(::mkfifo(js.toLocal8Bit().constData(), 0600), 0);
    input.set_joystick(std::make_unique<JoystickReader>(QStringList{js}));
    target.actions.clear();
    input.joystick(); // opens the device
    const int fd = ::open(js.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    js_event e{0, 1, JS_EVENT_BUTTON | JS_EVENT_INIT, 0};
    ASSERT_EQ(::write(fd, &e, sizeof e), ssize_t(sizeof e));
    input.joystick();
    input.joystick();
    input.reset_on_connect();
    input.joystick();
    e = {0, 0, JS_EVENT_BUTTON, 0};
    ASSERT_EQ(::write(fd, &e, sizeof e), ssize_t(sizeof e));
    input.joystick();
    ::close(fd);
    EXPECT_EQ(target.actions, (QStringList{"unscrew", "unscrew", "stop"}));
}
