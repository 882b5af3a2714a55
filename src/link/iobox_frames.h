#pragma once
// Frames exchanged with the I/O box. To the box: the output frame
// STX "OS" hhhh "00" ETX and the LED frame STX "LS" + 12 x hh + "00" ETX.
// From the box: acknowledgements STX .. ETX (content unused) and status
// frames ACK .. BS with the holders, arm position, keys and inputs at fixed
// positions (counting from 1 at the ACK).
#include "link/iobox_state.h"

#include <QByteArray>

class Sequencer;
class SequenceEditor;

namespace iobox {

constexpr char STX = 0x02, ETX = 0x03, ACK = 0x06, BS = 0x08;

// Elbow values up to this one (180 degrees) mean the left arm side.
constexpr int LEFTY_MAX_ELBOW = 3142;
// At most this many frames are taken per call; the rest waits.
constexpr int MAX_FRAMES_PER_CALL = 21;
// A frame still waiting for its end byte is dropped beyond this length.
constexpr qsizetype MAX_PENDING = 4096;

QByteArray output_frame(int iobox_output);
// Flags byte of one LED: bit 0 red, 1 green, 2 blue, 7 blink.
int led_flags(const bitcheck_led_type &led);
QByteArray led_frame(const bitcheck_type &b);

// Takes one status frame (ACK .. BS) into the box state. Only frames with
// "A0" at positions 2 and 3 are used; a field the frame is too short for,
// or a number that is not hexadecimal, keeps its value (the elbow, x, y, z
// chain stops at the first such field). The key edges are left to the
// caller (last_key unchanged).
enum class StatusUse { Dropped, Used, UsedWithElbow };
StatusUse use_status_frame(bitcheck_type &b, int &iobox_input, const QByteArray &frame);

} // namespace iobox

// Takes up to 21 frames from the front of the receive buffer and returns the
// rest. Status frames update the box state, call the editor's showlefty when
// they carried the elbow, and press what their key edges press;
// acknowledgements are dropped. Bytes before a start byte are dropped, and so
// is a frame that another start byte interrupts before its end byte (a broken
// frame never swallows the next).
QByteArray parse_bitcheck_string(IoBoxState &s, QByteArray buffer, Sequencer &sequencer,
                                 SequenceEditor &editor);
