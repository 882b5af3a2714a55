#include "link/pump_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

bool pump_until(const std::function<bool()> &done, int timeout_ms)
{
    const QDeadlineTimer deadline(timeout_ms);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (done())
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(1);
    }
}
