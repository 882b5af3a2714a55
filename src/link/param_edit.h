#pragma once
// What the parameter pages' edits, jog wheels and combo boxes do to the
// tables, and the requests of the program choice and the save buttons.
#include "link/param_state.h"

#include <optional>

struct ParamAddress {
    ParamKind kind = ParamKind::program;
    int step = 0;
    int number = 0;
};

// The parameter a control stands for, from its name: character 4 the table
// letter, 7..8 the number in hex, or for step controls 7..8 the step and
// 9..10 the number ("ed_pp_03", "ed_sp_0203").
std::optional<ParamAddress> param_address(const QString &controlName);

// Leaving a parameter edit: the typed text converted by the format code,
// limited, stored; texts padded or cut. Ignored while the pages refresh.
void apply_param_edit(ParamState &s, int act_edit_program, const ParamAddress &a, const QString &text,
                      const QString &off_text = QStringLiteral("Off"),
                      const QString &stop_text = QStringLiteral("Stop"));

// A jog wheel's rounded value or a combo box's index (-1 without selection)
// becomes the raw value. Ignored while the pages refresh.
void apply_param_value(ParamState &s, const ParamAddress &a, int32_t value);
