// The sequence editor's rules that need no window: list encodings, the
// picture letterbox and circle, inserting and deleting steps.
#include "sequencer/seq_edit_lists.h"
#include "sequencer/seq_edit_steps.h"
#include "sequencer/step_picture_geometry.h"

#include <gtest/gtest.h>

#include <climits>

TEST(SeqEditLists, EntriesAndStoredValues)
{
    // Circle size: a value that is no entry shows as "30".
    const QStringList sizes = circle_size_items();
    // Ten entries, 5 to 50. A stored value between entries shows the lower one (12 shows "10").
    // Any value outside 5..50 falls back to "30".
    ASSERT_EQ(sizes.size(), 10);
    EXPECT_EQ(sizes.first(), "5");
    EXPECT_EQ(sizes.last(), "50");
    const struct {
        int stored;
        QString shown;
    } size_cases[] = {{12, "10"}, {0, "30"}, {55, "30"}, {-5, "30"}, {5, "5"}, {50, "50"}, {35, "35"}};
    for (const auto &c : size_cases)
        EXPECT_EQ(sizes.at(circle_size_index(c.stored)), c.shown) << c.stored;
    EXPECT_EQ(circle_size_from_index(sizes.indexOf("25")), 25);

    // Age of the check log: the minutes shown are the minutes stored.
    const QStringList ages = check_log_time_items();
    // Sixty-one entries, so index and minutes are the same number from 0 to 60. Unlike the circle
    // size, a value out of range gives -1 rather than a default entry.
    ASSERT_EQ(ages.size(), 61);
    const struct {
        int stored;
        int index; // -1: no entry
    } age_cases[] = {{10, 10}, {0, 0}, {60, 60}, {61, -1}, {-3, -1}};
    for (const auto &c : age_cases)
        EXPECT_EQ(check_log_time_index(c.stored), c.index) << c.stored;
    EXPECT_EQ(ages.at(check_log_time_index(10)), "10");
    for (const QString shown : {"0", "10", "60"})
        EXPECT_EQ(check_log_time_from_index(ages.indexOf(shown)), shown.toInt());

    // A step count n maps to index n - 1, held to 0..99: 0 reads as the first entry and 150 as the
    // last.
    EXPECT_EQ(steps_index(1), 0);
    EXPECT_EQ(steps_index(100), 99);
    EXPECT_EQ(steps_index(0), 0);
    EXPECT_EQ(steps_index(150), 99);
    EXPECT_EQ(steps_from_index(4), 5);

    // Tenths from 0.0 to 10.0, so entry k is k / 10 with one decimal.
    const QStringList tol = tolerance_items();
    ASSERT_EQ(tol.size(), 101);
    EXPECT_EQ(tol[0], "0.0");
    EXPECT_EQ(tol[50], "5.0");
    EXPECT_EQ(tol[100], "10.0");

    // No controller: sixteen programs with empty names.
    const QStringList programs = program_items(16, [](int) { return QString(); });
    // The callback gets the zero-based program index, but labels count from 1. "P<k> " keeps its
    // trailing blank even when the name is empty.
    ASSERT_EQ(programs.size(), 16);
    EXPECT_EQ(programs.first(), "P1 ");
    EXPECT_EQ(programs.last(), "P16 ");
    EXPECT_EQ(program_items(2, [](int k) { return k == 1 ? QString("Final") : QString("Pre"); }),
              QStringList({"P1 Pre", "P2 Final"}));

    EXPECT_EQ(quantity_items().size(), 23);
    EXPECT_EQ(quantity_items()[3], "QR-Field 1");
    EXPECT_EQ(qr_function_items().size(), 21);
    EXPECT_EQ(qr_function_items()[20], "QR Field 20");
}

TEST(SeqEditLists, PositionsShowTenthsAndStoreTheRawValue)
{
    const struct {
        int raw;
        QString text;
    } cases[] = {{1257, "125.7"}, {56, "5.6"}, {0, "0.0"}, {-33, "-3.3"}, {10, "1.0"}};
    // Each case must survive both ways: raw tenths to text and text back to the same raw value.
    for (const auto &c : cases) {
        EXPECT_EQ(position_text(c.raw), c.text);
        EXPECT_EQ(position_from_text(c.text), c.raw);
    }
    // 0.25 is 2.5 tenths, and half to even gives 2. Text that is no number reads as 0.
    EXPECT_EQ(position_from_text("0.25"), 2); // half to even
    EXPECT_EQ(position_from_text("12.34"), 123);
    EXPECT_EQ(position_from_text("junk"), 0);
}

// The view proportion is 1200:488. The shorter side is padded to match and rounded half to even.
// The border is split with the odd pixel below or right: for 4000x1000 the canvas height is 1627,
// so 627 pixels of border split as 313 above and 314 below.
TEST(StepPictureGeometry, LetterboxOnTheViewProportion)
{
    const struct {
        int w, h;
        LetterboxCanvas canvas;
    } cases[] = {
        {4000, 1000, {4000, 1627, 0, 313}}, // wider: 1626.67 rounds up
        {1000, 1000, {2459, 1000, 729, 0}}, // narrower: 2459.02
        {1200, 488, {1200, 488, 0, 0}},     // exactly the proportion
        {600, 244, {600, 244, 0, 0}},
        {300, 61, {300, 122, 0, 30}}, // 122 exactly; odd border goes below
        {1, 1, {2, 1, 0, 0}},         // 2.459 rounds to 2
        {3, 1, {3, 1, 0, 0}},         // 1.22 rounds to 1
        {15, 1, {15, 6, 0, 2}},       // 6.1
        {75, 1, {75, 30, 0, 14}},     // 30.5 rounds to the even 30
        {225, 1, {225, 92, 0, 45}},   // 91.5 rounds to the even 92
    };
    for (const auto &c : cases)
        EXPECT_EQ(letterbox_canvas(c.w, c.h), c.canvas) << c.w << "x" << c.h;
}

