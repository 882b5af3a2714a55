#include "link/clock_setter.h"

#include "link/operator_commands.h"

ClockSetter::ClockSetter(LinkState &l, QObject *parent) : QObject(parent), link(l)
{
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &ClockSetter::attempt);
}

void ClockSetter::start()
{
    if (!waiting())
        attempt();
}

void ClockSetter::attempt()
{
    // A timer may fire a little early: then the next try comes a few ms on.
    if (const int wait_ms = set_clock_try(link); wait_ms > 0)
        timer.start(wait_ms);
}
