#include "platform/timerfd_ticks.h"

#include <QCoreApplication>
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
// its target does (a filter may hold the thread up).
class TimerFdTicks::DeliveryWatch : public QObject {
public:
    explicit DeliveryWatch(TimerFdTicks &ticks) : ticks_(ticks)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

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

TimerFdTicks::TimerFdTicks() = default;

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
                         [this] { post_due(false); });
    }
    if (!watch_ && QCoreApplication::instance())
        watch_ = std::make_unique<DeliveryWatch>(*this);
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
    // Disarming also clears the count of expirations not yet read.
    const itimerspec off{};
    timerfd_settime(fd_, 0, &off, nullptr);
}

void TimerFdTicks::catch_up()
{
    // The clock tells whether one fell due: no system call for nothing.
    if (running_ && Clock::now() >= moment(posted_ + 1))
        post_due(true);
}

TimerFdTicks::Clock::time_point TimerFdTicks::moment(uint64_t expiration) const
{
    return first_ + step_ * int64_t(expiration - 1);
}

void TimerFdTicks::post_due(bool catching_up)
{
    uint64_t count = 0;
    if (!running_ || ::read(fd_, &count, sizeof count) != ssize_t(sizeof count))
        return;
    for (uint64_t n = 0; n < count; ++n) {
        const uint64_t expiration = ++posted_;
        const Clock::time_point at = moment(expiration);
        for (size_t i = 0; i < periods_.size(); ++i) {
            const Period &p = periods_[i];
            if (expiration % every_[i] != 0 || (p.busy && p.busy->was_set_at(at)))
                continue;
            const bool ahead = catching_up && at >= delivery_began_;
            QCoreApplication::postEvent(p.target, new QEvent(p.type),
                                        ahead ? Qt::HighEventPriority : Qt::NormalEventPriority);
        }
    }
    for (const Period &p : periods_)
        if (p.busy)
            p.busy->forget_before(moment(posted_));
}
