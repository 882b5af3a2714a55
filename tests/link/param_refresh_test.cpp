// What a refresh of the parameter pages decides, the up and down steps and
// their repeat schedule, and the designed boxes.
#include "link/param_page_design.h"
#include "link/param_refresh.h"
#include "link/param_stepping.h"

#include <gtest/gtest.h>

namespace {

// A 20 Nm torque sensor shown in Nm.
struct Tables {
    ParamState s;
    Tables()
    {
        s.reset_tables();
        s.calib_params[5] = Param_t{true, 20, 20, 9999, 1, {}, {}};
        s.calib_params[6] = Param_t{true, 128, 128, 160, 100, {}, {}};
        s.units.select_unit(3);
    }
};

} // namespace

TEST(ParamRefresh, StepBoxSlotsCaptionsAndTabOrder)
{
    GbHeaders headers;
    headers.set(0, 3, QStringLiteral("Torque (type 0)"));
    headers.set(6, 3, QStringLiteral("Final torque"));
    struct Case {
        int type, n;
        bool visible, placed;
        int left, top;
        const char *caption;
    };
    const Case cases[] = {
        {6, 4, true, true, 291, 4, ""},             // slot 2
        {6, 3, true, true, 579, 4, "Final torque"}, // slot 3
        {6, 1, true, true, 291, 308, ""},           // slot 18: row 4
        // Rows that hold no box of the type take no room: type 0 fills
        // rows 0, 4 and 5, type 1 rows 0, 1, 4 and 5.
        {0, 16, true, true, 3, 80, ""},   // slot 17: row 4, the second row shown
        {0, 9, true, true, 3, 156, ""},   // slot 21: row 5, the third
        {1, 3, true, true, 291, 80, ""},  // slot 6: row 1
        {1, 1, true, true, 291, 156, ""}, // slot 18: row 4, the third
        {6, 6, false, false, 0, 0, ""},   // no slot for this type
        {0, 3, true, true, 291, 4, "Torque (type 0)"},
        {9, 3, true, false, 0, 0, "Torque (type 0)"}, // unknown type: where it stands, type 0's caption
        {-1, 6, true, false, 0, 0, ""},
    };
    for (const Case &c : cases) {
        const StepBoxView v = step_box_view(c.type, c.n, headers);
        EXPECT_EQ(v.visible, c.visible) << c.type << "/" << c.n;
        EXPECT_EQ(v.placed, c.placed) << c.type << "/" << c.n;
        if (c.placed) {
            EXPECT_EQ(v.position.left, c.left) << c.type << "/" << c.n;
            EXPECT_EQ(v.position.top, c.top) << c.type << "/" << c.n;
        }
        EXPECT_EQ(v.caption, QString::fromLatin1(c.caption)) << c.type << "/" << c.n;
    }
    // Tab order follows the slots: type 6 shows 0, 4, 3, 5, 22, 23, 11, 10 ...
    const auto &tab = step_tab_index();
    EXPECT_EQ(tab[6][0], 0);
    EXPECT_EQ(tab[6][4], 1);
    EXPECT_EQ(tab[6][3], 2);
    EXPECT_EQ(tab[6][5], 3);
    EXPECT_EQ(tab[6][22], 4);
    EXPECT_EQ(tab[6][19], 18); // the last of its 19 shown boxes
}

TEST(ParamRefresh, StepCorrectionsAndStepTabs)
{
    Tables t;
    ParamState &s = t.s;
    s.calib_params[0x13].Value = 1200;
    struct Step {
        int type;
        int32_t torque, max, expect;
    };
    const Step steps[] = {
        {2, 1000, 32000, 1200},                         // below the minimum torque: raised
        {2, 1500, 32000, 1500}, {0, 9000, 32000, 6400}, // above a fifth of its maximum: lowered
        {0, 0, -7, -1},                                 // a fifth truncated toward zero
        {1, 9000, 32000, 9000}, {2, 1000, 32000, 1000}, // beyond the program's steps: untouched
    };
    for (size_t k = 0; k < std::size(steps); ++k) {
        s.step_params[k][0].Value = steps[k].type;
        s.step_params[k][3].Value = steps[k].torque;
        s.step_params[k][3].max = steps[k].max;
    }
    correct_step_values(s, 5);
    for (size_t k = 0; k < std::size(steps); ++k)
        EXPECT_EQ(s.step_params[k][3].Value, steps[k].expect) << k;

    s.program_params[0].Value = 2; // three steps
    for (int j = 0; j < 16; ++j)
        EXPECT_EQ(step_tab_visible(s, j), j <= 2) << j;
    s.program_params[0].Value = -1;
    EXPECT_TRUE(step_tab_visible(s, 0));
    EXPECT_FALSE(step_tab_visible(s, 1));
}

TEST(ParamRefresh, TextsLabelsAndJogRangeByCode)
{
    Tables t;
    ParamState &s = t.s;
    const PageTexts texts;
    s.calib_params[0x1F] = Param_t{true, 20008, 20008, 36000, 0, {}, {}};
    s.step_params[2][7] = Param_t{true, 20008, 20008, 36000, -5, {}, {}};
    s.step_params[2][0].Value = 3; // a type-3 step shows "Stop" at its minimum speed
    s.step_params[2][1] = Param_t{true, 10, 10, 100, 10, {}, {}};
    s.program_params[0x14].Value = 7; // code 12 outside a step
    struct Case {
        ParamKind kind;
        int step, n;
        std::optional<QString> text, label;
    };
    const Case cases[] = {
        {ParamKind::calib, 0, 0x1F, QStringLiteral("2001.0"), QStringLiteral("\u00B0")},
        {ParamKind::step, 2, 7, QStringLiteral("2000.8"), QStringLiteral("\u00B0")},
        {ParamKind::step, 2, 1, QStringLiteral("Stop"), QString()},
        {ParamKind::program, 0, 0x14, QStringLiteral("7"), QString()},
    };
    for (const Case &c : cases) {
        const ParamView v = param_view(s, c.kind, c.step, c.n, texts);
        EXPECT_EQ(v.text, c.text) << c.n;
        EXPECT_EQ(v.label, c.label) << c.n;
    }
    const ParamView v = param_view(s, ParamKind::step, 2, 7, texts);
    EXPECT_EQ(v.min, -5);
    EXPECT_EQ(v.max, 36000);
    EXPECT_EQ(v.value, 20008);

    MessageTable m;
    m.set(96, QStringLiteral("Aus"));
    EXPECT_EQ(page_texts(m).off, QStringLiteral("Aus"));
}

