/*
 * Drives SequencerMachine through whole runs using fake dialogs, a fake page, a fake IO box and a
 * fake tool. Each manage_sequencer call is one tick of its state machine, and seq_pgm_step holds
 * the current seq_state value. Between ticks the tests set fake inputs and answers, then check
 * LEDs, outputs, the tool inhibit, labels, the result grid and the log files in the temporary
 * folder. The tests cover identifiers per run and per workpiece, quantity rules, check logs, bit
 * and position checks, tightening with repeats, failure choices, the supervisor PIN, modal
 * questions held open, scan steps, stop and sequence loading.
 */
#include "platform/ini_file.h"
#include "sequencer/sequence_file.h"
#include "sequencer/sequencer_machine.h"
#include "support/seq_fakes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <climits>

namespace st = seq_state;

namespace {

seq_step_type stepOf(int type, const QString &name)
{
    seq_step_type s;
    s.step_type = type;
    s.step_name = name;
    return s;
}

// A machine with its fakes, the log folder in a temporary folder and the
// language-file texts 723..727 filled so that their use shows.
class SeqRun : public ::testing::Test {
protected:
    // m receives references to the fakes, which are declared before it and so already built. The
    // default run is one step of type 1 named "Check" with quantity 1.
    SeqRun() : m(messages, dialogs, page, box, tool)
    {
        messages.setDefaults();
        for (int i = 723; i <= 727; ++i)
            messages.set(i, QString("m%1").arg(i));
        tool.log.log_path = dir.path();
        load_default_sequence(m.sequencer);
        m.sequencer.quantity = 1;
        m.sequencer.steps = 1;
        m.sequencer.step[1] = stepOf(1, "Check");
    }

    // One call is one tick of the machine.
    void call(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            m.manage_sequencer();
    }
    // Calls until the machine is in `state`; false after max calls.
    bool until(int state, int max = 200)
    {
        // The state is checked before each tick, so nothing runs if the machine is already there;
        // one last check follows the final tick.
        for (int i = 0; i < max; ++i) {
            if (m.seq_pgm_step == state)
                return true;
            m.manage_sequencer();
        }
        return m.seq_pgm_step == state;
    }
    // The button only asks for the start; the tick after it acts on the request.
    void start()
    {
        m.btnSeqPlayClick();
        call();
    }
    // One rundown of the tool while a tightening step waits in its position
    // check: the status shows it running, its frame arrives, the status
    // shows its end.
    void rundown(int code, int program_no = 1)
    {
        ASSERT_TRUE(until(st::screw_position));
        tool.status = 0;
        call();
        ASSERT_EQ(m.seq_pgm_step, int(st::screw_wait_result));
        result_record rec;
        rec.n = program_no;
        rec.result = code;
        m.add_seq_screw_result(rec, QString("code %1").arg(code));
        tool.status = code;
        call();
    }
    QStringList logFiles() const { return QDir(dir.path()).entryList({"*.log"}, QDir::Files); }
    // Expects exactly one log; with none, value(0) gives an empty name.
    IniFile onlyLog() const
    {
        const QStringList files = logFiles();
        EXPECT_EQ(files.size(), 1);
        return IniFile(dir.filePath(files.value(0)));
    }

    // Declaration order matters: dir and the fakes must come before m, which holds references to
    // them.
    QTemporaryDir dir;
    MessageTable messages;
    FakeSeqDialogs dialogs;
    FakeSeqPage page;
    FakeSeqBox box;
    FakeSeqTool tool;
    SequencerMachine m;
};

} // namespace

