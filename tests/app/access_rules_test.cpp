// The access level a text grants and the controls it opens, the service PIN
// and where the built-in codes come from.
#include "app/access_rules.h"
#include "app/settings.h"
#include "platform/ini_file.h"

#include <gtest/gtest.h>

namespace {

// A twelve-character serial, which is as many characters as generate_pin uses.
const QString kSerial = QStringLiteral("SENSOR000001");

// Only the text and the parameter password are set; every other field keeps its AccessInputs
// default, so each case changes just what it tests.
AccessInputs inputs(const QString &text)
{
    AccessInputs in;
    in.text = text;
    in.param_password = QStringLiteral("6047");
    return in;
}

// Adds the state of a connected sensor. In the cases below this turns settings off and, from level
// 2 up, shows the calibration tab.
AccessInputs connected(AccessInputs in)
{
    in.serial = kSerial;
    in.controller_pages_shown = true;
    return in;
}

// Decision fields in a compact, readable form.
struct Expect {
    int level;
    bool param_pages, settings, calib_tab, calib_pages, debug_button, time_debug, debug_window, master_menu,
        counter_clear;
};

// Builds the whole AccessDecision that check_password must return, so each case compares one
// complete value.
AccessDecision decision(const Expect &e)
{
    AccessDecision d;
    d.supervisor = e.level;
    d.param_pages_enabled = e.param_pages;
    d.settings_enabled = e.settings;
    d.calibration_tab_visible = e.calib_tab;
    d.calibration_pages_enabled = e.calib_pages;
    d.debug_button_visible = e.debug_button;
    d.time_debug_visible = e.time_debug;
    d.show_debug_window = e.debug_window;
    d.master_language_menu_visible = e.master_menu;
    d.counter_clear_visible = e.counter_clear;
    return d;
}

} // namespace

// gtest prints a failing decision field by field.
static void PrintTo(const AccessDecision &d, std::ostream *os)
{
    *os << "level " << d.supervisor << " pages " << d.param_pages_enabled << " settings "
        << d.settings_enabled << " calib tab " << d.calibration_tab_visible << " calib pages "
        << d.calibration_pages_enabled << " debug " << d.debug_button_visible << d.time_debug_visible
        << d.show_debug_window << " menu " << d.master_language_menu_visible << " zero "
        << d.counter_clear_visible;
}

TEST(AccessLevel, TextsAndSettingsDecideLevelAndControls)
{
    // Copies the inputs, applies one change and returns the copy, so each row can be written as a
    // single expression.
    auto with = [](AccessInputs in, auto change) {
        change(in);
        return in;
    };
    // The PIN of kSerial. It reaches level 3 only in rows whose inputs carry that same serial.
    const QString pin = generate_pin(kSerial);
    struct Case {
        const char *what;
        AccessInputs in;
        Expect out;
    };
    // Each row has a label, the inputs and the expected values in the order of Expect: the level,
    // then nine flags.
    const Case cases[] = {
        {"wrong text, no protection",
         inputs("1234"),
         {0, true, true, false, false, false, false, false, false, false}},
        {"wrong text locks the parameter pages",
         with(inputs("1234"), [](AccessInputs &i) { i.enable_param_password = 1; }),
         {0, false, true, false, false, false, false, false, false, false}},
        {"the password opens them",
         with(inputs("6047"), [](AccessInputs &i) { i.enable_param_password = 1; }),
         {1, true, true, false, false, false, false, false, false, false}},
        {"comparison is exact",
         with(inputs("6047 "), [](AccessInputs &i) { i.enable_param_password = 1; }),
         {0, false, true, false, false, false, false, false, false, false}},
        {"empty password equals the empty text",
         with(inputs(""), [](AccessInputs &i) { i.param_password.clear(); }),
         {1, true, true, false, false, false, false, false, false, false}},
        {"settings protection at level 0",
         with(inputs("x"), [](AccessInputs &i) { i.enable_set_password = 1; }),
         {0, true, false, false, false, false, false, false, false, false}},
        {"settings protection lifted at level 1",
         with(inputs("6047"), [](AccessInputs &i) { i.enable_set_password = 1; }),
         {1, true, true, false, false, false, false, false, false, false}},
        {"settings locked while a load runs",
         with(inputs("6047"), [](AccessInputs &i) { i.params_loading = true; }),
         {1, true, false, false, false, false, false, false, false, false}},
        {"extended code while disconnected",
         inputs("5083"),
         {2, true, true, false, false, false, false, false, false, false}},
        {"extended code while connected: calibration tab only",
         connected(inputs("5083")),
         {2, true, false, true, false, false, false, false, false, false}},
        {"service code not allowed",
         with(inputs("7416"), [](AccessInputs &i) { i.allow_7416 = 2; }),
         {0, true, true, false, false, false, false, false, false, false}},
        {"service code allowed",
         with(connected(inputs("7416")), [](AccessInputs &i) { i.allow_7416 = 1; }),
         {3, true, false, true, true, true, false, false, true, true}},
        {"service code under a debugger",
         with(inputs("7416"),
              [](AccessInputs &i) {
                  // Under a debugger the service level also shows the time debug and the debug
                  // window. These inputs are not connected, so settings stay on and the
                  // calibration tab stays hidden.
                  i.allow_7416 = 1;
                  i.under_debugger = true;
              }),
         {3, true, true, false, true, true, true, true, true, true}},
        {"PIN after the page decision",
         with(connected(inputs(pin)), [](AccessInputs &i) { i.enable_param_password = 1; }),
         {3, false, false, true, true, false, false, false, false, false}},
        {"PIN with trailing blanks in the serial",
         with(connected(inputs(pin)), [](AccessInputs &i) { i.serial += QStringLiteral("  "); }),
         {3, true, false, true, true, false, false, false, false, false}},
        {"no PIN without a serial",
         inputs(generate_pin(QString())),
         {0, true, true, false, false, false, false, false, false, false}},
        {"no PIN for a blank serial",
         with(inputs(generate_pin(QString())), [](AccessInputs &i) { i.serial = "   "; }),
         {0, true, true, false, false, false, false, false, false, false}},
        {"codes come from the settings",
         with(inputs("1111"), [](AccessInputs &i) { i.codes.extended = QStringLiteral("1111"); }),
         {2, true, true, false, false, false, false, false, false, false}},
        {"a replaced code no longer counts",
         with(inputs("5083"), [](AccessInputs &i) { i.codes.extended = QStringLiteral("1111"); }),
         {0, true, true, false, false, false, false, false, false, false}},
        {"an empty code matches nothing",
         with(inputs(""),
              [](AccessInputs &i) {
                  // Even with the service code allowed, empty codes and an empty text give level
                  // 0. The fifth row shows that an empty parameter password does match an empty
                  // text.
                  i.codes.extended.clear();
                  i.codes.service.clear();
                  i.allow_7416 = 1;
              }),
         {0, true, true, false, false, false, false, false, false, false}},
    };
    // The row's label is attached to any failure, so it names the case that failed.
    for (const Case &c : cases)
        EXPECT_EQ(check_password(c.in), decision(c.out)) << c.what;
}

