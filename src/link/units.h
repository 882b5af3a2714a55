#pragma once
// Display units of torque (or force) and the texts that turn raw sensor
// counts or newton-metres into the chosen unit with a number of decimals
// that follows the sensor's nominal.
#include "link/param_model.h"
#include "link/result_formats.h"

#include <QString>
#include <array>
#include <functional>
#include <utility>

// Unit tables, 1-based (entry 0 unused); a factor is display units per
// newton-metre (or newton).
constexpr int TORQUE_UNIT_COUNT = 8;
constexpr int FORCE_UNIT_COUNT = 6;
extern const std::array<QString, 9> unit_t;
extern const std::array<double, 9> unit_factor_t;
extern const std::array<QString, 7> unit_f;
extern const std::array<double, 7> unit_factor_f;

// Decimals for a nominal of m display units: about a ten-thousandth of it.
int torque_decimals(double m);

struct UnitState {
    int unit_type = 0;     // 0 torque sensor, 1 force sensor
    int unit_selected = 3; // index into the tables of the sensor kind
    QString unit_string = unit_t[3];
    double unit_factor = 1.0;
    QString speed_unit_string = QStringLiteral("rpm");
    QString power_unit_string = QStringLiteral("W");
    QString angle_unit_string = QStringLiteral("\u00B0");
    int global_digits = 255; // decimals of the last get_torque_string_value; 255 without nominal
    // Second measurement channel, set by the status parser.
    double ext_unit_factor = 1.0;
    int ext_digits = 0;
    QString ext_unit_string;

    // Where the nominal comes from (calibration parameters 5 and 6).
    const ParamTable *calib = nullptr;
    // The chart's left-axis largest and smallest value, used for the
    // decimals while no nominal is known.
    std::function<std::pair<double, double>()> left_axis_extremes;

    bool nominal_known() const;
    double nominal() const;

    // How get_torque_string_value() writes a value now: the unit's factor
    // and the decimals of the nominal, or without a nominal the plain value
    // with the decimals of the chart's left axis.
    torque_text_format torque_format() const;
    // What a torque text made with f leaves in global_digits.
    void torque_texts_made(const torque_text_format &f);

    // The core of the unit buttons' click: `button` 1..8 selects that unit,
    // 0 (any other sender) keeps the index. Re-applies unit name, factor and
    // the speed/power/angle texts; returns whether the index changed.
    bool select_unit(int button);
    // The sensor kind anew from calibration parameter 7 (0 and 1 torque,
    // any other value force), as the parameter pages' refresh does; true
    // when it changed, and then the unit must be selected anew.
    bool update_unit_type();
    // Caption of unit button i (1..8) for the current sensor kind.
    QString unit_button_caption(int i) const;

    QString get_torque_string(int32_t counts) const;
    QString get_torque_string_value(double value);
    QString get_ext_torque_string_value(char kind, double value) const;
    QString get_torque_string_value_loaded(double value) const;

private:
    // The nominal as last read from calibration parameters 5 and 6: made
    // from a text, and asked for on every status answer.
    struct NominalMemo {
        bool valid = false;
        int32_t mantissa = 0, exponent = 0;
        double value = 0;
    };
    mutable NominalMemo nominal_memo_;
};

// Placement of the unit buttons and the SET button by the visibility mask.
struct UnitItemsLayout {
    std::array<bool, 9> visible{}; // 1-based
    std::array<int, 9> top{};
    bool set_button_visible = true;
    int panel_height = 14;
};
UnitItemsLayout unit_items_layout(int mask, int disable_set_button);
