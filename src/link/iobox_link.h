#pragma once
// The I/O box link: every 10 ms it takes in what the box's port holds, uses
// the frames, and sends the output frame every 210 ms with the LED frame
// 100 ms after it. Nothing is read, used or sent while the port is closed;
// the box state then keeps its values.
#include "link/io_box.h"
#include "link/iobox_frames.h"
#include "link/iobox_state.h"

class SerialPort;
class Sequencer;
class SequenceEditor;

namespace iobox {
constexpr qint64 MAX_READ = 32768;
// Counter values (1 to 21, one call each 10 ms) at which the frames go out.
constexpr int OUTPUT_AT = 10, LEDS_AT = 20, CYCLE = 21;
} // namespace iobox

class IoBoxLink : public IoBox {
public:
    // port: the box's serial port, which the connect opens and the
    // disconnect closes.
    explicit IoBoxLink(SerialPort &port);

    // The box state; the sequencer reads the inputs and writes the LEDs and
    // output bits, the editor reads the arm position.
    IoBoxState state;
    // Whom the keys and the arm side reach (nothing until wired).
    Sequencer *sequencer;
    SequenceEditor *editor;

    void reset_iobox() override { state.reset_on_connect(); }
    void bitcheck_tick() override;
    QString io_status_line() override;

private:
    SerialPort &port;
};
