#pragma once
// Runs a function when the scope is left, however it is left. Used to clear
// busy flags so that an error escaping a handler never stops a tick for good.
#include <utility>

template <typename F> class ScopeGuard {
public:
    explicit ScopeGuard(F f) : f_(std::move(f)) {}
    ~ScopeGuard() { f_(); }
    ScopeGuard(const ScopeGuard &) = delete;
    ScopeGuard &operator=(const ScopeGuard &) = delete;

private:
    F f_;
};
