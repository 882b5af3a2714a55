/*
 * Checks parse_results_cmd, which turns one status answer frame into label texts, a status colour,
 * a sound choice and an error action, and updates a status_state that carries over from one call
 * to the next. Frames come from frame_builder, which fills fields at fixed positions with hex or
 * decimal text. Most tests parse with test_result_formats. Several tests reuse one status_state
 * across answers to check what it remembers: the last result for sounds, the hundred-slot A/D
 * average and kept texts, which must equal what a fresh parse shows. The field readers
 * result_text::hex and result_text::decimal are checked against str2int and str2float on the same
 * bytes.
 */
#include "common/str_convert.h"
#include "common/win1252.h"
#include "link/result_number_text.h"
#include "link/status_answer.h"

#include "support/result_frame_builder.h"
#include "support/result_test_formats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Builds an answer long enough to hold every optional field; the last one ends at 370. Tests that
// probe one field start from this frame and overwrite only that field, so every other expectation
// stays as traced here.
frame_builder full_status_answer()
{
    frame_builder f = status_answer(460);
    // Position 8 is the program (2, shown one-based as "3"), 12 is the status (1, shown as "OK" in
    // 0x00FF00) and 16 is the step.
    f.hex(8, 4, 2).hex(12, 4, 1).hex(16, 4, 0);
    // These fill rlabel 2, 3, 5, 6 and 7 in that order. Offset 41 goes to rlabel 5 because rlabel
    // 4 comes from the speed at 94. For example, 45.25 at 30 shows as "45.3 °".
    f.num(20, 10, "3.500")
        .num(30, 11, "45.25")
        .num(41, 10, "12.000")
        .num(51, 11, "720.0")
        .num(62, 7, "1.500");
    // Positions 69 to 93 hold the A/D value (100), the digital inputs and outputs (read back as
    // 0x8001 and 5) and the raw diagnostics behind xlb_voltage, xlb_temperature and xlb_magnet.
    f.put(69, "00000064").put(77, "F0").put(79, "8001").put(83, "0005");
    f.put(87, "019").put(90, "012C"); // temperature 0x190, magnet 0x12C share position 90
    f.num(94, 10, "1200.0");
    // Positions 104, 114 and 125 fill rlabel 8, 9 and 10 in the same units as the fields at 41, 51
    // and 62.
    f.num(104, 10, "3.000").num(114, 11, "360.0").num(125, 7, "0.500");
    // Hex fields: 0x1A shows as "0x1A", 0x123 shows as proximity 291, and 0x4D2 = 1234 shows as
    // "12.34%".
    f.put(328, "1A").put(330, "0123").put(334, "04D2");
    // The second channel: a flag stored as ext_tf, then the value and its maximum. These show with
    // one decimal, so 0.25 rounds half away from zero to "0.3 Nm".
    f.put(338, "T").put(339, "2.5000E-01").put(349, "5.0000E-01");
    f.num(359, 11, "10.0");
    return f;
}

// The default context leaves every option off. The test formats make the tests independent of any
// settings.
status_outcome parse(const QByteArray &frame, status_state &st, const status_context &ctx = {})
{
    return parse_results_cmd(frame, st, ctx, test_result_formats());
}

} // namespace

