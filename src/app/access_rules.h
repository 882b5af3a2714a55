#pragma once
// Access levels: which level a text entered in the PIN dialog grants, and
// which controls of the main window that level opens. The level is always
// recomputed from the stored text, never remembered by itself.
//
//   0 operator
//   1 the user's parameter password
//   2 the extended-view code
//   3 service: the service code (only where the settings allow it) or the
//     PIN derived from the connected sensor's serial number
#include <QString>

// The two built-in codes. Staff use them at every site, so they keep their
// values, but they come from the settings file ([Security] extended_code and
// service_code) rather than from the program; an empty code matches nothing.
struct AccessCodes {
    QString extended = QStringLiteral("5083"); // level 2
    QString service = QStringLiteral("7416");  // level 3 when allowed
};

// What the level decision looks at.
struct AccessInputs {
    QString text; // the last entry of the PIN dialog
    QString param_password;
    AccessCodes codes;
    int allow_7416 = 0; // the service code counts only when this is 1
    int enable_param_password = 0;
    int enable_set_password = 0;
    QString serial;                      // caption of xlb_serial; empty while disconnected
    bool controller_pages_shown = false; // the tab of "Controller Parameters" is shown
    bool params_loading = false;         // get_params_request
    bool under_debugger = false;
};

// The level and the state of every control it drives.
struct AccessDecision {
    int supervisor = 0;
    // "General Settings", network, counters and clock sub-pages, the program
    // and step pages (pg_s_FF, pg_s_00..0F) and the sequence editor button.
    bool param_pages_enabled = true;
    bool settings_enabled = true;           // btn_set and File > "Settings"
    bool calibration_tab_visible = false;   // the tab of "Calibration"
    bool calibration_pages_enabled = false; // sensor specification, calibration, compensation, btncalibsave
    bool debug_button_visible = false;      // bt_debug
    bool time_debug_visible = false;        // gb_time_debug
    bool show_debug_window = false;         // the frame log window is made visible
    bool master_language_menu_visible = false;
    bool counter_clear_visible = false; // bt_counter_clear

    bool operator==(const AccessDecision &) const = default;
};

// The level decision. The order matters: the parameter pages and the
// settings are decided before the PIN is tested, so a PIN alone opens the
// calibration pages but not a password-protected parameter page.
AccessDecision check_password(const AccessInputs &in);

// The six-character service PIN of a sensor serial number.
QString generate_pin(const QString &serial);

// The sequence editor button outside a running sequence.
inline bool sequence_editor_allowed(int supervisor, int enable_param_password)
{
    return !(supervisor == 0 && enable_param_password > 0);
}
