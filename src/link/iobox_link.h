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
    // disconnect closes. sequencer and editor: the pointers the wiring sets
    // (whom the keys and the arm side reach), read at each use.
    IoBoxLink(SerialPort &port, Sequencer *const &sequencer, SequenceEditor *const &editor);

    // The box state; the sequencer reads the inputs and writes the LEDs and
    // output bits, the editor reads the arm position.
    IoBoxState state;

    void reset_iobox() override { state.reset_on_connect(); }
    void bitcheck_tick() override;
    QString io_status_line() override;
    int arm_x() const override { return state.bitcheck.x; }
    int arm_y() const override { return state.bitcheck.y; }
    bool arm_lefty() const override { return state.bitcheck.lefty; }

private:
    SerialPort &port;
    Sequencer *const &sequencer;
    SequenceEditor *const &editor;
};
