/*
 * Turns the loaded parameter state into what the parameter pages show. It corrects refused step
 * values, formats text and unit labels by format code, trims combo boxes to the parameter's range
 * and places step boxes by type. Only correct_step_values writes to the state.
 */
#include "link/param_refresh.h"

#include "link/param_format.h"

#include <algorithm>

void correct_step_values(ParamState &s, int num_of_steps)
{
    const int32_t min_torque = s.calib_params[0x13].Value;
    for (int k = 0; k < refreshed_steps(num_of_steps); ++k) {
        ParamTable &step = s.step_params[size_t(k)];
        Param_t &torque = step[3];
        const int32_t type = step[0].Value;
        // For type 0 with a maximum of 1000, the limit is 200 after integer division, so a value
        // of 250 becomes 200 and the write-back is flagged.
        if (type == 2 && torque.Value < min_torque) {
            torque.Value = min_torque;
            s.write_back_due = true;
        } else if (type == 0 && torque.Value > torque.max / 5) {
            torque.Value = torque.max / 5;
            s.write_back_due = true;
        }
    }
}

bool angle_views_available(const ParamTable &calib, bool loaded_curve_has_angle)
{
    return calib[4].Value > 0 || loaded_curve_has_angle;
}

SensorCaptions sensor_captions(const ParamState &s)
{
    SensorCaptions c;
    c.sensor_type = s.calib_params[0xF0].text;
    c.torque_range = (s.units.get_torque_string(32000) + u' ' + s.units.unit_string).trimmed();
    return c;
}

PageTexts page_texts(const MessageTable &messages)
{
    return {messages[96], messages[97]};
}

ParamView param_view(const ParamState &s, ParamKind kind, int step, int number, const PageTexts &texts)
{
    ParamView v;
    const ParamTable *table = s.table(kind, step);
    // An unknown table or an out-of-range number gives an empty view: no text or label, so the
    // control stays as it is, and zero limits.
    if (!table || number < 0 || number >= PARAM_COUNT)
        return v;
    const Param_t &p = (*table)[size_t(number)];
    const int code = param_format_code(kind, number);
    const ParamFormatContext ctx = param_format_context(s, kind, step, texts.off, texts.stop);
    v.text = param_raw_to_text(kind, code, p, ctx);
    v.label = param_unit_label(kind, code, p, ctx);
    v.min = p.min;
    v.max = p.max;
    v.value = p.Value;
    return v;
}

int combo_items_kept(ParamKind kind, int full_count, int32_t max)
{
    if (kind == ParamKind::calib)
        return full_count;
    // The maximum is widened so that INT32_MAX plus 1 cannot overflow. A maximum of 3 with nine
    // items keeps four; a negative maximum keeps none.
    return int(std::clamp<int64_t>(int64_t(max) + 1, 0, full_count));
}

std::optional<int> combo_selection(const Param_t &p, int count)
{
    // A value of 4 with a maximum of 3 gives nullopt.
    if (p.Value < p.min || p.Value > p.max || p.Value < 0 || p.Value >= count)
        return std::nullopt;
    return int(p.Value);
}

StepBoxView step_box_view(int step_type, int number, const GbHeaders &headers)
{
    StepBoxView v;
    const bool known = step_type >= 0 && step_type < STEP_TYPES;
    // An unknown type takes type 0's caption and stays visible and unplaced.
    v.caption = headers.at(known ? step_type : 0, number);
    if (!known || number < 0 || number >= STEP_PARAMS)
        return v;
    // Slot 0 hides the box.
    const int slot = step_param_visible[step_type][number];
    v.visible = slot > 0;
    if (slot > 0) {
        v.placed = true;
        v.position = step_slot_position(step_type, slot);
        v.tab_order = step_tab_index()[step_type][number];
    }
    return v;
}

bool step_tab_visible(const ParamState &s, int step)
{
    // With program parameter 0 at 2, tabs 0, 1 and 2 are shown.
    return step == 0 || s.program_params[0].Value >= step;
}

int refreshed_steps(int num_of_steps)
{
    return std::clamp(num_of_steps, 0, STEP_COUNT);
}