TEST_F(SeqRun, OneWorkpieceWithTwoIdentifiersEndsTheRun)
{
    m.sequencer.scans = 2;
    m.sequencer.scan_per_workpiece[2] = false;
    dialogs.id_answers = {"A1", "B1"};
    // Before the start the status is empty and white.
    call(); // the first call shows the stopped state, where nothing is done yet
    EXPECT_EQ(page.labels.status, "");
    EXPECT_EQ(page.labels.status_colour, seq_colours::white);
    // ... and the result grid's titles over no rows yet.
    EXPECT_EQ(m.grid().rows(), 0);
    // Five fixed columns, then three per step: name, result, and the step's date and time, as the
    // first row below shows.
    EXPECT_EQ(m.grid().columnCount(), 5 + 3 * m.sequencer.steps);
    EXPECT_EQ(m.grid().title(0), "No.");
    EXPECT_EQ(m.grid().title(5), "S1 Name");

    start();
    ASSERT_TRUE(until(st::wait_answer));
    // Each identifier is prompted by its scan_id name.
    EXPECT_EQ(dialogs.id_prompts, QStringList({"Scan 1", "Scan 2"}));
    EXPECT_EQ(box.out, IOBOX_BUSY);
    // LED 8 stands for the workpiece (blue while running, green when good, red when not good); LED
    // 9 is read as key 0 in the questions test.
    EXPECT_EQ(box.leds[8].colour, seq_led::blue);
    EXPECT_EQ(box.leds[9].colour, seq_led::green);
    EXPECT_EQ(box.leds[10].colour, seq_led::red);
    EXPECT_TRUE(page.ok_ng);
    EXPECT_TRUE(page.running);
    call();
    EXPECT_EQ(page.labels.status, "Running");
    EXPECT_EQ(page.labels.id1, "A1");
    EXPECT_TRUE(page.labels.scan1_visible);
    EXPECT_EQ(page.labels.id2, "B1");
    EXPECT_EQ(page.labels.stepname, "Check");
    EXPECT_EQ(page.labels.rated, "1");

    // The operator's OK passes the check step, the only step.
    m.bt_seq_okClick();
    ASSERT_TRUE(until(st::run_end));
    // Two ticks past run_end are needed before the machine is stopped.
    call(2);
    EXPECT_FALSE(m.started());
    EXPECT_FALSE(page.running);
    EXPECT_EQ(page.labels.status, "Done");
    EXPECT_EQ(page.labels.count, "1");
    EXPECT_EQ(page.labels.good, "1");
    EXPECT_EQ(box.out, IOBOX_GOOD);
    EXPECT_EQ(box.leds[8].colour, seq_led::green);
    EXPECT_EQ(page.verdicts, QStringList({"OK"}));

    const seq_grid_model &g = m.grid();
    EXPECT_EQ(g.rows(), 1);
    EXPECT_EQ(g.title(6), "S1 Result");
    EXPECT_EQ(g.cell(1, 0), "1");
    EXPECT_EQ(g.cell(1, 1), "A1");
    EXPECT_EQ(g.cell(1, 2), "OK");
    EXPECT_EQ(g.colour(1, 2), seq_colours::light_green);
    EXPECT_EQ(g.cell(1, 3), "2024-03-05");
    EXPECT_EQ(g.cell(1, 4), "10:45:00");
    EXPECT_EQ(g.cell(1, 5), "Check");
    EXPECT_EQ(g.cell(1, 7), "2024-03-05 10:45:00");

    // The name is built from both identifiers and the serial, and ends in PASS.
    EXPECT_EQ(logFiles(), QStringList({"A1_B1_S0815_2024-03-05_10-45-00_PASS.log"}));
    const IniFile log = onlyLog();
    EXPECT_EQ(log.readString("COMMON", "ID2", ""), "B1");
    EXPECT_EQ(log.readString("STEP1", "TYPE_STRING", ""), "OTHER");
}

TEST_F(SeqRun, EndlessRunKeepsPerRunIdentifiers)
{
    // Quantity 2 gives a run with no fixed count: it is still going after three workpieces, and
    // the rated label shows the infinity sign.
    m.sequencer.quantity = 2;
    m.sequencer.scans = 2;
    m.sequencer.scan_per_workpiece[2] = false;
    m.sequencer.step[1] = stepOf(3, "Press");
    m.sequencer.step[1].input = 3;
    dialogs.id_answers = {"A1", "B", "A2", "A3"};
    start();
    // Step type 3 waits for the input numbered by input; input 3 is bit value 8 in box.in.
    ASSERT_TRUE(until(st::wait_input_bit));
    // Bit value 4 is a different input and does not end the wait; LED 11 stays yellow meanwhile.
    box.in = 4; // another input
    call(5);
    EXPECT_EQ(m.seq_pgm_step, int(st::wait_input_bit));
    EXPECT_EQ(box.leds[11].colour, seq_led::yellow);
    box.in = 8 | 4;
    for (int i = 0; i < 200 && m.seq_total < 3; ++i)
        call();
    EXPECT_EQ(m.seq_total, 3);
    EXPECT_TRUE(m.started());
    EXPECT_EQ(page.labels.rated, QString(QChar(0x221E)));
    // The per-run second identifier is asked only once, while Scan 1 is asked for every workpiece.
    EXPECT_EQ(dialogs.id_prompts, QStringList({"Scan 1", "Scan 2", "Scan 1", "Scan 1"}));
    EXPECT_EQ(m.grid().cell(3, 1), "A3");
    EXPECT_EQ(m.seq_id[2], "B");
}

