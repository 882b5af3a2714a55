/*
 * Checks how UnitState picks a unit and formats readings against a calibration ParamTable. In that
 * table, entry 5 is the nominal's mantissa, entry 6 its exponent plus 128, and entry 7 tells the
 * sensor kind. The Sensor helper owns such a table and points a UnitState at it. Each test selects
 * a unit, then reads strings, digit counts or the kind, since formatting depends on the selection
 * made first. The pure unit_items_layout function is checked for the same mask arithmetic the form
 * applies.
 */
#include "link/units.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Copying is deleted because units.calib points at this object's own calib, and a copy would keep
// pointing at the source's table.
struct Sensor {
    ParamTable calib;
    UnitState units;
    Sensor(int mantissa, int exponent, int type = 0)
    {
        calib[5] = Param_t{true, mantissa, mantissa, 0, 0, {}, {}};
        // The exponent is stored offset by 128, so an exponent of 0 becomes 128.
        calib[6] = Param_t{true, exponent + 128, exponent + 128, 0, 0, {}, {}};
        units.calib = &calib;
        units.unit_type = type;
    }
    Sensor(const Sensor &) = delete;
    // Selects unit k and returns the state so that a formatting call can follow in one expression.
    UnitState &unit(int k)
    {
        units.select_unit(k);
        return units;
    }
};

} // namespace

TEST(TorqueString, TwentyNewtonMetreSensorInEveryUnit)
{
    struct Case {
        int unit;
        const char *half, *full;
    };
    const Case cases[] = {
        {1, "10000", "20000"},  {2, "1000.0", "2000.0"}, {3, "10.000", "20.000"}, {4, "1416.1", "2832.2"},
        {5, "88.51", "177.01"}, {6, "7.376", "14.751"},  {7, "101.97", "203.94"}, {8, "1.0197", "2.0394"},
    };
    Sensor s(20, 0);
    for (const Case &c : cases) {
        EXPECT_EQ(s.unit(c.unit).get_torque_string(16000), QString::fromLatin1(c.half)) << c.unit;
        // These calls reuse the unit just selected by s.unit above.
        EXPECT_EQ(s.units.get_torque_string(32000), QString::fromLatin1(c.full)) << c.unit;
        EXPECT_EQ(s.units.get_torque_string_value(10.0), QString::fromLatin1(c.half)) << c.unit;
    }
    // Negative counts keep their sign and the same decimals.
    EXPECT_EQ(s.unit(3).get_torque_string(-16000), QStringLiteral("-10.000"));
}

// The decimals follow the nominal's decade so that the full scale shows five significant digits,
// for example 9999.0 and 999.00. They stop at 8: 9E-5 gives 0.00009000, where five digits would
// need 9 decimals.
TEST(TorqueString, DecimalsAtEachDecadeBoundary)
{
    // Nominal in Nm given as mantissa and exponent; 32000 counts show it.
    struct Case {
        int mantissa, exponent, digits;
        const char *full;
    };
    const Case cases[] = {
        {1, 4, 0, "10000"},       {9999, 0, 1, "9999.0"},   {1, 3, 1, "1000.0"},     {999, 0, 2, "999.00"},
        {1, 2, 2, "100.00"},      {99, 0, 3, "99.000"},     {1, 1, 3, "10.000"},     {9, 0, 4, "9.0000"},
        {1, 0, 4, "1.0000"},      {9, -1, 5, "0.90000"},    {1, -1, 5, "0.10000"},   {9, -2, 6, "0.090000"},
        {1, -2, 6, "0.010000"},   {9, -3, 7, "0.0090000"},  {1, -3, 7, "0.0010000"}, {9, -4, 8, "0.00090000"},
        {1, -4, 8, "0.00010000"}, {9, -5, 8, "0.00009000"},
    };
    for (const Case &c : cases) {
        Sensor s(c.mantissa, c.exponent);
        EXPECT_EQ(s.unit(3).get_torque_string(32000), QString::fromLatin1(c.full))
            << c.mantissa << "E" << c.exponent;
        // global_digits is set by get_torque_string_value, so it is called before the count is
        // read.
        s.units.get_torque_string_value(1.0);
        EXPECT_EQ(s.units.global_digits, c.digits) << c.mantissa << "E" << c.exponent;
    }
}

TEST(TorqueString, ForceSensorUnits)
{
    struct Case {
        int unit;
        const char *full;
    };
    const Case cases[] = {{2, "500000"}, {3, "5000.0"}, {4, "5.0000"}, {5, "1124.0"}, {6, "17985"}};
    // A force sensor of 5 × 10³ = 5000 at nominal. Unit 3 shows 5000.0, and button 7 has no
    // caption for this kind.
    Sensor s(5, 3, 1);
    for (const Case &c : cases)
        EXPECT_EQ(s.unit(c.unit).get_torque_string(32000), QString::fromLatin1(c.full)) << c.unit;
    EXPECT_EQ(s.units.unit_string, QStringLiteral("ozf"));
    EXPECT_EQ(s.units.speed_unit_string, QStringLiteral("\u00B5m/s"));
    EXPECT_EQ(s.units.angle_unit_string, QStringLiteral("\u00B5m"));
    EXPECT_EQ(s.units.unit_button_caption(7), QString());
    EXPECT_EQ(s.units.unit_button_caption(6), QStringLiteral("ozf"));
}

