#pragma once
// Questions that the 5 ms tick's work asks (the controller error window, the
// sequencer's step error and remove-part dialogs, a lost connection, ...)
// wait for an operator, and a box shown inside the tick would hold the tick
// with them: no poll, no parsed answer, no logged result until it is
// answered. Such a question is kept here instead and shown from the event
// loop once the tick has returned, with its busy flag clear, so the ticks go
// on beneath it. A question asked outside the tick's work is shown at once.
//
// The showing itself may run a modal loop (exec()); the ticks run inside it.
// A question asked meanwhile is shown on top of it, as modal windows stack.
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

class TickQuestions : public QObject {
public:
    // tick_work_running: the 5 ms tick's work runs (its guard, set for good
    // once the program has closed: nothing waiting is shown then).
    explicit TickQuestions(const bool &tick_work_running, QObject *parent = nullptr)
        : QObject(parent), tick_work_running_(tick_work_running)
    {
    }

    // Shows a question: at once outside the tick's work, else once the tick
    // has returned, in the order asked. said: what it tells the operator
    // (empty for a window that tells no text of its own).
    void ask(const QString &said, std::function<void()> show);

    // The tick's work has returned: what it asked is shown from the event
    // loop (the tick calls this as its last step).
    void tick_returned();

    // Questions asked and not shown yet.
    size_t waiting() const { return waiting_.size(); }

    // The program ends without anyone to answer: the questions not shown yet
    // are dropped, and what they would have said is returned.
    QStringList drop_waiting();

private:
    void show_waiting();

    struct Waiting {
        QString said;
        std::function<void()> show;
    };

    const bool &tick_work_running_;
    std::deque<Waiting> waiting_;
    bool posted_ = false; // a showing is on its way through the event loop
};