TEST_F(SeqRun, QuantityRules)
{
    struct Case {
        int quantity;
        const char *field;
        bool ok;
        int typed;
        int rated;
        bool message;
    };
    // Quantity 0 asks the operator for a count. Quantity 1 makes one workpiece. Quantities 3 and 4
    // read the tool's fields 1 and 2. Invalid text, and quantities 23 and -1, show "Not a valid
    // number" and make nothing.
    const Case cases[] = {
        {0, "", true, 3, 3, false},    {0, "", true, 0, 0, false},  {1, "", true, 0, 1, false},
        {3, "12", true, 0, 12, false}, {4, "7", true, 0, 7, false}, {3, "ab", true, 0, 0, true},
        {23, "5", true, 0, 0, true},   {-1, "5", true, 0, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.quantity);
        m.seq_rated = 9; // the last run's count plays no part
        m.sequencer.quantity = c.quantity;
        tool.fields = {};
        // Field index q-2 held to 1..20: quantity 3 reads field 1, quantity 23 and -1 read fields
        // 20 and 1.
        tool.fields[size_t(qBound(1, c.quantity - 2, 20))] = c.field;
        dialogs.count_ok_result = c.ok;
        dialogs.count_answer = c.typed;
        dialogs.boxes.clear();
        dialogs.count_shown = false;
        start();
        ASSERT_TRUE(until(st::begin_workpieces));
        EXPECT_EQ(dialogs.count_shown, c.quantity == 0);
        EXPECT_EQ(m.seq_rated, c.rated);
        EXPECT_EQ(dialogs.boxes, c.message ? QStringList({"Not a valid number"}) : QStringList());
        // Stop and one tick put the machine back to its start state before the next case.
        m.btnSeqstopClick();
        call();
    }
    // No workpiece to make: the run ends without a result file.
    m.sequencer.quantity = 0;
    dialogs.count_answer = 0;
    start();
    ASSERT_TRUE(until(st::run_end));
    call();
    EXPECT_FALSE(m.started());
    EXPECT_TRUE(logFiles().isEmpty());

    // Cancel ends the run before it began.
    dialogs.count_ok_result = false;
    dialogs.count_answer = 5;
    start();
    call(4);
    EXPECT_FALSE(m.started());
    EXPECT_EQ(m.seq_pgm_step, int(st::start));
}

