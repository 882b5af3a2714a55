#pragma once
// Splits a receive buffer into answers (STX..ETX), live samples (ACK..BS)
// and result frames (SO..SI) and dispatches them.
#include "link/link_state.h"

// At most 31 answers and live samples together per call, any number of
// result frames. Returns what is left for the next bytes. One scan over the
// buffer: cuts only move an offset, the rest is copied once at the end.
QByteArray parse_string(LinkState &s, const QByteArray &buffer);

// Splits one of the state's receive buffers in place. Bytes that a handler
// appends to the same buffer while the splitter runs stay behind the rest.
void split_buffer(LinkState &s, QByteArray LinkState::*buffer);
