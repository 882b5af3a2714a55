/*
 * Queues questions asked during the tick's work and posts one queued call to the event loop once
 * the tick returns, where they are shown in order.
 */
#include "app/tick_questions.h"

#include <QMetaObject>

void TickQuestions::ask(const QString &said, std::function<void()> show)
{
    if (!tick_work_running_) {
        show();
        return;
    }
    waiting_.push_back({said, std::move(show)});
}

QStringList TickQuestions::drop_waiting()
{
    QStringList said;
    for (const Waiting &w : waiting_)
        if (!w.said.isEmpty())
            said << w.said;
    waiting_.clear();
    return said;
}

void TickQuestions::tick_returned()
{
    // While one call is posted, further returns post nothing more: that call drains the whole
    // queue.
    if (waiting_.empty() || posted_)
        return;
    posted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            posted_ = false;
            show_waiting();
        },
        Qt::QueuedConnection);
}

void TickQuestions::show_waiting()
{
    // Delivered inside a tick's work (a wait there handles events): that
    // tick shows them when it returns.
    while (!waiting_.empty() && !tick_work_running_) {
        // Taken off the queue before show() runs, since show() may run a modal loop whose ticks
        // ask or show more questions.
        std::function<void()> show = std::move(waiting_.front().show);
        waiting_.pop_front();
        show();
    }
}