TEST_F(SeqRun, CheckLogDecidesTheWorkpiece)
{
    // German locale, so that the check-log date in day.month.year form parses; it is reset to C at
    // the end.
    QLocale::setDefault(QLocale("de_DE"));
    m.sequencer.scans = 1;
    m.sequencer.check_log = true;
    m.sequencer.check_log_path = dir.path();
    m.sequencer.check_log_time = 10;
    struct Case {
        const char *content; // nullptr: no file
        const char *message;
        bool passes;
    };
    // The check file is named after the first identifier plus ".txt" and holds
    // identifier;time;date. With the run at 10:45:00 (as the first test's grid shows) and a window
    // of 10, 10:40 passes, 10:15 and the later 11:15 give m727, bad time text gives m726 and a
    // missing file gives m725.
    const Case cases[] = {
        {nullptr, "m725", false},
        {"S1;10:15:00;05.03.2024", "m727", false},
        {"S1;11:15:00;05.03.2024", "m727", false},
        {"S1;xx;05.03.2024", "m726", false},
        {"S1;10:40:00;05.03.24", "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        QFile::remove(dir.filePath("A1.txt"));
        if (c.content) {
            QFile f(dir.filePath("A1.txt"));
            f.open(QIODevice::WriteOnly);
            f.write(c.content);
        }
        for (const QString &f : logFiles())
            QFile::remove(dir.filePath(f));
        dialogs.boxes.clear();
        dialogs.id_answers = {"A1"};
        dialogs.remove_part_shown = 0;
        m.seq_total = 0;
        start();
        if (c.passes) {
            ASSERT_TRUE(until(st::wait_answer));
            EXPECT_TRUE(dialogs.boxes.isEmpty());
        } else {
            // A failure ends the workpiece after the one scan, asks for the part to be removed,
            // and logs ID1 with zero steps and FAILED.
            ASSERT_TRUE(until(st::workpiece_end));
            EXPECT_EQ(dialogs.boxes, QStringList({c.message}));
            EXPECT_EQ(m.seq_scan_count, 1);
            call();
            EXPECT_EQ(dialogs.remove_part_shown, 1);
            const IniFile log = onlyLog();
            EXPECT_EQ(log.readString("COMMON", "ID1", ""), "A1");
            EXPECT_EQ(log.readString("COMMON", "STEPS", ""), "0");
            EXPECT_EQ(log.readString("COMMON", "RESULT_STRING", ""), "FAILED");
        }
        m.btnSeqstopClick();
        call();
    }
    // Restores the C locale so later tests parse as before.
    QLocale::setDefault(QLocale::c());
}

TEST_F(SeqRun, BitCheckShowsWhichBitToTake)
{
    seq_step_type &s = m.sequencer.step[1];
    s = stepOf(0, "Screw");
    s.check_bit = true;
    s.bit = 2;
    // Holders 2 and 5 are empty: 2 is the bit the step wants, 5 is a second bit taken by mistake.
    box.holders[2] = box.holders[5] = false;
    start();
    ASSERT_TRUE(until(st::screw_bit_check));
    call(3);
    EXPECT_EQ(m.seq_pgm_step, int(st::screw_bit_check));
    // The wanted bit blinks green and the wrongly taken one blinks red; a holder whose bit is
    // present stays off. The tool stays inhibited with 7 meanwhile.
    EXPECT_EQ(box.leds[2].colour, seq_led::green);
    EXPECT_TRUE(box.leds[2].blink);
    EXPECT_EQ(box.leds[5].colour, seq_led::red);
    EXPECT_TRUE(box.leds[5].blink);
    EXPECT_EQ(box.leds[0].colour, seq_led::off);
    EXPECT_EQ(dialogs.bit_messages.last(), "m723");
    EXPECT_EQ(tool.inhibit, 7);

    // With bit 5 back, the check passes within three ticks, the message hides and LED 2 turns
    // solid green.
    box.holders[5] = true;
    ASSERT_TRUE(until(st::screw_position, 3));
    EXPECT_FALSE(dialogs.bit_message_visible);
    EXPECT_EQ(box.leds[2].colour, seq_led::green);
    EXPECT_FALSE(box.leds[2].blink);
    EXPECT_EQ(box.leds[5].colour, seq_led::off);
    call();
    // In the position state the tool is released with 2.
    EXPECT_EQ(tool.inhibit, 2);

    // The bit put back while the tool was released: inhibited at once.
    box.holders[2] = true;
    call();
    EXPECT_EQ(m.seq_pgm_step, int(st::screw_bit_check));
    EXPECT_EQ(tool.inhibit, 7);
    call();
    EXPECT_EQ(dialogs.bit_messages.last(), "m724");
    EXPECT_EQ(box.leds[2].colour, seq_led::green);
    EXPECT_TRUE(box.leds[2].blink);
}

TEST_F(SeqRun, PositionDecidesTheRelease)
{
    struct Case {
        bool check_pos, left, repeat;
        int x, y;
        int inhibit;
    };
    // The left target is (1000,500) with tolerance 50. (1030,540) is exactly 50 away and not
    // inside. (1036,535) is about 50.2 away. (1035,535) is about 49.5 away and releases the tool.
    // The right target (2000,100) is about 14 from (2010,90).
    const Case cases[] = {
        {true, true, false, 1030, 540, 7},  // 50: not inside
        {true, true, false, 1036, 535, 7},  // 50.2
        {true, true, false, 1035, 535, 2},  // 49.5
        {true, false, false, 1035, 535, 7}, // the right arm's target is elsewhere
        {true, false, false, 2010, 90, 2},  {false, true, false, 0, 0, 2},
        {true, true, true, 1000, 500, 0}, // repeat mode: unscrewing allowed too
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.left ? " left" : " right"));
        seq_step_type &s = m.sequencer.step[1];
        s = stepOf(0, "Screw");
        s.check_pos = c.check_pos;
        s.pos_xl = 1000;
        s.pos_yl = 500;
        s.pos_xr = 2000;
        s.pos_yr = 100;
        s.pos_tol = 50;
        box.left = c.left;
        box.x = c.x;
        box.y = c.y;
        start();
        ASSERT_TRUE(until(st::screw_position));
        // Repeat mode is set only after reaching the position state and applies on the next tick.
        m.seq_rep_mode = c.repeat;
        call();
        EXPECT_EQ(tool.inhibit, c.inhibit);
        // The active arm's label turns red when held and lime when released; the other arm stays
        // white.
        const uint32_t active = c.inhibit == 7 ? seq_colours::red : seq_colours::lime;
        EXPECT_EQ(page.labels.left_colour, c.left ? active : seq_colours::white);
        EXPECT_EQ(page.labels.right_colour, c.left ? seq_colours::white : active);
        m.btnSeqstopClick();
        call();
    }
    // Positions are shown divided by 10 with one decimal: pos_xl 1000 shows "100.0", pos_yr 100
    // shows "10.0".
    EXPECT_EQ(page.labels.xl, "100.0");
    EXPECT_EQ(page.labels.yr, "10.0");
}

