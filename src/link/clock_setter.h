#pragma once
// "Set Clock" without blocking the program: the clock is set at the next
// moment within 10 ms after a whole second of the PC clock, reached with a
// precise timer while the program goes on.
#include "link/link_state.h"

#include <QObject>
#include <QTimer>

class ClockSetter : public QObject {
    Q_OBJECT
public:
    explicit ClockSetter(LinkState &link, QObject *parent = nullptr);
    // Queues "TS" + the time and "TR" now or at the next whole second. A
    // second request while one waits joins it.
    void start();
    bool waiting() const { return timer.isActive(); }

private:
    void attempt();

    LinkState &link;
    QTimer timer;
};
