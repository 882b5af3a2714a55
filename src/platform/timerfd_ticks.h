#pragma once
// Periodic ticks from one kernel timer (timerfd) read on the thread that
// starts them, through a socket notifier, standing in for the Windows
// multimedia timers without a thread of their own: a tick costs one
// wake-up of that thread and no switch to another.
//
// The periods share one grid (their greatest common divisor). At rest the
// timer is read once per grid step and finds one expiration: its ticks are
// sent to their targets as events of their periods' types when the event
// loop comes back for its next turn, ahead of what was posted meanwhile,
// with no message queued for them, which would cost the thread a wake-up
// and a second turn of its event loop on every tick. When the thread was
// held up, the kernel counts the expirations that passed; their ticks are
// then posted as messages, as the timer thread of the original posted
// them, one after another, so they run as a burst; ticks read while such
// messages wait are posted behind them, so the order stays. A period's
// tick that fell due while its busy flag was set is dropped: that thread
// posted nothing while the flag was set.
#include "platform/busy_flag.h"

#include <QEvent>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

class QObject;
class QSocketNotifier;

class TimerFdTicks {
public:
    struct Period {
        unsigned ms;
        BusyFlag *busy; // null: never busy
        // The tick: an event of this type sent or posted to the target.
        QObject *target;
        QEvent::Type type;
    };

    TimerFdTicks();
    ~TimerFdTicks();
    TimerFdTicks(const TimerFdTicks &) = delete;
    TimerFdTicks &operator=(const TimerFdTicks &) = delete;

    // Starts the ticks on the calling thread, stopping running ones first;
    // ticks due at the same moment come in the order given. False
    // when a period is 0 or has no target, or the kernel timer can't be
    // made.
    bool start(std::vector<Period> periods);
    // Stops the ticks: none is sent or posted after it returns.
    void kill();
    bool running() const { return running_; }

    // Called when a tick's work is done: the ticks that fell due since its
    // message was taken from the queue are posted at once, ahead of the
    // messages posted meanwhile (by that work, or by whatever held the
    // thread up inside its delivery), as they would have been queued before
    // those. Ticks that fell due before are queued as usual.
    void catch_up();

private:
    using Clock = BusyFlag::Clock;
    class DeliveryWatch;
    class TickMessage;
    struct Waiting;
    void read_due(bool catching_up);
    void send_now(uint64_t expiration);
    void post(uint64_t expiration, bool catching_up);
    bool due(size_t period, uint64_t expiration, Clock::time_point at) const;
    Clock::time_point moment(uint64_t expiration) const;

    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<DeliveryWatch> watch_; // notes when a posted tick's delivery begins
    std::shared_ptr<Waiting> waiting_;     // the posted ticks not yet delivered
    bool run_now_pending_ = false;         // a tick read on its own, run when the loop comes back
    uint64_t run_now_expiration_ = 0;
    int sending_ = 0; // such ticks running
    Clock::time_point delivery_began_;
    bool running_ = false;
    std::vector<Period> periods_;
    std::vector<uint64_t> every_; // each period in steps of the grid
    std::chrono::nanoseconds step_{0};
    Clock::time_point first_; // moment of expiration 1
    uint64_t posted_ = 0;     // expirations read and sent or posted so far
    uint64_t generation_ = 0; // counts the starts
};