TEST_F(SeqRun, GoodTighteningWithAutostart)
{
    m.sequencer.steps = 2;
    seq_step_type &s = m.sequencer.step[1];
    s = stepOf(0, "Screw");
    s.pgm = 3;
    s.autostart = true;
    s.vacuum = true;
    s.circle = true;
    m.sequencer.step[2].vacuum = true;
    start();
    ASSERT_TRUE(until(st::screw_position));
    // Reaching the position selects the step's program 3, switches on the vacuum and captures
    // once.
    EXPECT_EQ(tool.selected, QList<int>({3}));
    EXPECT_EQ(box.out & IOBOX_VACUUM, IOBOX_VACUUM);
    EXPECT_EQ(tool.captures, 1);
    call();
    // Autostart starts the tool on the next tick, and only once over the three ticks that follow.
    EXPECT_EQ(tool.starts, 1);
    EXPECT_EQ(m.seq_pgm_step, int(st::screw_wait_result));
    call(3);
    EXPECT_EQ(tool.starts, 1);

    // While the curve is not saved, the machine waits in screw_wait_curve with the tool held.
    tool.saved = false; // the curve is still being saved
    result_record rec;
    rec.n = 4;
    rec.result = 1;
    rec.torque[16] = 2.5;
    m.add_seq_screw_result(rec, "OK");
    tool.status = 1;
    call(3);
    EXPECT_EQ(m.seq_pgm_step, int(st::screw_wait_curve));
    EXPECT_EQ(tool.inhibit, 7);
    // The vacuum stays on because step 2 also asks for it.
    EXPECT_EQ(box.out & IOBOX_VACUUM, IOBOX_VACUUM); // the next step wants it
    tool.saved = true;
    call(2);
    EXPECT_EQ(page.circles, QList<uint32_t>({seq_colours::lime}));
    EXPECT_EQ(m.grid().cell(1, 6), "OK");
    EXPECT_EQ(m.seq_step, 2);
    // The step's torque[0] takes the frame's total at index 16, and programm takes the frame's n.
    EXPECT_EQ(m.seq_results.step[1].torque[0], 2.5);
    EXPECT_EQ(m.seq_results.step[1].programm, 4);
}

// In repeat mode the unscrewing of the failed screw reports a frame too;
// only the tightening's own frame may end the step.
TEST_F(SeqRun, RepeatedTighteningWaitsForItsOwnFrame)
{
    seq_step_type &s = m.sequencer.step[1];
    s = stepOf(0, "Screw");
    s.pgm = 1;
    s.RepairPgm = 5;
    // Choice 1 is the retry (0 ends, 2 skips, as FailureChoices uses them).
    dialogs.error_choices = {1};
    start();
    rundown(23, 2);
    ASSERT_TRUE(until(st::screw_position));
    EXPECT_TRUE(m.seq_rep_mode);
    EXPECT_EQ(m.step_retries, 1);
    // The retry selects the repair program 5 after the step's program 1, and the grid shows the
    // failure as "N.G.".
    EXPECT_EQ(tool.selected, QList<int>({1, 5}));
    EXPECT_EQ(m.grid().cell(1, 6), "N.G.");
    call();
    // In repeat mode the tool is released with 0.
    EXPECT_EQ(tool.inhibit, 0);

    // The unscrewing: its status and its frame do not begin the step.
    tool.status = 0;
    // Program 256 and frame n 258 stand for the unscrewing; neither its status nor its frame ends
    // the step, and the stored code stays 23.
    tool.program = 256;
    result_record unscrew;
    unscrew.n = 258;
    unscrew.result = 1;
    m.add_seq_screw_result(unscrew, "OK");
    tool.status = 1;
    call(3);
    EXPECT_EQ(m.seq_pgm_step, int(st::screw_position));
    EXPECT_FALSE(m.seq_result_received);
    EXPECT_EQ(m.seq_results.step[1].result, 23);

    tool.program = 5;
    // The repeated tightening passes with frame n 6, so the log shows result 1, one retry and
    // program 6.
    rundown(1, 6);
    ASSERT_TRUE(until(st::run_end));
    const IniFile log = onlyLog();
    EXPECT_EQ(log.readString("STEP1", "RESULT", ""), "1");
    EXPECT_EQ(log.readString("STEP1", "RETRIES", ""), "1");
    EXPECT_EQ(log.readString("STEP1", "PROGRAM", ""), "6");
    EXPECT_EQ(log.readString("COMMON", "RESULT", ""), "1");
}

