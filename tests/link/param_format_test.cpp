/*
 * Tests that typed text becomes a raw value and a raw value becomes text and a unit label for each
 * format code and parameter kind. They also check that edits convert, limit and store values and
 * texts, and that the offset calibration averages status answers. Every conversion first builds a
 * ParamFormatContext from the state, kind and step. The tests build it again after changing any
 * state it reads. The Fixture supplies the sensor settings and the unit that the torque codes
 * depend on.
 */
#include "app/unwired.h"
#include "link/frames.h"
#include "link/offset_calibration.h"
#include "link/param_edit.h"
#include "link/param_format.h"

#include <gtest/gtest.h>

namespace {

// 20 Nm torque sensor, unit Nm.
struct Fixture {
    ParamState s;
    Fixture()
    {
        // With these settings, torque codes 1 and 8 scale at 1600 raw per shown unit: "10" gives
        // 16000 and "5" gives 8000.
        s.calib_params[5] = Param_t{true, 20, 20, 0, 0, {}, {}};
        s.calib_params[6] = Param_t{true, 128, 128, 0, 0, {}, {}};
        s.units.select_unit(3);
    }
};

} // namespace

TEST(ParamFormat, TextToRawByCode)
{
    Fixture f;
    struct Case {
        ParamKind kind;
        int code;
        const char *text;
        int32_t raw;
    };
    // Text that does not fit a code becomes 0, as "12.5" does for the integer code 0 and "abc"
    // does for code 1. Code 2 counts tenths and rounds halves to even: 2.5 gives 2 and 7.5 gives
    // 8. Code 3 adds 128 to the shown number, so "2" gives 130 and "-3" gives 125. Code 5 is a
    // percentage of 32768. Code 10 subtracts one, so "0" gives -1.
    const Case cases[] = {
        {ParamKind::basic, 0, "1234", 1234}, {ParamKind::basic, 0, "12.5", 0},
        {ParamKind::step, 1, "10", 16000},   {ParamKind::program, 2, "1.5", 15},
        {ParamKind::program, 2, "0.25", 2},  {ParamKind::program, 2, "0.75", 8}, // halves to even
        {ParamKind::calib, 3, "2", 130},     {ParamKind::calib, 3, "-3", 125},
        {ParamKind::calib, 4, "1024", 1024}, {ParamKind::calib, 5, "50", 16384},
        {ParamKind::calib, 5, "100", 32768}, {ParamKind::calib, 6, "12.5", 1250},
        {ParamKind::step, 7, "90", 900},     {ParamKind::step, 8, "oFF", 0},
        {ParamKind::step, 8, "5", 8000},     {ParamKind::step, 9, "1500", 15000},
        {ParamKind::program, 10, "0", -1},   {ParamKind::program, 10, "8", 7},
        {ParamKind::step, 12, "45", 45},     {ParamKind::program, 13, "OFF", 0},
        {ParamKind::program, 13, "2.5", 25}, {ParamKind::calib, 14, "80", 80},
        {ParamKind::calib, 1, "abc", 0},
    };
    for (const Case &c : cases) {
        // Step 0 is passed, so step-dependent codes read the first step's table.
        const ParamFormatContext ctx = param_format_context(f.s, c.kind, 0);
        EXPECT_EQ(param_text_to_raw(c.kind, c.code, QString::fromLatin1(c.text), ctx), c.raw)
            << c.code << " " << c.text;
    }
}

