#pragma once
// Periodic timer on a thread of its own, standing in for the Windows
// multimedia timers: the callback runs on the timer thread every period.
// kill() is synchronous: once it returns, no callback runs any more.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class MMTimer {
public:
    using Callback = std::function<void()>;

    MMTimer() = default;
    ~MMTimer();
    MMTimer(const MMTimer &) = delete;
    MMTimer &operator=(const MMTimer &) = delete;

    // Starts the timer (stopping a running one first). name names the
    // thread (at most 15 characters shown by the system). Returns false
    // when the thread cannot be started.
    bool start(unsigned periodMs, Callback callback, const std::string &name);
    // Stops the timer and waits for its thread; safe to call when stopped
    // and from any thread but the timer's own.
    void kill();
    bool running() const { return thread_.joinable(); }
    // Identifier for traces; 0 when not running.
    uint32_t id() const { return running() ? id_ : 0; }

private:
    void run(unsigned periodMs);

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    Callback callback_;
    uint32_t id_ = 0;
};
