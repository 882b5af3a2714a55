/*
 * Reads holder bits and arm data from the shared I/O box state and drives its LEDs; holder or LED
 * numbers outside the arrays read false or change nothing.
 */
#include "sequencer/seq_iobox.h"

bool SeqIoBox::holder_full(int holder) const
{
    return holder >= 0 && holder < int(s_.bitcheck.bit.size()) && s_.bitcheck.bit[size_t(holder)];
}

void SeqIoBox::set_led(int led, seq_led colour, bool blink)
{
    if (led < 0 || led >= int(s_.bitcheck.led.size()))
        return;
    bitcheck_led_type &l = s_.bitcheck.led[size_t(led)];
    l.red = colour == seq_led::red || colour == seq_led::yellow;
    l.green = colour == seq_led::green || colour == seq_led::yellow;
    l.blue = colour == seq_led::blue;
    l.blink = blink;
}
