/*
 * Tests how parameter answers from the controller are decoded into ParamState. Each answer is
 * built as framed text: PG, a 4-hex program, a 4-hex step (FFFF for the program table) and a 4-hex
 * selector. Selector FFFF marks which numbers exist, FFFE carries bulk records, and any other
 * value is a single number. The calibration (CG) and basic (BG) answers drop the program and step
 * fields and use 00FF as their list selector. A last test checks what reset_tables sets back and
 * what it keeps.
 */
#include "app/unwired.h"
#include "link/frames.h"
#include "link/param_answers.h"

#include <gtest/gtest.h>

namespace {

QByteArray answer(const QByteArray &text)
{
    return frames::frame_command(text); // checksums are never checked
}

QByteArray h8(int32_t v)
{
    return frames::hex(v, 8);
}

// One bulk record is 28 characters: a 4-hex number, then value, min and max as 8-hex fields.
QByteArray record(int n, int32_t value, int32_t min, int32_t max)
{
    return frames::hex(n, 4) + h8(value) + h8(min) + h8(max);
}

} // namespace

// A list answer sets implemented for each listed number and clears every other entry, so the
// preset number 5 ends up false.
TEST(ProgramAnswers, ListsMarkOnlyListedNumbers)
{
    ParamState s;
    s.program_params[5].implemented = true;
    parse_param_cmd(s, 0,
                    answer("PG0000FFFFFFFF"
                           "0000"
                           "0003"
                           "00F0"
                           "0123"));
    for (int n = 0; n < PARAM_COUNT; ++n)
        EXPECT_EQ(s.program_params[size_t(n)].implemented, n == 0 || n == 3 || n == 0xF0) << n;

    // The preset step entry must be cleared as well, like the program entry above.
    s.step_params[7][2].implemented = true;
    // Whatever step the list answer names, it marks all sixteen.
    parse_param_cmd(s, 0,
                    answer("PG00000005FFFF"
                           "0001"
                           "0004"));
    for (const ParamTable &t : s.step_params) {
        EXPECT_TRUE(t[1].implemented && t[4].implemented);
        EXPECT_FALSE(t[2].implemented);
    }
}

// Number 0xF0 in a program bulk answer is followed by a 24-character text instead of three
// numbers; the blanks around it are trimmed.
TEST(ProgramAnswers, BulkRecordsNumbersAndTexts)
{
    ParamState s;
    QByteArray text = "PG0000FFFFFFFE" + record(1, 25, 0, 100) + record(4, -5, -100, 16000) + "00F0" +
                      QByteArray("  Tightening A          ").leftJustified(24, ' ');
    parse_param_cmd(s, 0, answer(text));
    EXPECT_EQ(s.program_params[1].Value, 25);
    // A bulk answer sets original_value as well as Value.
    EXPECT_EQ(s.program_params[1].original_value, 25);
    EXPECT_EQ(s.program_params[1].max, 100);
    EXPECT_EQ(s.program_params[4].Value, -5);
    EXPECT_EQ(s.program_params[4].min, -100);
    EXPECT_EQ(s.program_params[0xF0].text, QStringLiteral("Tightening A"));
    EXPECT_EQ(s.program_params[0xF0].original_text, QStringLiteral("Tightening A"));

    // 80 records: at most 2048 characters, so only the first 73 are taken.
    QByteArray many = "PG0000FFFFFFFE";
    for (int n = 0; n < 80; ++n)
        many += record(n, n + 1000, 0, 9999);
    ParamState t;
    parse_param_cmd(t, 0, answer(many));
    EXPECT_EQ(t.program_params[72].Value, 1072);
    EXPECT_EQ(t.program_params[73].Value, 0);

    // Step bulk: every record numeric, out-of-table steps skipped.
    parse_param_cmd(t, 0, answer("PG00000003FFFE" + record(3, 16000, 0, 32000) + record(0xF0, 7, 0, 9)));
    EXPECT_EQ(t.step_params[3][3].Value, 16000);
    EXPECT_EQ(t.step_params[3][0xF0].Value, 7);
    parse_param_cmd(t, 0, answer("PG00000010FFFE" + record(3, 1, 0, 32000)));
    parse_param_cmd(t, 0, answer("PG0000FFFDFFFE" + record(3, 1, 0, 32000)));
    for (int k = 0; k < STEP_COUNT; ++k)
        EXPECT_EQ(t.step_params[size_t(k)][3].Value, k == 3 ? 16000 : 0) << k;
}