TEST_F(SeqRun, FailureChoices)
{
    struct Case {
        const char *name;
        int repair_no;
        bool pickup_before;
        std::deque<int> choices;
        QList<bool> offered;
        int result;  // seq_result at the end
        int steps;   // STEPS of the result file
        int retries; // RETRIES of the failed step
    };
    // Going back to the pick-up counts twice against the repair count.
    const Case cases[] = {
        {"no retry", 0, false, {0}, {false}, 23, 2, 0},
        {"two retries", 2, false, {1, 1, 0}, {true, true, false}, 23, 2, 2},
        {"retry via pick-up", 2, true, {1, 0}, {true, false}, 23, 2, 2},
        {"skip", 10, false, {2}, {true}, 23, 3, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &f : logFiles())
            QFile::remove(dir.filePath(f));
        m.sequencer.steps = 3;
        m.sequencer.step[1] = stepOf(c.pickup_before ? 2 : 1, "Before");
        m.sequencer.step[2] = stepOf(0, "Screw");
        m.sequencer.step[2].RepairNo = c.repair_no;
        m.sequencer.step[3] = stepOf(3, "After");
        // An input is kept set for the After step of type 3.
        box.in = 1;
        dialogs.error_choices = c.choices;
        dialogs.retry_offered.clear();
        dialogs.remove_part_shown = 0;
        m.seq_total = 0;
        start();
        for (size_t i = 0; i < c.choices.size(); ++i) {
            // Without a pick-up step, step 1 is a check that needs the operator's OK on the first
            // pass only.
            if (!c.pickup_before && i == 0) {
                ASSERT_TRUE(until(st::wait_answer));
                m.bt_seq_okClick();
            }
            rundown(23);
            ASSERT_TRUE(until(st::step_error));
            call();
        }
        ASSERT_TRUE(until(st::run_end));
        EXPECT_EQ(dialogs.retry_offered, c.offered);
        EXPECT_EQ(m.seq_result, c.result);
        EXPECT_EQ(m.seq_error_step, 2);
        EXPECT_EQ(dialogs.remove_part_shown, 1);
        EXPECT_EQ(m.seq_ng, 1);
        const IniFile log = onlyLog();
        EXPECT_EQ(log.readString("COMMON", "STEPS", ""), QString::number(c.steps));
        EXPECT_EQ(log.readString("STEP2", "RESULT_STRING", ""), "FAIL");
        EXPECT_EQ(log.readString("STEP2", "RETRIES", ""), QString::number(c.retries));
        m.btnSeqstopClick();
        call();
    }
}

TEST_F(SeqRun, SupervisorPinBeforeTheChoice)
{
    m.sequencer.supervisorunlock = true;
    m.sequencer.unlockpin = "6047";
    m.sequencer.step[1] = stepOf(0, "Screw");
    // Empty, wrong and trailing-space answers are refused; only the exact PIN lets the choice be
    // shown, after four prompts.
    dialogs.pin_answers = {"", "6046", "6047 ", "6047"};
    dialogs.error_choices = {0};
    start();
    rundown(25);
    ASSERT_TRUE(until(st::workpiece_end));
    EXPECT_EQ(dialogs.pins_asked, 4);
    EXPECT_EQ(dialogs.retry_offered.size(), 1);
}

TEST_F(SeqRun, OtherStepNgEndsTheWorkpiece)
{
    m.sequencer.steps = 2;
    m.sequencer.step[2] = stepOf(1, "Never");
    start();
    ASSERT_TRUE(until(st::wait_answer));
    m.bt_seq_ngClick();
    ASSERT_TRUE(until(st::run_end));
    // Other steps show "N.G" without the final dot. Column 8 is step 2's name, left empty because
    // step 2 never ran.
    EXPECT_EQ(m.grid().cell(1, 6), "N.G");
    EXPECT_EQ(m.grid().colour(1, 6), seq_colours::light_red);
    EXPECT_EQ(m.grid().cell(1, 8), "");
    EXPECT_EQ(m.grid().cell(1, 2), "N.G");
    EXPECT_EQ(dialogs.remove_part_shown, 1);
    EXPECT_EQ(box.out, IOBOX_NOT_GOOD);
    EXPECT_EQ(box.leds[8].colour, seq_led::red);
    EXPECT_FALSE(page.ok_ng);
    EXPECT_EQ(onlyLog().readString("COMMON", "RESULT", ""), "2");
}