TEST(StepPictureGeometry, CircleIsDoubledWithAFifthAsPen)
{
    // Centre (300,144) doubles to (600,288), and size 30 spans 30 each way. The pen is a fifth of
    // the size, 6. For size 5 the span is only 4, and the pen is 1.
    EXPECT_EQ(circle_on_bitmap(300, 144, 30), (CircleOnBitmap{570, 258, 630, 318, 6}));
    EXPECT_EQ(circle_on_bitmap(10, 20, 5), (CircleOnBitmap{16, 36, 24, 44, 1}));
    EXPECT_EQ(circle_on_bitmap(0, 0, 12), (CircleOnBitmap{-12, -12, 12, 12, 2}));
    // Extreme inputs come back held to the int range rather than wrapping.
    EXPECT_EQ(circle_on_bitmap(INT_MIN, INT_MAX, INT_MAX),
              (CircleOnBitmap{INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MAX / 5}));
}

namespace {

// Steps named after their number, with a value of their own per field.
seq_type numbered(int steps)
{
    seq_type s;
    s.steps = steps;
    // Every slot up to sequencer_joints is filled, not just the first `steps`. This lets moves
    // above the step count be checked.
    for (int n = 1; n <= sequencer_joints; ++n) {
        s.step[n].step_name = QString::number(n);
        s.step[n].pgm = n;
        s.step[n].RepairNo = n % 11;
        s.step[n].vacuum = n % 2;
        s.step[n].input = n;
        s.step[n].circle = true;
        s.step[n].circlesize = 45;
    }
    return s;
}

QStringList names(const seq_type &s, int first, int last)
{
    QStringList out;
    for (int n = first; n <= last; ++n)
        out << s.step[n].step_name;
    return out;
}

} // namespace

TEST(SeqEditSteps, InsertCopiesTheShownStepAndMovesTheRestUp)
{
    seq_type s = numbered(5);
    // Inserting at 3 copies step 3 into 4 and shifts the rest up one slot, so slot 100 ends with
    // step 99.
    insert_step(s, 3);
    EXPECT_EQ(s.steps, 6);
    EXPECT_EQ(names(s, 1, 7), QStringList({"1", "2", "3", "3", "4", "5", "6"}));
    EXPECT_EQ(s.step[4].pgm, 3);
    EXPECT_EQ(s.step[100].step_name, "99");

    s = numbered(100);
    insert_step(s, 1);
    // The count stays at 100 when the list is already full.
    EXPECT_EQ(s.steps, 100);
    EXPECT_EQ(names(s, 1, 3), QStringList({"1", "1", "2"}));
    EXPECT_EQ(s.step[100].step_name, "99"); // the old step 100 is lost

    s = numbered(100);
    EXPECT_TRUE(insert_step_moves(100).empty());
    insert_step(s, 100);
    EXPECT_EQ(s.step[100].step_name, "100");
    // Moves run from the top down, 99 to 100 first. Each slot is then read before it is
    // overwritten. Inserting at 100 needs no move.
    EXPECT_EQ(insert_step_moves(1).front(), (StepMove{99, 100}));
    EXPECT_EQ(insert_step_moves(1).back(), (StepMove{1, 2}));
}

TEST(SeqEditSteps, DeleteMovesDownAndClearsTheLastStep)
{
    seq_type s = numbered(5);
    // Later steps move down one slot, and the count drops by one.
    delete_step(s, 3);
    EXPECT_EQ(s.steps, 4);
    EXPECT_EQ(names(s, 1, 5), QStringList({"1", "2", "4", "5", "6"}));
    EXPECT_EQ(s.step[99].step_name, "100");
    const seq_step_type &last = s.step[100];
    EXPECT_EQ(last.step_name, "");
    EXPECT_EQ(last.pgm, 0);
    EXPECT_FALSE(last.circle);
    EXPECT_EQ(last.circlesize, 30);
    EXPECT_EQ(last.arrowendx, 300);
    EXPECT_FALSE(last.vacuum);
    EXPECT_EQ(last.pos_tol, 50);
    // These keep the old step 100's values.
    EXPECT_EQ(last.RepairNo, 100 % 11);
    EXPECT_EQ(last.input, 100);

    // The only step: still one step, now holding what step 2 held.
    s = numbered(1);
    // Deleting the only step leaves the count at 1, never 0, and slot 1 takes slot 2's contents.
    delete_step(s, 1);
    EXPECT_EQ(s.steps, 1);
    EXPECT_EQ(s.step[1].step_name, "2");
    EXPECT_EQ(delete_step_moves(1).front(), (StepMove{2, 1}));
    // Deleting the last slot moves nothing; only the reset of slot 100 applies.
    EXPECT_EQ(delete_step_moves(100).size(), 0u);
}