TEST(ParamRefresh, ComboItemsAndSelection)
{
    struct Case {
        ParamKind kind;
        int full;
        int32_t max;
        int kept;
    };
    const Case kept[] = {
        {ParamKind::program, 2, 1, 2},       {ParamKind::program, 9, 1, 2}, {ParamKind::program, 2, 8, 2},
        {ParamKind::step, 8, -1, 0},         {ParamKind::basic, 2, 0, 1},   {ParamKind::calib, 4, -1, 4},
        {ParamKind::basic, 2, INT32_MAX, 2},
    };
    for (const Case &c : kept)
        EXPECT_EQ(combo_items_kept(c.kind, c.full, c.max), c.kept) << c.full << " " << c.max;

    struct Sel {
        int32_t value, min, max;
        int count;
        std::optional<int> index;
    };
    const Sel sel[] = {
        {1, 0, 1, 2, 1},
        {2, 0, 2, 2, std::nullopt}, // the value equals the item count
        {0, 1, 3, 4, std::nullopt},
        {4, 0, 3, 8, std::nullopt}, // outside the limits
        {-1, -1, 3, 4, std::nullopt},
        {0, 0, 0, 1, 0},
    };
    for (const Sel &c : sel) {
        Param_t p;
        p.Value = c.value;
        p.min = c.min;
        p.max = c.max;
        EXPECT_EQ(combo_selection(p, c.count), c.index) << c.value << " of " << c.count;
    }
}

TEST(ParamStepping, UpAndDownStopAtTheLimitsTorquesByOneDigit)
{
    Tables t;
    ParamState &s = t.s;
    // Step torque (code 1): 20 Nm nominal shows three decimals, one digit
    // is 1.6 counts.
    Param_t &torque = s.step_params[0][3];
    torque = Param_t{true, 16000, 16000, 16004, 0, {}, {}};
    const ParamAddress a{ParamKind::step, 0, 3};
    step_param(s, a, true);
    EXPECT_EQ(s.units.get_torque_string(torque.Value), QStringLiteral("10.001"));
    EXPECT_TRUE(s.refresh_required);
    for (int i = 0; i < 5; ++i)
        step_param(s, a, true);
    EXPECT_EQ(torque.Value, 16004); // stops at max
    step_param(s, a, false);        // "10.003" to "10.002"
    EXPECT_EQ(torque.Value, 16003);

    // Without a nominal every torque text is empty: one count per step.
    s.calib_params[5].implemented = false;
    torque.Value = 10;
    step_param(s, a, true);
    EXPECT_EQ(torque.Value, 11);

    // Other codes by one, within the limits.
    Param_t &steps = s.program_params[0];
    steps = Param_t{true, 2, 2, 3, 0, {}, {}};
    const ParamAddress b{ParamKind::program, 0, 0};
    step_param(s, b, true);
    step_param(s, b, true);
    EXPECT_EQ(steps.Value, 3);
    steps.Value = 0;
    step_param(s, b, false);
    EXPECT_EQ(steps.Value, 0);

    // Five steps in the first 1.2 s, then faster down to one every 2 ms.
    const int waits[] = {300, 300, 300, 300, 150, 75, 37, 18, 9, 4, 2, 2, 2};
    for (int i = 0; i < int(std::size(waits)); ++i)
        EXPECT_EQ(repeat_wait_ms(i + 1), waits[i]) << i + 1;
}

TEST(ParamPageDesign, BoxesNamesAndProgressCount)
{
    EXPECT_EQ(param_control_name("jw", ParamKind::step, 0x0A, 3), QStringLiteral("jw_sp_0A03"));
    EXPECT_EQ(param_control_name("gb", ParamKind::program, 0, 0xF0), QStringLiteral("gb_pp_F0"));
    EXPECT_EQ(param_control_name("cb", ParamKind::basic, 0, 0x50), QStringLiteral("cb_bp_50"));

    const ParamBoxDesign *ip = param_box_design(ParamKind::basic, 0x20);
    ASSERT_NE(ip, nullptr);
    EXPECT_EQ(ip->address_edits, 4);
    EXPECT_EQ(param_box_design(ParamKind::basic, 0x21), nullptr);
    EXPECT_TRUE(param_design_has_edit(ParamKind::basic, 0x23));
    EXPECT_EQ(param_box_design(ParamKind::step, 0x15)->controls, unsigned(PC_EDIT | PC_JOG | PC_UPDOWN));
    EXPECT_EQ(param_box_design(ParamKind::calib, 0x07)->items.size(), 4);
    // Numbers 1..254: 10 program boxes, 33 calibration boxes, 8 general and
    // 3 port boxes and 20 address edits of the controller.
    EXPECT_EQ(param_design_progress_count(), 10 + 33 + 8 + 3 + 20);
}