TEST(ProgramAnswers, SingleValuesAndNames)
{
    // Records every program_name_changed call so the test can check which programs the parser
    // reports as renamed.
    struct Names : Unwired {
        std::vector<int> renamed;
        void program_name_changed(int p) override { renamed.push_back(p); }
    } names;
    ParamState s;
    s.window = &names;
    const std::vector<int> &renamed = names.renamed;

    // A value answer for another program still lands in the edited table.
    parse_param_cmd(s, 2, answer("PG0005FFFF0003" + h8(-1) + h8(-10) + h8(3600)));
    EXPECT_EQ(s.program_params[3].Value, -1);
    EXPECT_EQ(s.program_params[3].min, -10);
    EXPECT_EQ(s.program_params[3].max, 3600);

    // A name answer for another program changes only the names.
    parse_param_cmd(s, 2, answer("PG0005FFFF00F0" + QByteArray("Other").leftJustified(24, ' ')));
    EXPECT_EQ(s.program_names[5], QStringLiteral("Other"));
    EXPECT_EQ(s.program_params[0xF0].text, QString());
    parse_param_cmd(s, 2, answer("PG0002FFFF00F0" + QByteArray(" Mine").leftJustified(24, ' ')));
    EXPECT_EQ(s.program_params[0xF0].text, QStringLiteral("Mine"));
    EXPECT_EQ(s.program_names[2], QStringLiteral("Mine"));
    // Program numbers beyond the name table are skipped.
    parse_param_cmd(s, 0x200, answer("PG0200FFFF00F0" + QByteArray("Far").leftJustified(24, ' ')));
    // Only programs 5 and 2 are reported; the skipped program 0x200 raises no call.
    EXPECT_EQ(renamed, (std::vector<int>{5, 2}));
    // Index 2 is shown one-based, so it reads "3: Mine".
    EXPECT_EQ(program_selector_text(2, s.program_names[2]), QStringLiteral("3: Mine"));

    // Step single value; a field that is not hexadecimal reads as 0.
    parse_param_cmd(s, 0, answer("PG000000010007" + h8(900) + "XYZ00000" + h8(3600)));
    EXPECT_EQ(s.step_params[1][7].Value, 900);
    EXPECT_EQ(s.step_params[1][7].min, 0);
    // Number 0x123 falls outside the table, and the answer must be dropped without touching any
    // entry.
    parse_param_cmd(s, 0, answer("PG000000010123" + h8(900) + h8(0) + h8(3600))); // no such number
}

TEST(TableAnswers, CalibrationAndBasicListsValuesTexts)
{
    ParamState s;
    s.calib_params[9].implemented = true;
    parse_calib_param_cmd(s, answer("CG00FF"
                                    "0000"
                                    "0005"
                                    "0006"
                                    "00F1"));
    for (int n = 0; n < PARAM_COUNT; ++n)
        EXPECT_EQ(s.calib_params[size_t(n)].implemented, n == 0 || n == 5 || n == 6 || n == 0xF1) << n;

    parse_calib_param_cmd(s, answer("CG0005" + h8(20) + h8(1) + h8(9999)));
    EXPECT_EQ(s.calib_params[5].Value, 20);
    EXPECT_EQ(s.calib_params[5].original_value, 20);
    EXPECT_EQ(s.calib_params[5].max, 9999);
    // Texts keep their blanks.
    parse_calib_param_cmd(s, answer("CG00F1"
                                    "  SN 4711       "));
    EXPECT_EQ(s.calib_params[0xF1].text, QStringLiteral("  SN 4711       "));
    EXPECT_EQ(s.calib_params[0xF1].original_text, QStringLiteral("  SN 4711       "));
    parse_calib_param_cmd(s, answer("CG0123" + h8(1) + h8(0) + h8(1))); // outside the table

    parse_basic_param_cmd(s, answer("BG00FF"
                                    "0002"
                                    "0006"));
    parse_basic_param_cmd(s, answer("BG0002" + h8(3) + h8(0) + h8(15)));
    EXPECT_TRUE(s.basic_params[2].implemented && s.basic_params[6].implemented);
    EXPECT_EQ(s.basic_params[2].Value, 3);
    // A basic answer writes only basic_params; the calibration entry with the same number stays 0.
    EXPECT_EQ(s.calib_params[2].Value, 0);
}

// reset_tables sets step and program max to -1 and calibration and basic max to 0xFFFF. It clears
// implemented and leaves texts as they are.
TEST(ParamTables, ResetAtConnectKeepsTexts)
{
    ParamState s;
    s.calib_params[0xF0].text = QStringLiteral("kept");
    s.step_params[15][3] = Param_t{true, 5, 5, 9, 1, {}, {}};
    s.reset_tables();
    EXPECT_EQ(s.step_params[15][3].max, -1);
    EXPECT_FALSE(s.step_params[15][3].implemented);
    EXPECT_EQ(s.program_params[0].max, -1);
    EXPECT_EQ(s.calib_params[0].max, 0xFFFF);
    EXPECT_EQ(s.basic_params[255].max, 0xFFFF);
    EXPECT_EQ(s.calib_params[0xF0].text, QStringLiteral("kept"));
}