TEST(ParamFormat, RawToTextAndLabelByCode)
{
    Fixture f;
    struct Case {
        ParamKind kind;
        int code;
        int32_t raw;
        const char *text, *label;
    };
    // The same code can format differently by kind. Raw 123456 with code 7 is "12345.6" on a step
    // page but "1.235E4" on the calibration page. Code 6 shows hundredths, so 1250 becomes
    // "12.50". Code 11 on a calibration page gives empty text but still the "Nm" label.
    const Case cases[] = {
        {ParamKind::basic, 0, -7, "-7", ""},
        {ParamKind::step, 1, 16000, "10.000", "Nm"},
        {ParamKind::program, 2, 12, "1.2", "s"},
        {ParamKind::calib, 3, 130, "2", "*10^x"},
        {ParamKind::calib, 4, 1024, "1024", "inc./rd."},
        {ParamKind::calib, 5, 16384, "50.000", "%"},
        {ParamKind::calib, 6, 1250, "12.50", "%"},
        {ParamKind::calib, 6, 123456, "1235.00", "%"},
        {ParamKind::step, 7, 900, "90.0", "\u00B0"},
        {ParamKind::calib, 7, 123456, "1.235E4", "\u00B0"},
        {ParamKind::step, 7, 123456, "12345.6", "\u00B0"},
        {ParamKind::step, 8, 0, "Off", "Nm"},
        {ParamKind::step, 8, 8000, "5.000", "Nm"},
        {ParamKind::calib, 9, 15000, "1500.0", "rpm"},
        {ParamKind::program, 10, 0, "1", ""},
        {ParamKind::program, 13, 0, "Off", "s"},
        {ParamKind::program, 13, 25, "2.5", "s"},
        {ParamKind::calib, 14, 80, "80", "%"},
        {ParamKind::calib, 11, 80, "", "Nm"},
    };
    for (const Case &c : cases) {
        const ParamFormatContext ctx = param_format_context(f.s, c.kind, 0);
        const Param_t p{true, c.raw, c.raw, 0, 0, {}, {}};
        EXPECT_EQ(param_raw_to_text(c.kind, c.code, p, ctx), QString::fromUtf8(c.text))
            << c.code << " " << c.raw;
        EXPECT_EQ(param_unit_label(c.kind, c.code, p, ctx), QString::fromUtf8(c.label)) << c.code;
    }
    // Whole degrees are shown on step pages only; elsewhere the control stays.
    const ParamFormatContext ctx = param_format_context(f.s, ParamKind::program, 0);
    // Code 12 outside step pages returns no value at all, not an empty string, so the caller
    // leaves its control unchanged.
    EXPECT_FALSE(param_raw_to_text(ParamKind::program, 12, Param_t{}, ctx).has_value());
    EXPECT_FALSE(param_unit_label(ParamKind::program, 12, Param_t{}, ctx).has_value());
}

TEST(ParamFormat, StepRelativeTorqueAndStopSpeed)
{
    Fixture f;
    ParamTable &step = f.s.step_params[2];
    step[0].Value = 1;     // step type
    // Code 11 reads the step type at index 0 and this torque at index 3 of the same step, so both
    // are set before the context is built.
    step[3].Value = 16000; // the torque the tolerance is relative to
    ParamFormatContext ctx = param_format_context(f.s, ParamKind::step, 2);
    EXPECT_EQ(param_text_to_raw(ParamKind::step, 11, QStringLiteral("12"), ctx), 3200);
    EXPECT_EQ(param_raw_to_text(ParamKind::step, 11, Param_t{true, 3200, 0, 0, 0, {}, {}}, ctx),
              QStringLiteral("12.000"));
    step[0].Value = 6; // absolute in this step type
    ctx = param_format_context(f.s, ParamKind::step, 2);
    // In step type 6 the tolerance is absolute: "12" × 1600 = 19200, against 3200 when it is
    // relative in type 1.
    EXPECT_EQ(param_text_to_raw(ParamKind::step, 11, QStringLiteral("12"), ctx), 19200);

    for (int type : {3, 8}) {
        step[0].Value = type;
        ctx = param_format_context(f.s, ParamKind::step, 2);
        // The value equals the last field, so speed code 9 shows "Stop" with no unit in step types
        // 3 and 8.
        const Param_t atMin{true, 50, 50, 3000, 50, {}, {}};
        EXPECT_EQ(param_raw_to_text(ParamKind::step, 9, atMin, ctx), QStringLiteral("Stop"));
        EXPECT_EQ(param_unit_label(ParamKind::step, 9, atMin, ctx), QString());
    }
    // Changing unit_type alone switches the code 9 label to µm/s.
    f.s.units.unit_type = 1;
    EXPECT_EQ(param_unit_label(ParamKind::calib, 9, Param_t{}, ctx), QStringLiteral("\u00B5m/s"));
}

