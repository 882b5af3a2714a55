/*
 * Runs one or more periodic callbacks on a single thread: run() keeps a due time per period,
 * sleeps on the condition variable until the earliest one or until stop_ is set, and fires every
 * period that is due. start() always kills a running timer before it checks its input and starts
 * the thread; kill() sets stop_ under the mutex, wakes the thread and joins it.
 */
#include "platform/mm_timer.h"

#include <algorithm>
#include <atomic>
#include <pthread.h>

namespace {
// Process-wide counter starting at 1, so 0 stays free to mean "not running".
std::atomic<uint32_t> nextId{1};
}

MMTimer::~MMTimer()
{
    kill();
}

bool MMTimer::start(unsigned periodMs, Callback callback, const std::string &name)
{
    std::vector<Period> one;
    one.push_back({periodMs, std::move(callback)});
    return start(std::move(one), name);
}

bool MMTimer::start(std::vector<Period> periods, const std::string &name)
{
    kill();
    // An empty list, a zero period or an empty callback is refused before any thread starts.
    if (periods.empty() ||
        std::any_of(periods.begin(), periods.end(), [](const Period &p) { return p.ms == 0 || !p.callback; }))
        return false;
    periods_ = std::move(periods);
    stop_ = false;
    id_ = nextId++;
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error &) {
        return false;
    }
    // Linux thread names hold 15 characters plus the terminator, hence the cut.
    pthread_setname_np(thread_.native_handle(), name.substr(0, 15).c_str());
    return true;
}

void MMTimer::kill()
{
    if (!thread_.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void MMTimer::run()
{
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    std::vector<clock::time_point> next;
    for (const Period &p : periods_)
        next.push_back(start + std::chrono::milliseconds(p.ms));
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        const auto due = *std::min_element(next.begin(), next.end());
        // True only when stop_ was set, whether by a notify or found on waking at the due time.
        if (wake_.wait_until(lock, due, [this] { return stop_; }))
            break;
        // Callbacks run without the mutex, so kill() can set stop_ at once; its join waits for the
        // running callbacks to end.
        lock.unlock();
        const auto now = clock::now();
        for (size_t i = 0; i < periods_.size(); ++i) {
            if (next[i] > now)
                continue;
            periods_[i].callback();
            // Example: with 10 ms due at 100 ms and now 135 ms, (35 / 10) + 1 = 4 periods are
            // added, so the next is due at 140 ms.
            const auto period = std::chrono::milliseconds(periods_[i].ms);
            // After a stall (suspend, heavy load) the missed periods are
            // skipped instead of fired back to back; the periods stay on
            // one grid, so that those due together keep sharing a wake-up.
            next[i] += period * ((now - next[i]) / period + 1);
        }
        lock.lock();
    }
}
