#pragma once
// The cyclic generator of the 5 ms tick: runs the test stand, hands the tick
// to the loader while a load is requested, otherwise writes changed
// parameters back, sends pending one-shot requests and polls the status.
#include "link/link_state.h"
#include "link/param_state.h"

// One call per 5 ms tick while connected, before the transmitter.
void Timer2Timer(LinkState &link, ParamState &p);

// Parts of Timer2Timer, each callable on its own.
void teststand_step(LinkState &link, ParamState &p);
// Queues at most one write (when the queue is idle); true when it did.
bool write_back_step(LinkState &link, ParamState &p);
void one_shot_requests(LinkState &link, ParamState &p);
void poll_step(LinkState &link, ParamState &p);