TEST(StatusAnswer, FullAnswerFillsPanelAndDiagnostics)
{
    status_state st;
    status_context ctx;
    // Without this choice, the second channel's unit would not be Nm and rlabel 32 and 33 would
    // read differently.
    ctx.extern_unit_t_selected = 2; // Nm
    const auto out = parse(full_status_answer().bytes(), st, ctx);

    ASSERT_TRUE(out.accepted);
    EXPECT_EQ(out.rlabel[0], "3");
    EXPECT_EQ(out.rlabel[1], "OK");
    EXPECT_EQ(out.status_colour, 0x00FF00u);
    EXPECT_EQ(out.rlabel[2], "3.500 Nm");
    EXPECT_EQ(out.rlabel[3], "45.3 °"); // half away from zero
    EXPECT_EQ(out.rlabel[4], "1200.0 rpm");
    EXPECT_EQ(out.rlabel[5], "12.000 Nm");
    EXPECT_EQ(out.rlabel[6], "720.0 °");
    EXPECT_EQ(out.rlabel[7], "1.5 s");
    EXPECT_EQ(out.rlabel[8], "3.000 Nm");
    EXPECT_EQ(out.rlabel[9], "360.0 °");
    EXPECT_EQ(out.rlabel[10], "0.5 s");
    // The field behind rlabel 11 is left blank in the builder, so it reads as zero but is still
    // shown.
    EXPECT_EQ(out.rlabel[11], "0.000 Nm");
    EXPECT_EQ(out.rlabel[32], "0.3 Nm"); // one decimal for a range of 9999.9
    EXPECT_EQ(out.rlabel[33], "0.5 Nm");
    EXPECT_EQ(out.rlabel[34], "10.0 °");
    EXPECT_EQ(out.rlabel[41], "0.0 °");
    EXPECT_EQ(out.status_panel2, "0x1A");
    EXPECT_EQ(out.xLabel10, "0x00000001"); // 100 in one of 100 slots
    EXPECT_EQ(out.xlb_voltage, "24.0 V");
    EXPECT_EQ(out.xlb_temperature, "25.0 °C");
    EXPECT_EQ(out.xlb_magnet, "3.00 V");
    // value_or turns a missing optional into "-", so a missing value fails the comparison instead
    // of throwing.
    EXPECT_EQ(out.xlb_proximity.value_or("-"), "291");
    EXPECT_EQ(out.xlb_error_rate.value_or("-"), "12.34%");
    EXPECT_EQ(st.digital_in, 0x8001);
    EXPECT_EQ(st.digital_out, 5);
    EXPECT_EQ(st.global_program_no, 2);
    EXPECT_EQ(st.screw_result, 1);
    EXPECT_EQ(st.ext_tf, u'T');
    EXPECT_EQ(st.ext_digits, 1); // range 99999E-01
    EXPECT_EQ(out.error, status_outcome::error_action::none);
}

// 83 is the shortest answer that is accepted (82 is refused below). Fields past its end read as
// zero while they belong to the fixed part, such as rlabel 8 from position 104. The optional
// labels 32 to 41 become empty.
TEST(StatusAnswer, ShortestAnswerReadsFixedPartAndEmptiesOptionalLabels)
{
    status_state st;
    frame_builder f = status_answer(83);
    // Status 0x17 = 23 with step 2: step numbers are zero-based in the frame, so the text says
    // "Step 3".
    f.hex(12, 4, 0x17).hex(16, 4, 2).num(41, 10, "1.250");
    const auto out = parse(f.bytes(), st);
    ASSERT_TRUE(out.accepted);
    EXPECT_EQ(out.rlabel[1], "Torque too Low in Step 3");
    EXPECT_EQ(out.rlabel[5], "1.250 Nm");
    EXPECT_EQ(out.rlabel[8], "0.000 Nm");
    EXPECT_EQ(out.status_panel2, "0x00");
    EXPECT_TRUE(out.rlabel[32].isEmpty());
    EXPECT_TRUE(out.rlabel[33].isEmpty());
    for (int j = 34; j <= 41; ++j)
        EXPECT_TRUE(out.rlabel[size_t(j)].isEmpty()) << j;
    EXPECT_EQ(st.ext_unit_string, "-");
    EXPECT_FALSE(out.xlb_proximity.has_value());
}

// Only status 0 gets 0xFFFF00 and only status 1 gets 0x00FF00. Every other listed code is
// 0xFF0000. Texts that name a step add one to the raw step, for example 29 with step 7 gives "...
// 8".
TEST(StatusAnswer, StatusTextsAndColours)
{
    struct Case {
        unsigned status, step;
        const char *text;
        uint32_t colour;
    };
    const Case cases[] = {
        {0, 0, "Running", 0xFFFF00},
        {1, 0, "OK", 0x00FF00},
        {2, 0, "Break", 0xFF0000},
        {10, 3, "Total Time exceeded", 0xFF0000},
        {11, 0, "Min. Total Time not reached", 0xFF0000},
        {20, 0, "Angle too High in Step 1", 0xFF0000},
        {23, 2, "Torque too Low in Step 3", 0xFF0000},
        {29, 7, "Turnback Angle exceeded 8", 0xFF0000},
        {80, 4, "Motor blocked in Step 5", 0xFF0000},
    };
    for (const Case &c : cases) {
        status_state st;
        const auto out = parse(status_answer().hex(12, 4, c.status).hex(16, 4, c.step).bytes(), st);
        EXPECT_EQ(out.rlabel[1], c.text) << c.status;
        EXPECT_EQ(out.status_colour, c.colour) << c.status;
        // The raw zero-based step is stored unchanged.
        EXPECT_EQ(st.screw_result_step, int(c.step));
    }
}

