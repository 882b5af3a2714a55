#pragma once
// The I/O box link's 10 ms work: take in what the box's port holds, use its
// frames, and send the output frame every 210 ms with the LED frame 100 ms
// after it. Nothing is read, used or sent while the port is closed; the box
// state then keeps its values.
#include "link/iobox_frames.h"
#include "link/iobox_state.h"

class SerialPort;

namespace iobox {
constexpr qint64 MAX_READ = 32768;
// Counter values (1 to 21, one call each 10 ms) at which the frames go out.
constexpr int OUTPUT_AT = 10, LEDS_AT = 20, CYCLE = 21;
} // namespace iobox

void bitcheck_tick(IoBoxState &s, SerialPort &port, IoBoxPeer *peer);