// A modal question is shown after the tick that asked it and the link runs
// on beneath it: the machine waits in its state meanwhile, serving no
// request, and the first call after the answer acts on it as the state did
// when the question returned at once; a stop asked for meanwhile follows.
TEST_F(SeqRun, QuestionsHoldTheMachineUntilAnswered)
{
    enum class Question { step_error, remove_part, check_log, quantity };
    struct Case {
        const char *name;
        Question question;
        int waits_in;
    };
    const Case cases[] = {
        {"step error", Question::step_error, st::step_error},
        {"remove part", Question::remove_part, st::workpiece_end},
        {"check-log message", Question::check_log, st::workpiece_end},
        {"not a valid number", Question::quantity, st::begin_workpieces},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &f : logFiles())
            QFile::remove(dir.filePath(f));
        m.sequencer.scans = 0;
        m.sequencer.check_log = false;
        m.sequencer.quantity = 1;
        m.sequencer.step[1] = stepOf(1, "Check");
        box.leds = {};
        // Fresh fakes for each case; hold_questions keeps every question open until
        // answer_questions.
        dialogs = FakeSeqDialogs();
        dialogs.hold_questions = true;
        m.seq_total = m.seq_ng = 0;
        switch (c.question) {
        case Question::step_error:
            m.sequencer.step[1] = stepOf(0, "Screw");
            dialogs.error_choices = {2}; // SKIP
            start();
            rundown(23);
            ASSERT_TRUE(until(st::step_error));
            call();
            break;
        case Question::remove_part:
            start();
            ASSERT_TRUE(until(st::wait_answer));
            m.bt_seq_ngClick();
            ASSERT_TRUE(until(st::workpiece_end));
            call();
            break;
        case Question::check_log:
            m.sequencer.scans = 1;
            m.sequencer.check_log = true;
            m.sequencer.check_log_path = dir.filePath("none");
            dialogs.id_answers = {"A1"};
            start();
            for (int i = 0; i < 50 && dialogs.boxes.isEmpty(); ++i)
                call();
            break;
        case Question::quantity:
            m.sequencer.quantity = 3;
            tool.fields = {};
            tool.fields[1] = "ab";
            start();
            for (int i = 0; i < 10 && dialogs.boxes.isEmpty(); ++i)
                call();
            break;
        }
        ASSERT_TRUE(dialogs.question_open());
        ASSERT_EQ(m.seq_pgm_step, c.waits_in);
        const seq_led key0 = box.leds[9].colour, workpiece = box.leds[8].colour;
        const int inhibit = tool.inhibit, outputs = box.out;
        // A stop asked for while the question is open must wait for the answer.
        m.seq_stop_request = true;
        call(20);
        EXPECT_EQ(m.seq_pgm_step, c.waits_in);
        EXPECT_TRUE(m.started());
        EXPECT_EQ(box.leds[9].colour, key0);
        EXPECT_EQ(box.leds[8].colour, workpiece);
        EXPECT_EQ(tool.inhibit, inhibit);
        EXPECT_EQ(box.out, outputs);
        // Exactly one question was shown, whichever kind it is.
        EXPECT_EQ(dialogs.remove_part_shown + dialogs.retry_offered.size() + dialogs.boxes.size(), 1);
        EXPECT_TRUE(logFiles().isEmpty());

        // The first tick after the answer acts on it.
        dialogs.answer_questions();
        call();
        switch (c.question) {
        case Question::step_error: // skipped: the failure is the verdict
            EXPECT_EQ(m.seq_step, 2);
            EXPECT_EQ(m.seq_result, 23);
            EXPECT_EQ(box.leds[9].colour, seq_led::off);
            break;
        case Question::remove_part: // the part taken out: outputs, count, file
            EXPECT_EQ(m.seq_total, 1);
            EXPECT_EQ(box.out, IOBOX_NOT_GOOD);
            EXPECT_EQ(logFiles().size(), 1);
            break;
        case Question::check_log: // the not-good workpiece ends
            EXPECT_EQ(m.seq_ng, 1);
            EXPECT_EQ(dialogs.remove_part_shown, 1);
            break;
        case Question::quantity: // nothing to make
            EXPECT_EQ(m.seq_rated, 0);
            EXPECT_EQ(box.leds[8].colour, seq_led::blue);
            break;
        }
        if (!dialogs.question_open()) {
            EXPECT_FALSE(m.started()); // the stop, after the answer
        } else {                       // the remove-part question the check-log failure leads to
            dialogs.answer_questions();
            call();
            EXPECT_EQ(logFiles().size(), 1);
            EXPECT_FALSE(m.started());
        }
    }
}

TEST_F(SeqRun, ScanStepFillsTheIdentifier)
{
    m.sequencer.scans = 1;
    m.sequencer.step[1] = stepOf(4, "Scan label");
    // scan_id 2 fills identifier slot 3 of the result record, not of seq_id.
    m.sequencer.step[1].scan_id = 2;
    dialogs.id_answers = {"A1"};
    start();
    ASSERT_TRUE(until(st::wait_scan));
    EXPECT_TRUE(m.scan_required());
    call(3);
    m.take_scan("XYZ");
    ASSERT_TRUE(until(st::run_end));
    EXPECT_EQ(m.seq_results.id[3], "XYZ");
    EXPECT_EQ(m.seq_id[3], "");
    EXPECT_EQ(onlyLog().readString("COMMON", "ID3", ""), "XYZ");
}

