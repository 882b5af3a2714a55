#pragma once
// What a refresh of the parameter pages shows, decided without a window:
// corrected step values, texts and unit labels by format code, combo-box
// items and selection, jog-wheel ranges, where each step box stands and
// which step tabs are shown. The window copies the outcome into its
// controls, touching only what differs.
#include "app/messages.h"
#include "link/param_state.h"
#include "link/step_layout.h"

#include <optional>

// Step values the controller would refuse, raised or lowered before they
// are shown (the write-back then sends them): a type-2 step's parameter 3
// not below calibration parameter 13 (hex), a type-0 step's parameter 3 not
// above a fifth of its maximum.
void correct_step_values(ParamState &s, int num_of_steps);

// The angle, speed and power views make sense with an encoder (calibration
// parameter 4 above 0) or a loaded curve with real angles.
bool angle_views_available(const ParamTable &calib, bool loaded_curve_has_angle);

// The sensor captions of the header row while connected: the sensor
// identification and the measuring range in the chosen unit.
struct SensorCaptions {
    QString sensor_type;
    QString torque_range;
};
SensorCaptions sensor_captions(const ParamState &s);

// Texts of the message table the pages show ("Off", "Stop").
struct PageTexts {
    QString off = QStringLiteral("Off");
    QString stop = QStringLiteral("Stop");
};
PageTexts page_texts(const MessageTable &messages);

// One parameter's edit text, unit label and jog-wheel range; nullopt leaves
// the control as it is.
struct ParamView {
    std::optional<QString> text;
    std::optional<QString> label;
    int32_t min = 0, max = 0, value = 0;
};
ParamView param_view(const ParamState &s, ParamKind kind, int step, int number, const PageTexts &texts);

// How many of a combo box's full item list stay shown: as many as the
// parameter's maximum allows (calibration combo boxes keep all).
int combo_items_kept(ParamKind kind, int full_count, int32_t max);
// The item to select: the value, when it lies within the parameter's
// limits and names an item; nullopt keeps the selection as it is.
std::optional<int> combo_selection(const Param_t &p, int count);

// A step parameter's box for the step's type: its caption, whether it is
// shown and, for the known types, its slot position and tab order (an
// unknown type shows every box where it stands, with type 0's captions).
struct StepBoxView {
    QString caption;
    bool visible = true;
    bool placed = false; // position and tab order apply
    SlotPosition position;
    int tab_order = 0;
};
StepBoxView step_box_view(int step_type, int number, const GbHeaders &headers);

// Step tab j (0..15) is shown when the program has more than j steps
// (program parameter 0 is the number of steps minus one); the first always.
bool step_tab_visible(const ParamState &s, int step);

// Steps whose controls a refresh fills: the program's, at most sixteen.
int refreshed_steps(int num_of_steps);
