#include "platform/timerfd_ticks.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <numeric>

namespace {

timespec toTimespec(std::chrono::nanoseconds t)
{
    timespec ts{};
    ts.tv_sec = time_t(t.count() / 1000000000);
    ts.tv_nsec = long(t.count() % 1000000000);
    return ts;
}

} // namespace

// Application-wide, so that it sees a tick's message before any filter of
// its target does (a filter may hold the thread up). Installed only while
// tick messages wait: it sees every event of the application.
class TimerFdTicks::DeliveryWatch : public QObject {
public:
    explicit DeliveryWatch(TimerFdTicks &ticks) : ticks_(ticks) {}

protected:
    bool eventFilter(QObject *target, QEvent *e) override
    {
        for (const Period &p : ticks_.periods_)
            if (e->type() == p.type && target == p.target)
                ticks_.delivery_began_ = Clock::now();
        return false;
    }

private:
    TimerFdTicks &ticks_;
};

struct TimerFdTicks::Waiting {
    int count = 0;
    QPointer<QObject> watch;
};

// A posted tick: counted from its posting until it is delivered or removed
// (the count outlives the ticks, as the message may outlive them).
class TimerFdTicks::TickMessage : public QEvent {
public:
    TickMessage(Type type, std::shared_ptr<Waiting> waiting) : QEvent(type), waiting_(std::move(waiting))
    {
        if (waiting_->count++ == 0 && waiting_->watch && QCoreApplication::instance())
            QCoreApplication::instance()->installEventFilter(waiting_->watch);
    }
    ~TickMessage() override
    {
        if (--waiting_->count == 0 && waiting_->watch && QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(waiting_->watch);
    }

private:
    std::shared_ptr<Waiting> waiting_;
};

TimerFdTicks::TimerFdTicks() : waiting_(std::make_shared<Waiting>()) {}

TimerFdTicks::~TimerFdTicks()
{
    kill();
    watch_.reset();
    notifier_.reset();
    if (fd_ >= 0)
        ::close(fd_);
}

bool TimerFdTicks::start(std::vector<Period> periods)
{
    kill();
    if (periods.empty() ||
        std::any_of(periods.begin(), periods.end(), [](const Period &p) { return p.ms == 0 || !p.target; }))
        return false;
    if (fd_ < 0) {
        fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd_ < 0)
            return false;
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                         [this] { read_due(false); });
        // The loop says it is awake when it comes back for its next turn,
        // before it sends the messages posted meanwhile.
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                         notifier_.get(), [this] {
                             if (run_now_pending_) {
                                 run_now_pending_ = false;
                                 send_now(run_now_expiration_);
                             }
                         });
    }
    if (!watch_) {
        watch_ = std::make_unique<DeliveryWatch>(*this);
        waiting_->watch = watch_.get();
    }
    unsigned grid = 0;
    for (const Period &p : periods)
        grid = std::gcd(grid, p.ms);
    periods_ = std::move(periods);
    every_.clear();
    for (const Period &p : periods_)
        every_.push_back(p.ms / grid);
    step_ = std::chrono::milliseconds(grid);
    // Expirations on an absolute grid, so that the moment of each is known.
    first_ = Clock::now() + step_;
    itimerspec spec{};
    spec.it_interval = toTimespec(step_);
    spec.it_value = toTimespec(first_.time_since_epoch());
    if (timerfd_settime(fd_, TFD_TIMER_ABSTIME, &spec, nullptr) != 0)
        return false;
    posted_ = 0;
    ++generation_;
    running_ = true;
    notifier_->setEnabled(true);
    return true;
}

void TimerFdTicks::kill()
{
    if (!running_)
        return;
    running_ = false;
    notifier_->setEnabled(false);
    run_now_pending_ = false;
    // Disarming also clears the count of expirations not yet read.
    const itimerspec off{};
    timerfd_settime(fd_, 0, &off, nullptr);
}

void TimerFdTicks::catch_up()
{
    // The clock tells whether one fell due: no system call for nothing.
    if (running_ && Clock::now() >= moment(posted_ + 1))
        read_due(true);
}

TimerFdTicks::Clock::time_point TimerFdTicks::moment(uint64_t expiration) const
{
    return first_ + step_ * int64_t(expiration - 1);
}

bool TimerFdTicks::due(size_t period, uint64_t expiration, Clock::time_point at) const
{
    const Period &p = periods_[period];
    return expiration % every_[period] == 0 && !(p.busy && p.busy->was_set_at(at));
}

void TimerFdTicks::read_due(bool catching_up)
{
    uint64_t count = 0;
    if (!running_ || ::read(fd_, &count, sizeof count) != ssize_t(sizeof count))
        return;
    const uint64_t first = posted_ + 1;
    posted_ += count;
    for (const Period &p : periods_)
        if (p.busy)
            p.busy->forget_before(moment(first));
    // One tick on its own, at rest, runs as soon as the loop comes back,
    // ahead of what was posted meanwhile, as its message would have, but
    // without the wake-up a message costs. Not here inside the timer's own
    // notifier: a modal loop opened by a tick's work there stalled the link
    // (a reconnect's load never got its answers). A burst, whatever comes
    // while its messages wait, and what comes inside a tick's work are
    // posted.
    if (!catching_up && count == 1 && waiting_->count == 0 && sending_ == 0 && !run_now_pending_) {
        run_now_expiration_ = first;
        run_now_pending_ = true;
        return;
    }
    for (uint64_t expiration = first; expiration <= posted_; ++expiration)
        post(expiration, catching_up);
}

void TimerFdTicks::send_now(uint64_t expiration)
{
    const Clock::time_point at = moment(expiration);
    const uint64_t generation = generation_;
    ++sending_;
    for (size_t i = 0; i < periods_.size(); ++i) {
        // A tick's work may have stopped the ticks, or started them anew.
        if (!running_ || generation != generation_)
            break;
        if (!due(i, expiration, at))
            continue;
        delivery_began_ = Clock::now();
        QEvent tick(periods_[i].type);
        QCoreApplication::sendEvent(periods_[i].target, &tick);
    }
    --sending_;
}

void TimerFdTicks::post(uint64_t expiration, bool catching_up)
{
    const Clock::time_point at = moment(expiration);
    for (size_t i = 0; i < periods_.size(); ++i) {
        if (!due(i, expiration, at))
            continue;
        const bool ahead = catching_up && at >= delivery_began_;
        QCoreApplication::postEvent(periods_[i].target, new TickMessage(periods_[i].type, waiting_),
                                    ahead ? Qt::HighEventPriority : Qt::NormalEventPriority);
    }
}
