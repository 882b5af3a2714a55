#pragma once
// A periodic timer's busy flag: set while the work of its tick runs, and a
// tick that falls due while it is set is dropped. The flag keeps the spans
// in which it was set, so that ticks read from a kernel timer after they
// fell due (TimerFdTicks) are judged by the flag as it stood at their
// moment, as a timer thread that looked at the flag then would have.
#include <chrono>
#include <vector>

class BusyFlag {
public:
    using Clock = std::chrono::steady_clock;

    BusyFlag &operator=(bool busy)
    {
        if (busy && !busy_)
            since_ = Clock::now();
        else if (!busy && busy_)
            keep_span({since_, Clock::now()});
        busy_ = busy;
        return *this;
    }
    explicit operator bool() const { return busy_; }

    // Whether the flag was set at moment t (moments before the last
    // forget_before() are no longer known and count as clear).
    bool was_set_at(Clock::time_point t) const
    {
        if (busy_ && t >= since_)
            return true;
        for (const Span &s : spans_)
            if (t >= s.from && t <= s.to)
                return true;
        return false;
    }

    // No moment before t will be asked for again.
    void forget_before(Clock::time_point t)
    {
        size_t old = 0;
        while (old < spans_.size() && spans_[old].to < t)
            ++old;
        spans_.erase(spans_.begin(), spans_.begin() + ptrdiff_t(old));
    }

private:
    struct Span {
        Clock::time_point from, to;
    };
    // Without a reader (no timer running) nothing is forgotten; the oldest
    // spans go first, so the flag stays small.
    void keep_span(const Span &s)
    {
        if (spans_.size() >= kMaxSpans)
            spans_.erase(spans_.begin(), spans_.begin() + kMaxSpans / 2);
        spans_.push_back(s);
    }
    static constexpr size_t kMaxSpans = 256;

    bool busy_ = false;
    Clock::time_point since_;
    std::vector<Span> spans_; // closed spans, oldest first
};