// Mantissa and exponent (+128) of the nominal come from "CG" answers as
// they stand; an exponent at either end of the 32-bit range is no number.
TEST(TorqueString, NominalFromAnyCalibrationValues)
{
    // The nominal is mantissa × 10^(exponent − 128). So 5 with 129 gives 50, and 25 with 127 gives
    // 2.5.
    struct Case {
        qint32 mantissa, exponent;
        double nominal;
    } cases[] = {
        {5, 128 + 1, 50.0},
        {25, 128 - 1, 2.5},
        {5, qint32(0x80000000), 0},
        {5, qint32(0x7FFFFFFF), 0},
    };
    for (const Case &c : cases) {
        ParamTable calib;
        calib[5].implemented = calib[6].implemented = true;
        calib[5].Value = c.mantissa;
        calib[6].Value = c.exponent;
        EXPECT_DOUBLE_EQ(nominal_value(calib), c.nominal) << c.exponent;
    }
}

TEST(TorqueString, WithoutNominal)
{
    ParamTable calib;
    // With entry 6 not implemented there is no nominal, and counts format to an empty string.
    calib[5].implemented = true; // 6 missing: the nominal is not known
    UnitState u;
    u.calib = &calib;
    u.select_unit(1);
    EXPECT_EQ(u.get_torque_string(16000), QString());
    // Without a nominal, values are not scaled. The decimals come from the axis extremes, 12.5 and
    // -0.25 here, giving two, and the test expects global_digits to read 255. With no extremes
    // function, no decimals are shown: 3.6 rounds to "4".
    u.left_axis_extremes = [] { return std::pair<double, double>(12.5, -0.25); };
    // Unscaled, with the decimals the axis extremes carry.
    EXPECT_EQ(u.get_torque_string_value(3.14159), QStringLiteral("3.14"));
    EXPECT_EQ(u.global_digits, 255);
    u.left_axis_extremes = nullptr;
    EXPECT_EQ(u.get_torque_string_value(3.6), QStringLiteral("4"));
}

TEST(TorqueString, LoadedAndSecondChannel)
{
    UnitState u;
    u.select_unit(3);
    // Loaded values keep at most 4 decimals and drop trailing zeros, so 2.5 stays "2.5" and
    // 0.00004 becomes "0". Unit 1 scales by 1000, so 2.5 becomes 2500.
    EXPECT_EQ(u.get_torque_string_value_loaded(1.23456789), QStringLiteral("1.2346"));
    EXPECT_EQ(u.get_torque_string_value_loaded(0.00004), QStringLiteral("0"));
    EXPECT_EQ(u.get_torque_string_value_loaded(-1.23456), QStringLiteral("-1.2346"));
    EXPECT_EQ(u.get_torque_string_value_loaded(2.5), QStringLiteral("2.5"));
    u.select_unit(1);
    EXPECT_EQ(u.get_torque_string_value_loaded(2.5), QStringLiteral("2500"));

    // The second channel multiplies by ext_unit_factor and uses ext_digits: 1.23456 × 2 = 2.46912
    // gives "2.469". NaN prints as zero with those digits.
    u.ext_unit_factor = 2;
    u.ext_digits = 3;
    EXPECT_EQ(u.get_ext_torque_string_value('T', 1.23456), QStringLiteral("2.469"));
    EXPECT_EQ(u.get_ext_torque_string_value('T', NAN), QStringLiteral("0.000"));
}

TEST(SelectUnit, ChangeAndRangeFallback)
{
    UnitState u;
    // 0 keeps the current index and reports no change, while a different index returns true.
    EXPECT_FALSE(u.select_unit(0)); // the window as sender keeps the index
    EXPECT_TRUE(u.select_unit(8));
    EXPECT_EQ(u.unit_string, QStringLiteral("kgf\u00B7m"));
    EXPECT_FALSE(u.select_unit(8)); // the pressed button again changes nothing
    // Index 8 is outside the force range, so select_unit(0) falls back to unit 3, "N". A stored 42
    // falls back the same way for torque.
    u.unit_type = 1;                // a force sensor has no unit 8
    u.select_unit(0);
    EXPECT_EQ(u.unit_selected, 3);
    EXPECT_EQ(u.unit_string, QStringLiteral("N"));
    u.unit_selected = 42; // stored value out of range
    u.unit_type = 0;
    u.select_unit(0);
    EXPECT_EQ(u.unit_selected, 3);
}

TEST(SelectUnit, SensorKindFromCalibrationParameterSeven)
{
    Sensor s(5, 3);
    struct Case {
        int value, type;
        bool changed;
    };
    // update_unit_type returns true only when the kind switches. Value 2 gives force; 0 and 1 give
    // torque. -1 leaves the force kind as it was.
    const Case cases[] = {{1, 0, false}, {2, 1, true}, {-1, 1, false}, {0, 0, true}};
    for (const Case &c : cases) {
        s.calib[7].Value = c.value;
        EXPECT_EQ(s.units.update_unit_type(), c.changed) << c.value;
        EXPECT_EQ(s.units.unit_type, c.type) << c.value;
    }
}

TEST(UnitItems, LayoutByMask)
{
    // The second argument hides the set button when 1 and shows it when 0. The heights follow 14 +
    // 47 per visible button, and top[8] = 11 + 47·7.
    UnitItemsLayout none = unit_items_layout(0, 0);
    EXPECT_EQ(none.panel_height, 14);
    for (int i = 1; i <= 8; ++i)
        EXPECT_FALSE(none.visible[size_t(i)]);
    UnitItemsLayout all = unit_items_layout(0xFF, 1);
    EXPECT_EQ(all.panel_height, 47 * 8 + 14);
    EXPECT_EQ(all.top[8], 11 + 47 * 7);
    EXPECT_FALSE(all.set_button_visible);
    UnitItemsLayout some = unit_items_layout(0b10100, 0);
    EXPECT_TRUE(some.visible[3] && some.visible[5] && !some.visible[4]);
    EXPECT_EQ(some.top[3], 11);
    EXPECT_EQ(some.top[5], 58);
    EXPECT_EQ(some.panel_height, 108);
    EXPECT_TRUE(some.set_button_visible);
}