TEST(ParamEdit, TypedTextIsConvertedLimitedAndStored)
{
    struct Case {
        const char *control;
        const char *text;
        int32_t min, max, stored;
    };
    // A control name holds kind, step and number. "ed_sp_0203" is step 2, number 3. A step control
    // carries two hex digits of step, while the other kinds carry only the number.
    const Case cases[] = {
        {"ed_pp_00", "0", 0, 16, 0}, // shown plus one: -1, limited to min
        {"ed_pp_00", "4", 0, 16, 3},
        {"ed_cp_06", "2", 0, 255, 130},
        {"ed_sp_0203", "30", 0, 32000, 32000},     // above max
        {"ed_sp_0203", "10", 16500, 16000, 16500}, // min wins over max
        {"ed_pp_08", "off", 0, 100, 0},
        {"ed_bp_02", "99", 0, 15, 15},
    };
    for (const Case &c : cases) {
        Fixture f;
        const auto a = param_address(QString::fromLatin1(c.control));
        ASSERT_TRUE(a) << c.control;
        // Limits go onto the very entry the edit will write, so each case starts from a fresh
        // Fixture.
        Param_t &p = (*f.s.table(a->kind, a->step))[size_t(a->number)];
        p.min = c.min;
        p.max = c.max;
        apply_param_edit(f.s, 0, *a, QString::fromLatin1(c.text));
        EXPECT_EQ(p.Value, c.stored) << c.control << " " << c.text;
        // Only basic parameters store without asking for a page refresh.
        EXPECT_EQ(f.s.refresh_required, a->kind != ParamKind::basic) << c.control;
    }
}

// Without the Fixture no sensor scale is set. The typed torque is then not converted, and the
// minimum 5 is stored instead of 10 × 1600.
TEST(ParamEdit, TorqueWithoutNominalStoresMin)
{
    ParamState s;
    s.step_params[0][3].min = 5;
    s.step_params[0][3].max = 30000;
    apply_param_edit(s, 0, *param_address(QStringLiteral("ed_sp_0003")), QStringLiteral("10"));
    EXPECT_EQ(s.step_params[0][3].Value, 5);
}

TEST(ParamEdit, TextsNamesAndRefreshGuard)
{
    struct Names : Unwired {
        int renamed = -1;
        void program_name_changed(int p) override { renamed = p; }
    } names;
    Fixture f;
    f.s.window = &names;
    const int &renamed = names.renamed;
    // Program names are padded with blanks to 24 characters and copied into program_names for the
    // selector. The window is told the program index.
    apply_param_edit(f.s, 4, *param_address(QStringLiteral("ed_pp_F0")), QStringLiteral("Short"));
    EXPECT_EQ(f.s.program_params[0xF0].text, QStringLiteral("Short").leftJustified(24, u' '));
    EXPECT_EQ(f.s.program_names[4], f.s.program_params[0xF0].text);
    // The selector shows the index plus one before the padded name.
    EXPECT_EQ(program_selector_text(4, f.s.program_names[4]), QStringLiteral("5: Short                   "));
    EXPECT_EQ(renamed, 4);
    // Calibration texts are cut to 16 characters.
    apply_param_edit(f.s, 4, *param_address(QStringLiteral("ed_cp_F1")),
                     QStringLiteral("0123456789ABCDEFXYZ"));
    EXPECT_EQ(f.s.calib_params[0xF1].text, QStringLiteral("0123456789ABCDEF"));

    f.s.refresh_running = true; // the pages' own filling is no edit
    apply_param_edit(f.s, 4, *param_address(QStringLiteral("ed_cp_06")), QStringLiteral("5"));
    apply_param_value(f.s, *param_address(QStringLiteral("cb_bp_02")), 7);
    EXPECT_EQ(f.s.calib_params[6].Value, 128);
    EXPECT_EQ(f.s.basic_params[2].Value, 0);
    f.s.refresh_running = false;
    // -1 from an empty combo box is stored as it is, even though it lies below the default limits.
    apply_param_value(f.s, *param_address(QStringLiteral("cb_bp_02")), -1); // combo without selection
    EXPECT_EQ(f.s.basic_params[2].Value, -1);

    // Addresses fail on an unknown kind letter, a step beyond the last, or a missing number.
    EXPECT_FALSE(param_address(QStringLiteral("ed_xp_03")));
    EXPECT_FALSE(param_address(QStringLiteral("ed_sp_1003"))); // step 16
    EXPECT_FALSE(param_address(QStringLiteral("ed_pp")));
}

