#pragma once
// Periodic timers on a thread of their own, standing in for the Windows
// multimedia timers: each callback runs on the timer thread every period.
// Several periods share one thread, which wakes only when one of them is
// due (every wake-up of a thread costs more than the callbacks here).
// kill() is synchronous: once it returns, no callback runs any more.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class MMTimer {
public:
    using Callback = std::function<void()>;
    struct Period {
        unsigned ms;
        Callback callback;
    };

    MMTimer() = default;
    ~MMTimer();
    MMTimer(const MMTimer &) = delete;
    MMTimer &operator=(const MMTimer &) = delete;

    // Starts the timer (stopping a running one first). name names the
    // thread (at most 15 characters shown by the system). Returns false
    // when the thread cannot be started.
    bool start(unsigned periodMs, Callback callback, const std::string &name);
    // The same for several periods on one thread; callbacks due at the
    // same moment run in the order given.
    bool start(std::vector<Period> periods, const std::string &name);
    // Stops the timer and waits for its thread; safe to call when stopped
    // and from any thread but the timer's own.
    void kill();
    bool running() const { return thread_.joinable(); }
    // Identifier for traces; 0 when not running.
    uint32_t id() const { return running() ? id_ : 0; }

private:
    void run();

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::vector<Period> periods_;
    uint32_t id_ = 0;
};
