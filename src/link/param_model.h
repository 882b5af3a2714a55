#pragma once
// The controller's parameters as the PC keeps them: program-level and
// step-level parameters of the one program being edited, calibration
// (sensor) and basic (controller) parameters, and each parameter's format
// code.
#include <QString>
#include <array>
#include <cstdint>

// Code that changes Value or text other than from a controller's answer sets
// ParamState::write_back_due, so that the change goes out.
struct Param_t {
    bool implemented = false;   // the controller listed this number
    int32_t Value = 0;          // current, possibly edited raw value
    int32_t original_value = 0; // value last known on the controller
    int32_t max = 0;
    int32_t min = 0;
    QString text; // text parameters (numbers F0..FE)
    QString original_text;
};

constexpr int PARAM_COUNT = 256;
constexpr int STEP_COUNT = 16;
constexpr int max_step_type = 8;
constexpr int FIRST_TEXT_PARAM = 0xF0;
constexpr int LAST_TEXT_PARAM = 0xFE;
constexpr int PROGRAM_TEXT_LENGTH = 24;
constexpr int CALIB_TEXT_LENGTH = 16;
constexpr int MAX_PROGRAM_NAMES = 101; // program_names 0..100

using ParamTable = std::array<Param_t, PARAM_COUNT>;

// Which table a parameter belongs to; the letters are those of the control
// names ("ed_pp_03", "ed_sp_0003", "ed_cp_13", "ed_bp_02").
enum class ParamKind { program = 'p', step = 's', calib = 'c', basic = 'b' };

// Format codes (0 plain number ... 200 text) per table and number.
extern const std::array<int, PARAM_COUNT> program_params_type;
extern const std::array<int, PARAM_COUNT> step_params_type;
extern const std::array<int, PARAM_COUNT> calib_params_type;
extern const std::array<int, PARAM_COUNT> basic_params_type;
int param_format_code(ParamKind kind, int number);

// Sets every value, limit and flag to its state before a load; texts stay.
void reset_param_table(ParamTable &table, int32_t max);

// The sensor nominal (newton-metres, or newtons for a force sensor) from
// calibration parameters 5 (mantissa) and 6 (exponent + 128); known only
// while both are implemented.
bool nominal_known(const ParamTable &calib);
double nominal_value(const ParamTable &calib); // 0 when not known