// A sound plays only when the remembered result was 0 and the new one is final. Status 1 picks ok
// and other final codes pick not_ok. Each sound also needs its context switch on. 1 after 1, 1
// after 255, and 0 after 0 stay silent.
TEST(StatusAnswer, SoundOnlyOnEdgeFromRunningToFinal)
{
    using S = status_outcome::sound;
    struct Case {
        int before;
        unsigned now;
        int ok_on, nok_on;
        S play;
    };
    const Case cases[] = {
        {0, 1, 1, 1, S::ok},   {1, 1, 1, 1, S::none}, {255, 1, 1, 1, S::none}, {0, 23, 1, 1, S::not_ok},
        {0, 0, 1, 1, S::none}, {0, 1, 0, 1, S::none}, {0, 2, 1, 0, S::none},
    };
    for (const Case &c : cases) {
        status_state st;
        // Both are set so that the edge memory starts at the given value whichever field the
        // parser compares.
        st.screw_result = st.last_screw_result = c.before;
        status_context ctx;
        ctx.play_ok_sound = c.ok_on;
        ctx.play_not_ok_sound = c.nok_on;
        const auto out = parse(status_answer().hex(12, 4, c.now).bytes(), st, ctx);
        EXPECT_EQ(out.play, c.play) << c.before << "->" << c.now;
        // The edge memory follows the current status on every accepted answer, whether or not a
        // sound played.
        EXPECT_EQ(st.last_screw_result, int(c.now));
    }
}

// The error code sits at position 4. In these cases supervisor 3 gives 0x0000FF and form type 0.
// Other levels give 0xFF0000 and form type 1. Only supervisor 2 shows the clear button. Code 256
// with automatic clearing opens no window, and code 0 means no error.
TEST(StatusAnswer, ControllerErrorsChooseWindowOrAutomaticClear)
{
    using A = status_outcome::error_action;
    struct Case {
        unsigned code;
        int supervisor;
        bool auto_clear;
        A action;
        const char *text;
        uint32_t colour;
        bool show_clear;
        int form_type;
    };
    const Case cases[] = {
        {1, 3, false, A::window, "User parameter structure fault! Loading default values!", 0x0000FF, false,
         0},
        {257, 1, false, A::window, "Sensor offset error!", 0xFF0000, false, 1},
        {258, 2, false, A::window, "Rotor data communication error!", 0xFF0000, true, 1},
        {288, 0, false, A::window, "Spindle communication error!", 0xFF0000, false, 1},
        // Codes without a text still say which error came.
        {7, 3, false, A::window, "Controller error 7", 0x0000FF, false, 0},
        {300, 2, false, A::window, "Controller error 300", 0xFF0000, true, 1},
        {0xFFFF, 0, false, A::window, "Controller error 65535", 0xFF0000, false, 1},
        {256, 0, true, A::auto_clear, "", 0, false, 0},
        {0, 3, false, A::none, "", 0, false, 0},
    };
    for (const Case &c : cases) {
        status_state st;
        status_context ctx;
        ctx.supervisor = c.supervisor;
        ctx.auto_errorclear = c.auto_clear;
        const auto out = parse(status_answer().hex(4, 4, c.code).bytes(), st, ctx);
        EXPECT_EQ(out.error, c.action) << c.code;
        // Window fields are only filled for a window action, so the other rows check the action
        // alone.
        if (c.action != A::window)
            continue;
        EXPECT_EQ(out.error_window.text, c.text) << c.code;
        EXPECT_EQ(out.error_window.error_color, c.colour) << c.code;
        EXPECT_EQ(out.error_window.font_color, 0xFFFFFFu);
        EXPECT_EQ(out.error_window.show_clear, c.show_clear) << c.code;
        EXPECT_EQ(out.error_window.form_type, c.form_type) << c.code;
    }
}

