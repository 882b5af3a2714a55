/*
 * Clears the box state when a connection opens, but the send cycle counter bitcheck_delay keeps
 * counting.
 */
#include "link/iobox_state.h"

void IoBoxState::reset_on_connect()
{
    iobox_output = 0;
    iobox_input = 0;
    bitcheck.x = bitcheck.y = bitcheck.z = 0;
    bitcheck.key = {};
    bitcheck.bit = {};
    bitcheck.led = {};
    bitcheck_inbuffer.clear();
}