TEST_F(SeqRun, StopRestoresTheInhibitWhileTheSequencerIsOn)
{
    for (bool enabled : {true, false}) {
        tool.enabled = enabled;
        m.sequencer.step[1] = stepOf(0, "Screw");
        start();
        ASSERT_TRUE(until(st::screw_position));
        call();
        ASSERT_EQ(tool.inhibit, 2);
        ASSERT_EQ(box.out & IOBOX_BUSY, IOBOX_BUSY);
        m.btnSeqstopClick();
        EXPECT_FALSE(page.running);
        call();
        EXPECT_FALSE(m.started());
        // After the stop the inhibit goes back to 7 only while tool.enabled is set, and the busy
        // output is cleared in both cases.
        EXPECT_EQ(tool.inhibit, enabled ? 7 : 2);
        EXPECT_EQ(box.out & IOBOX_BUSY, 0);
    }
}

TEST_F(SeqRun, ProgramOutsideTheListIsNotChosen)
{
    m.sequencer.step[1] = stepOf(0, "Screw");
    // Program 16 is not selected at all.
    m.sequencer.step[1].pgm = 16;
    start();
    ASSERT_TRUE(until(st::screw_position));
    EXPECT_TRUE(tool.selected.isEmpty());
}

TEST_F(SeqRun, UnwritableResultFileEndsTheWorkpieceNormally)
{
    QFile blocker(dir.filePath("blocked")); // where the result folder would be made
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A file stands where the log folder would be made, so writing the result fails.
    tool.log.log_path = dir.filePath("blocked/logs");
    m.sequencer.quantity = 2;
    start();
    ASSERT_TRUE(until(st::wait_answer));
    m.bt_seq_okClick();
    ASSERT_TRUE(until(st::identifier_turn));
    // The workpiece is still counted, one notice is shown, and the run goes on to the next
    // identifier.
    EXPECT_EQ(m.seq_total, 1);
    EXPECT_EQ(dialogs.notices.size(), 1);
    EXPECT_TRUE(m.started());
}

TEST_F(SeqRun, LoadingASequence)
{
    m.sequencer.Productname = "Old";
    // A missing file fails with a message and leaves the loaded sequence and its label unchanged.
    EXPECT_FALSE(m.load_sequence(dir.filePath("none.sps")));
    EXPECT_EQ(dialogs.boxes, QStringList({"Unable to open sequencer file!"}));
    EXPECT_EQ(m.sequencer.Productname, "Old");
    EXPECT_EQ(page.labels.productname, "Old");

    {
        IniFile ini(dir.filePath("body.sps"));
        ini.writeString("General", "Productname", "Body");
        ini.writeString("General", "Steps", "1");
        ini.writeString("Step1", "Picture1", "1-1.bmp");
        ASSERT_TRUE(ini.save());
    }
    page.labels.count = "5";
    // A successful load sets the file name and the product label, clears the count, and finds the
    // first picture in the sequence's picture folder.
    EXPECT_TRUE(m.load_sequence(dir.filePath("body.sps")));
    EXPECT_EQ(m.sequencer_filename, dir.filePath("body.sps"));
    EXPECT_EQ(page.labels.productname, "Body");
    EXPECT_EQ(page.labels.count, "");
    EXPECT_FALSE(page.mirrors);
    EXPECT_EQ(page.first_picture, dir.filePath("body/1-1.bmp"));
}

TEST(SeqGeometry, CircleAndDistance)
{
    // Size 30 at (300,144) on a 1200 by 488 area gives a box from (570,258) to (630,318): centre
    // (600,288) with half-width 30, and a pen of 6.
    const seq_circle_box b = seq_circle_geometry({true, 30, 300, 144}, 1200, 488);
    EXPECT_EQ(b.pen, 6);
    EXPECT_EQ(b.left, 570);
    EXPECT_EQ(b.top, 258);
    EXPECT_EQ(b.right, 630);
    EXPECT_EQ(b.bottom, 318);
    // The distance is truncated: 49.5 gives 49 and 50.2 gives 50.
    EXPECT_EQ(seq_arm_distance(1035, 535, 1000, 500), 49);
    EXPECT_EQ(seq_arm_distance(1036, 535, 1000, 500), 50);
    // Distances that would overflow are held at INT_MAX.
    EXPECT_EQ(seq_arm_distance(1000, 500, INT_MIN, 500), INT_MAX);
    EXPECT_EQ(seq_arm_distance(-1000, -1000, INT_MAX, INT_MAX), INT_MAX);
    // A hand-edited circle far off the picture stays off it.
    const seq_circle_box far = seq_circle_geometry({true, INT_MAX, INT_MIN, INT_MAX}, 1200, 488);
    // Extreme values are held at the int limits rather than wrapping round onto the picture.
    EXPECT_EQ(far.left, INT_MIN);
    EXPECT_EQ(far.bottom, INT_MAX);
    EXPECT_EQ(far.right, INT_MIN);
}
