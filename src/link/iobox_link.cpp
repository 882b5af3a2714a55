/*
 * Runs the I/O box on each 10 ms tick. It reads what the port holds, feeds the buffered bytes to
 * parse_bitcheck_string, and sends the output or LED frame when bitcheck_delay reaches its slot.
 */
#include "link/iobox_link.h"

#include "link/link_connect.h"
#include "platform/serial_port.h"

// sequencer and editor are references to the owner's pointers, so they are read anew each time a
// buffer is parsed rather than fixed here.
IoBoxLink::IoBoxLink(SerialPort &p, Sequencer *const &s, SequenceEditor *const &e)
    : port(p), sequencer(s), editor(e)
{
}

void IoBoxLink::bitcheck_tick()
{
    using namespace iobox;
    // While the port is closed nothing is read or sent, and bitcheck_delay does not advance.
    if (!port.isOpen())
        return;
    IoBoxState &s = state;
    QByteArray bytes = port.read(MAX_READ);
    bytes.replace('\0', ' ');
    s.bitcheck_inbuffer += bytes;
    if (!s.bitcheck_inbuffer.isEmpty())
        s.bitcheck_inbuffer = parse_bitcheck_string(s, s.bitcheck_inbuffer, *sequencer, *editor);

    if (s.bitcheck_delay == OUTPUT_AT)
        port.write(output_frame(s.iobox_output));
    else if (s.bitcheck_delay == LEDS_AT)
        port.write(led_frame(s.bitcheck));
    else if (s.bitcheck_delay >= CYCLE)
        s.bitcheck_delay = 0;
    ++s.bitcheck_delay;
}

QString IoBoxLink::io_status_line()
{
    const bitcheck_type &b = state.bitcheck;
    return ::io_status_line(b.lefty, b.x, b.y, b.bit.data(), state.iobox_output, state.iobox_input);
}
