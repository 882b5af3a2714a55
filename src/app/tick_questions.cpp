#include "app/tick_questions.h"

#include <QMetaObject>

void TickQuestions::ask(std::function<void()> show)
{
    if (!tick_work_running_) {
        show();
        return;
    }
    waiting_.push_back(std::move(show));
}

void TickQuestions::tick_returned()
{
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
        std::function<void()> show = std::move(waiting_.front());
        waiting_.pop_front();
        show();
    }
}