// Program numbers show one-based. A name, trimmed, follows in parentheses, and a name of only
// blanks is left out. From 0x100 on, programs show as "U" plus the one-based user number, so 0x105
// gives "U6".
TEST(StatusAnswer, ProgramLabelWithNameAndUserPrograms)
{
    QStringList names(101);
    names[0] = "  Tight  ";
    names[1] = "   ";
    struct Case {
        unsigned program;
        const char *text;
    };
    const Case cases[] = {{0, "1 (Tight)"}, {1, "2"}, {99, "100"}, {0x100, "U1"}, {0x105, "U6"}};
    for (const Case &c : cases) {
        status_state st;
        status_context ctx;
        // QStringList::value returns an empty string past the end, so the user programs get no
        // name.
        ctx.program_name = [&](int p) { return names.value(p); };
        EXPECT_EQ(parse(status_answer().hex(8, 4, c.program).bytes(), st, ctx).rlabel[0], c.text);
    }
}

// One frame is one byte too short and one has position 3 changed. Both are refused, yet the edge
// memory still takes the current screw_result, and the A/D average pointer does not move.
TEST(StatusAnswer, IgnoredAnswersChangeOnlyTheEdgeMemory)
{
    for (const QByteArray &frame : {status_answer(82).bytes(), status_answer().put(3, "X").bytes()}) {
        status_state st;
        st.screw_result = 1;
        st.last_screw_result = 0;
        EXPECT_FALSE(parse(frame, st).accepted);
        EXPECT_EQ(st.last_screw_result, 1);
        EXPECT_EQ(st.ad_average_pointer, 0);
    }
}

TEST(StatusAnswer, MalformedFieldsReadAsZeroOrKeepTheirValue)
{
    status_state st;
    status_context ctx;
    ctx.extern_unit_t_selected = 2;
    parse(full_status_answer().bytes(), st, ctx);

    frame_builder bad = full_status_answer();
    // Hex fields read their leading hex digits, so "00G1" gives 0 and "4X00" gives 4, shown as
    // "0.04%". A decimal comma does not count: the torque reads 0.
    bad.put(12, "00G1").put(20, "   3,5    ").put(69, "zzzzzzzz").put(328, "?!");
    bad.put(330, "12G4").put(334, "4X00");
    // The maximum changes to 0.9 here, but because the value is no number the maximum is not taken
    // either.
    bad.put(339, "  garbE-01").put(349, "9.0000E-01");
    const auto out = parse(bad.bytes(), st, ctx);
    ASSERT_TRUE(out.accepted);
    EXPECT_EQ(st.screw_result, 0);
    EXPECT_EQ(out.rlabel[2], "0.000 Nm");
    EXPECT_EQ(out.status_panel2, "0x00");
    EXPECT_EQ(out.xLabel10, "0x00000001");            // the bad A/D reads 0, the first 100 stays
    EXPECT_EQ(out.xlb_proximity.value_or("-"), "18"); // leading hex digits "12"
    EXPECT_EQ(out.xlb_error_rate.value_or("-"), "0.04%");
    // A second-channel value that is no number keeps it and the maximum.
    EXPECT_EQ(out.rlabel[32], "0.3 Nm");
    EXPECT_EQ(out.rlabel[33], "0.5 Nm");
}

// FFFFFFFE reads as -2. The average divides the sum of all 100 slots by 100 and cuts toward zero:
// 99 answers give -198 / 100 = -1, and the hundredth gives -200 / 100 = -2.
TEST(StatusAnswer, AdAverageOverTheLastHundredAnswers)
{
    status_state st;
    const QByteArray minus_two = status_answer().put(69, "FFFFFFFE").bytes();
    for (int i = 0; i < 99; ++i)
        parse(minus_two, st);
    EXPECT_EQ(st.ad_average_sum, -1); // -198 / 100, the empty slot counts as 0
    const auto out = parse(minus_two, st);
    EXPECT_EQ(st.ad_average_sum, -2);
    // A negative average is printed as a 64-bit hex value.
    EXPECT_EQ(out.xLabel10, "0xFFFFFFFFFFFFFFFE");
    for (int i = 0; i < 100; ++i)
        parse(status_answer().put(69, "00000190").bytes(), st); // 400 replaces every slot
    EXPECT_EQ(st.ad_average_sum, 400);
    // After 200 answers in all, the pointer has gone around twice and is back at slot 0.
    EXPECT_EQ(st.ad_average_pointer, 0);
}

