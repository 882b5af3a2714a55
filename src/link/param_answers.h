#pragma once
// The controller's parameter answers "PG", "CG" and "BG" (whole frames,
// STX to ETX). Malformed fields read as 0; numbers outside the tables are
// skipped, never stored.
#include "link/param_state.h"

#include <QByteArray>

void parse_param_cmd(ParamState &s, int act_edit_program, const QByteArray &frame);
void parse_calib_param_cmd(ParamState &s, const QByteArray &frame);
void parse_basic_param_cmd(ParamState &s, const QByteArray &frame);
