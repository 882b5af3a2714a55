#pragma once
// Sends the queued commands one at a time: one in flight, 1000 ms for any
// answer frame, six sends in all, then the link is given up.
#include "link/link_state.h"

class Transmitter {
public:
    static constexpr qint64 ANSWER_TIMEOUT_MS = 1000;
    static constexpr int MAX_RESENDS = 5; // six sends in all

    explicit Transmitter(LinkState &state) : s(state) {}
    // One call per 5 ms tick, after the splitter and the poller.
    void Timer1Timer();

private:
    LinkState &s;
};