// The frame's number fields are read as the texts they hold would be, from
// the frame's bytes: any byte, blanks, signs, exponents, too many digits,
// fields cut short by the frame's end.
TEST(StatusAnswer, NumberFieldsReadAsTheirTexts)
{
    const char *fields[] = {"0000001A",
                            "ffffffff",
                            "FFFFFFFFF",
                            "00000000FF",
                            " 12",
                            "12 ",
                            "-0012",
                            "+3.25",
                            "  -0.5",
                            "1.5e3",
                            "1.2.3",
                            "",
                            "0x12",
                            "\xb5"
                            "12",
                            "12\x80",
                            "\xa0"
                            "7",
                            "G1"};
    for (const char *text : fields) {
        const QByteArray bytes(text);
        // Field positions are one-based. Byte index 4, just after the four-byte header, is
        // position 5, which is what the reads below pass.
        QByteArray frame = "\x02"
                           "0RR" +
                           bytes +
                           "|"
                           "\x03";
        const int len = int(bytes.size());
        // The reference is the app's own text conversion on the same bytes decoded as
        // Windows-1252, with "0x" put in front for hex.
        EXPECT_EQ(result_text::hex(frame, 5, len), str2int(QStringLiteral("0x") + fromWin1252(bytes)))
            << text;
        EXPECT_DOUBLE_EQ(result_text::decimal(frame, 5, len), str2float(fromWin1252(bytes))) << text;
        // Longer than what is left of the frame, or beyond it.
        const QByteArray cut = frame.left(4 + len);
        EXPECT_EQ(result_text::hex(cut, 5, len + 6), str2int(QStringLiteral("0x") + fromWin1252(bytes)))
            << text;
        EXPECT_DOUBLE_EQ(result_text::decimal(cut, 5, len + 6), str2float(fromWin1252(bytes))) << text;
        // A start one past the last byte, or at position 0, reads nothing and gives zero.
        EXPECT_EQ(result_text::hex(cut, int(cut.size()) + 1, 4), 0);
        EXPECT_EQ(result_text::decimal(cut, 0, 4), 0);
    }
}

// The same over many fields of garbage as a controller in trouble sends
// them: digits among signs, separators, exponents, hex prefixes, blanks,
// NULs and bytes above 127, of every length a field has and more.
TEST(StatusAnswer, NumberFieldsReadAsTheirTextsWhateverTheBytes)
{
    // A fixed seed makes every run test the same 20000 fields, so a failure can be reproduced.
    std::mt19937 rng(2505);
    const char raw[] = "0123456789abcdefABCDEF+-.,eExX$ \t\0\x80\xb5\xff";
    // sizeof minus one drops only the string literal's terminating NUL, so the NUL written inside
    // the alphabet stays one of its letters.
    const QByteArray alphabet(raw, sizeof raw - 1);
    for (int i = 0; i < 20000; ++i) {
        QByteArray bytes;
        // Lengths are 0 to 14, covering an empty field and fields longer than any real one.
        const int len = int(rng() % 15);
        // One field in four uses any byte value instead of the alphabet.
        const bool any_byte = rng() % 4 == 0;
        for (int k = 0; k < len; ++k)
            bytes += any_byte ? char(rng() % 256) : alphabet[qsizetype(rng() % alphabet.size())];
        const QByteArray frame = "\x02"
                                 "0RR" +
                                 bytes + "\x03";
        const QString text = fromWin1252(bytes);
        ASSERT_EQ(result_text::hex(frame, 5, len), str2int(QStringLiteral("0x") + text))
            << bytes.toHex().data();
        const double number = result_text::decimal(frame, 5, len);
        // NaN never equals itself, so two NaNs count as a match.
        ASSERT_TRUE(number == str2float(text) || (std::isnan(number) && std::isnan(str2float(text))))
            << bytes.toHex().data();
    }
}

