/*
 * Runs the event loop in 1 ms steps until a condition holds, a deadline passes or the process-wide
 * ending flag is set.
 */
#include "link/pump_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace {
bool ending = false;
} // namespace

void set_program_ending(bool e)
{
    ending = e;
}

bool program_ending()
{
    return ending;
}

bool pump_until(const std::function<bool()> &done, int timeout_ms)
{
    const QDeadlineTimer deadline(timeout_ms);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Checked right after the events, so an answer arriving just before the deadline still
        // counts.
        if (done())
            return true;
        if (deadline.hasExpired() || ending)
            return false;
        QThread::msleep(1);
    }
}
