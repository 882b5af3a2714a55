#pragma once
// Controller status and error codes as the status answer and the result
// frame carry them: 0 running, 1 OK, 2 break, 10/11 total-time errors,
// 20..29 step errors, 80 motor blocked in a step.
#include "link/result_formats.h"

#include <cstdint>

namespace status_codes {

constexpr int running = 0;
constexpr int ok = 1;

// Message text of a status; from code 20 on followed by " " and the step
// (already counted from 1).
QString status_text(const result_formats &fmt, int code, int step_from_1);

// Colour of the status label as 0xRRGGBB: running yellow, OK lime, else red.
uint32_t status_colour(int code);

// Message index of a controller error: codes from 256 on are sensor errors
// (200 + code - 256), lower codes parameter errors (100 + code).
int controller_error_message_index(int code);

// Text of the controller error window: the message of the code, or
// "Controller error <code>" where the table has none, so that a code the
// language file does not know still says which error came.
QString controller_error_text(const result_formats &fmt, int code);

} // namespace status_codes
