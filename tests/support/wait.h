#pragma once
// Waiting on a condition with a deadline while events are handled.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>

// The deadline is generous: on a loaded machine (every core busy) the
// program may not run for seconds, and a deadline only ends a wait that
// failed anyway. A test that expects nothing to happen names its own.
inline bool waitFor(const std::function<bool()> &done, int timeout_ms = 30000)
{
    const QDeadlineTimer deadline(timeout_ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}
