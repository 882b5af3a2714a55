#include "platform/mm_timer.h"

#include <atomic>
#include <chrono>
#include <pthread.h>

namespace {
std::atomic<uint32_t> nextId{1};
}

MMTimer::~MMTimer()
{
    kill();
}

bool MMTimer::start(unsigned periodMs, Callback callback, const std::string &name)
{
    kill();
    if (periodMs == 0 || !callback)
        return false;
    callback_ = std::move(callback);
    stop_ = false;
    id_ = nextId++;
    try {
        thread_ = std::thread([this, periodMs] { run(periodMs); });
    } catch (const std::system_error &) {
        return false;
    }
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

void MMTimer::run(unsigned periodMs)
{
    using clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(periodMs);
    auto next = clock::now() + period;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        if (wake_.wait_until(lock, next, [this] { return stop_; }))
            break;
        lock.unlock();
        callback_();
        lock.lock();
        next += period;
        // After a stall (suspend, heavy load) go on from now instead of
        // firing the missed periods back to back.
        const auto now = clock::now();
        if (next < now)
            next = now + period;
    }
}