namespace {

QByteArray status_with_ad(int32_t ad)
{
    // The frame is a start byte, "RR" padded with '0' to 67 characters, the AD value as 8 hex
    // digits, "00", and an end byte.
    return QByteArray(1, 0x02) + QByteArray("RR").leftJustified(67, '0') + frames::hex(ad, 8) + "00\x03";
}

} // namespace

TEST(OffsetCalibration, MeanOfFiveHundredAnswers)
{
    ParamState s;
    s.calib_params[0].Value = 32768;
    OffsetCalibration c;
    qint64 now = 0;
    c.start(now);
    int answers = 0;
    // run keeps calling the poll callback, which answers and advances the clock. It uses the link
    // check and the clock to decide when to stop.
    const auto outcome = c.run(
        s, [&] { c.status_answer(status_with_ad(256), ++now), ++answers; }, [] { return true; },
        [&] { return now; });
    EXPECT_EQ(outcome, OffsetCalibration::Outcome::done);
    EXPECT_EQ(answers, 501); // the 501st answer ends the collection
    EXPECT_EQ(s.calib_params[2].Value, 256);
    // The mean 256 goes to calib 2. Calib 3 is computed from it and from calib 0, which this test
    // sets to 32768.
    EXPECT_EQ(s.calib_params[3].Value, 12800);
    EXPECT_TRUE(s.refresh_required);

    // Negative values average toward zero.
    ParamState t;
    t.calib_params[0].Value = 32768;
    c.start(now);
    for (int i = 0; i < 501; ++i)
        c.status_answer(status_with_ad(i % 2 ? -3 : -2), now);
    EXPECT_EQ(c.run(
                  t, [] {}, [] { return true; }, [&] { return now; }),
              OffsetCalibration::Outcome::done);
    EXPECT_EQ(t.calib_params[2].Value, -2); // -1250 / 500 truncated
}

TEST(OffsetCalibration, ZeroCalibrationValueStallAndDisconnect)
{
    ParamState s;
    s.calib_params[3].Value = 77;
    OffsetCalibration c;
    qint64 now = 0;
    c.start(now);
    for (int i = 0; i < 501; ++i)
        c.status_answer(status_with_ad(100), now);
    // Calib 0 is left at 0 here. The mean is still stored in calib 2, but calib 3 keeps 77 and the
    // outcome reports it.
    EXPECT_EQ(c.run(
                  s, [] {}, [] { return true; }, [&] { return now; }),
              OffsetCalibration::Outcome::no_calibration_value);
    EXPECT_EQ(s.calib_params[2].Value, 100);
    EXPECT_EQ(s.calib_params[3].Value, 77);

    // No status answers: the wait gives up instead of hanging.
    ParamState t;
    t.calib_params[0].Value = 32768;
    c.start(now);
    c.status_answer(status_with_ad(5), now);
    // Each poll only advances the clock by 100 ms with no answer, so the wait ends as stalled. The
    // averaging flag is cleared and nothing is stored.
    EXPECT_EQ(c.run(
                  t, [&] { now += 100; }, [] { return true; }, [&] { return now; }),
              OffsetCalibration::Outcome::stalled);
    EXPECT_FALSE(c.ad_calc_average);
    EXPECT_EQ(t.calib_params[2].Value, 0);

    // The link goes away while collecting.
    c.start(now);
    bool connected = true;
    // The link check turns false once the clock reaches 50. This ends the collection before the
    // mean is stored.
    EXPECT_EQ(c.run(
                  t, [&] { c.status_answer(status_with_ad(5), ++now), connected = now < 50; },
                  [&] { return connected; }, [&] { return now; }),
              OffsetCalibration::Outcome::link_lost);
    EXPECT_EQ(t.calib_params[2].Value, 0);

    // Every end that leaves something unchanged is told.
    using O = OffsetCalibration::Outcome;
    // A negative index means the outcome has no message, which holds only for done.
    EXPECT_LT(OffsetCalibration::message_index(O::done), 0);
    for (O o : {O::stalled, O::link_lost, O::no_calibration_value})
        EXPECT_GE(OffsetCalibration::message_index(o), 0);
}