// At rest the same fields come answer after answer and their texts are
// kept: every answer must still show exactly what a parse from scratch
// shows, whatever changed in between (the fields, the unit, the nominal's or
// the chart axis's decimals, the angle and speed units, the second channel's
// unit choice, a short answer, a second-channel value that is no number).
TEST(StatusAnswer, KeptTextsAreTheTextsMadeAnew)
{
    struct Format {
        torque_text_format torque;
        QString unit = "Nm", angle = "°", speed = "rpm";
        int extern_t = 2;
    };
    // Both runs get the same torque text function. Only the kept run gets torque_format, so any
    // difference between the two runs comes from keeping texts.
    const auto with = [](const Format &f, bool keep) {
        result_formats fmt = test_result_formats();
        fmt.unit_string = f.unit;
        fmt.angle_unit_string = f.angle;
        fmt.speed_unit_string = f.speed;
        const torque_text_format torque = f.torque;
        fmt.torque = [torque](double v) { return torque.text(v); };
        if (keep)
            fmt.torque_format = torque;
        return fmt;
    };
    const QByteArray full = full_status_answer().bytes();
    // Moves the torque at 20 and the value at 104, so the kept texts must follow the new numbers.
    const QByteArray moved = full_status_answer().num(20, 10, "3.750").num(104, 10, "-0.125").bytes();
    const QByteArray no_number = full_status_answer().put(339, "  garbE-01").put(349, "9.0000E-01").bytes();
    // Rewrites the exponent inside the second-channel value at 339, changing its range and the
    // digits it is shown with.
    const QByteArray other_range = full_status_answer().put(345, "E-03").bytes();
    // Ends the frame inside the fixed part, before the second-channel value.
    const QByteArray cut = full.left(339) + '\x03';
    const QByteArray shortest = status_answer(83).bytes();
    Format nm, mnm, axis, force, ext_mnm;
    // With {1000, 1} the 3.5 Nm torque shows as "3500.0 mNm", as the last checks confirm.
    mnm.torque = {1000, 1};
    mnm.unit = "mNm";
    axis.torque = {1, 5};
    force.angle = "µm";
    force.speed = "µm/s";
    ext_mnm.extern_t = 0;
    const struct {
        QByteArray frame;
        Format format;
    } steps[] = {{full, nm},        {full, nm},        {full, mnm},    {full, axis},   {full, force},
                 {full, ext_mnm},   {full, nm},        {moved, nm},    {moved, nm},    {full, nm},
                 {no_number, nm},   {no_number, nm},   {full, nm},     {shortest, nm}, {full, nm},
                 {other_range, nm}, {other_range, nm}, {shortest, nm}, {full, nm},     {cut, nm},
                 {cut, mnm},        {full, nm}};
    // Both states live through every step. They differ only in the formats each is parsed with.
    status_state kept, fresh;
    int n = 0;
    for (const auto &step : steps) {
        status_context ctx;
        ctx.extern_unit_t_selected = step.format.extern_t;
        const status_outcome a = parse_results_cmd(step.frame, kept, ctx, with(step.format, true));
        const status_outcome b = parse_results_cmd(step.frame, fresh, ctx, with(step.format, false));
        // The step index appears in any failure message.
        SCOPED_TRACE(n++);
        EXPECT_TRUE(shows_the_same(a, b));
        EXPECT_EQ(a.rlabel, b.rlabel);
        EXPECT_EQ(a.xLabel10, b.xLabel10);
        EXPECT_EQ(kept.ext_torque, fresh.ext_torque);
        EXPECT_EQ(kept.ext_torque_max, fresh.ext_torque_max);
        EXPECT_EQ(kept.ext_unit_string, fresh.ext_unit_string);
        EXPECT_EQ(kept.ext_unit_factor, fresh.ext_unit_factor);
        EXPECT_EQ(kept.ext_digits, fresh.ext_digits);
        EXPECT_EQ(kept.ext_tf, fresh.ext_tf);
    }
    // The texts did change along the way, so keeping them is no accident.
    status_state st;
    // Reuses one state across two formats, so a stale text would show in the second line.
    EXPECT_EQ(parse_results_cmd(full, st, {}, with(mnm, true)).rlabel[2], "3500.0 mNm");
    EXPECT_EQ(parse_results_cmd(full, st, {}, with(nm, true)).rlabel[2], "3.500 Nm");
}
