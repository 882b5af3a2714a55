#include "link/iobox_link.h"

#include "platform/serial_port.h"

void bitcheck_tick(IoBoxState &s, SerialPort &port, IoBoxPeer *peer)
{
    using namespace iobox;
    if (!port.isOpen())
        return;
    QByteArray bytes = port.read(MAX_READ);
    bytes.replace('\0', ' ');
    s.bitcheck_inbuffer += bytes;
    if (!s.bitcheck_inbuffer.isEmpty())
        s.bitcheck_inbuffer = parse_bitcheck_string(s, s.bitcheck_inbuffer, peer);

    if (s.bitcheck_delay == OUTPUT_AT)
        port.write(output_frame(s.iobox_output));
    else if (s.bitcheck_delay == LEDS_AT)
        port.write(led_frame(s.bitcheck));
    else if (s.bitcheck_delay >= CYCLE)
        s.bitcheck_delay = 0;
    ++s.bitcheck_delay;
}