TEST(AccessLevel, PinOfTheSerialNumber)
{
    // A fixed value: staff tools must compute the same PIN.
    EXPECT_EQ(generate_pin("0123456789AB"), "525TH3");
    EXPECT_EQ(generate_pin("000000000000"), "777777");

    // Each serial must give the same PIN as its partner. Trailing blanks are dropped, the serial
    // is padded in front to twelve characters, anything after the twelfth is ignored, and blanks
    // inside, lower-case letters and characters such as '-' count as '0'.
    const struct {
        const char *serial, *same_as;
    } same[] = {
        {"", "000000000000"},
        {"ABC", "000000000ABC"},             // padded in front
        {"ABC  ", "000000000ABC"},           // trailing blanks dropped
        {" ABC", "000000000ABC"},            // a leading blank counts as "0"
        {"0123456789ab", "012345678900"},    // lower case counts as "0"
        {"01234-6789AB", "0123406789AB"},    // so does any other character
        {"0123456789ABXYZ", "0123456789AB"}, // only the first twelve count
    };
    for (const auto &c : same) {
        const QString pin = generate_pin(c.serial);
        // Every PIN has six characters, whatever the serial.
        EXPECT_EQ(pin.size(), 6) << c.serial;
        EXPECT_EQ(pin, generate_pin(c.same_as)) << c.serial;
    }
    // Tests the lower-case rule from the other side: case is not folded, so these two PINs must
    // differ.
    EXPECT_NE(generate_pin("0123456789ab"), generate_pin("0123456789AB"));
}

TEST(AccessLevel, CodesReadFromSecuritySectionAndNeverWritten)
{
    const SettingsEnvironment env{"/program", "/docs"};
    Settings s;
    // With an empty file, readSettings gives the built-in codes.
    readSettings(IniFile(), s, env);
    EXPECT_EQ(s.extended_code, "5083");
    EXPECT_EQ(s.service_code, "7416");

    IniFile ini;
    // Section and key names are matched without regard to case, so [security] and EXTENDED_CODE
    // are read, and the later lookup of Security/extended_code finds the same entry.
    ini.fromBytes("[security]\r\nEXTENDED_CODE=1111\r\nservice_code=2222\r\n");
    readSettings(ini, s, env);
    EXPECT_EQ(s.extended_code, "1111");
    EXPECT_EQ(s.service_code, "2222");
    // A code changed in Settings is not written back: after writeSettings the file still holds the
    // value that was read.
    s.extended_code = "3333";
    writeSettings(ini, s);
    EXPECT_EQ(ini.readString("Security", "extended_code", ""), "1111");
    // A file written from scratch contains none of the code values, so writeSettings never writes
    // the codes.
    IniFile fresh;
    writeSettings(fresh, s);
    EXPECT_FALSE(fresh.toBytes().contains("1111"));
    EXPECT_FALSE(fresh.toBytes().contains("2222"));
    EXPECT_FALSE(fresh.toBytes().contains("3333"));
}
