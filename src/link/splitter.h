#pragma once
// Splits a receive buffer into answers (STX..ETX), live samples (ACK..BS)
// and result frames (SO..SI) and dispatches them.
#include "link/link_state.h"

// What one call leaves for the next bytes: the rest of the buffer and how
// many of its first bytes were already scanned (they hold only the start byte
// of the frame still open and what followed it).
struct SplitRest {
    QByteArray rest;
    qsizetype scanned = 0;
};

// At most 31 answers and live samples together per call, any number of
// result frames. buffer's first `scanned` bytes were looked at by the call
// before (its SplitRest), so the scan goes on behind them.
//
// A rest that the scan went through whole keeps only the frame still open:
// bytes in front of its start byte can never be part of a frame, and a frame
// that has grown past frames::MAX_FRAME can never be a whole one. Bytes the
// scan did not reach (after the 31st frame) stay as they are; a buffer
// handed over whole (moved in) keeps them without a copy, so a backlog
// drains in time linear in its length.
SplitRest split_frames(LinkState &s, QByteArray buffer, qsizetype scanned = 0);

// The same from the first byte; returns the rest.
QByteArray parse_string(LinkState &s, const QByteArray &buffer);

// Splits one of the state's receive buffers in place, going on where the
// last call stopped. Bytes that a handler appends to the same buffer while
// the splitter runs stay behind the rest.
void split_buffer(LinkState &s, ReceiveBuffer LinkState::*buffer);
