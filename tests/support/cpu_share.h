#pragma once
// How much of one core this process uses while its event loop runs, as a
// share of the wall time (1.0: a core busy all along). The loop runs on
// its own, without a polling wait, so only the program's own work counts.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

inline double processCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for ms milliseconds, or until stop() becomes true
// (checked every 100 ms), and returns the CPU share over that time.
template <typename Stop> double cpuShareWhileRunning(int ms, Stop stop)
{
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = processCpuSeconds();
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (wall.elapsed() >= ms || stop())
            loop.quit();
    });
    check.start(100);
    loop.exec();
    const double seconds = double(wall.elapsed()) / 1000.0;
    return seconds > 0 ? (processCpuSeconds() - cpu0) / seconds : 0.0;
}

inline double cpuShareWhileRunning(int ms)
{
    return cpuShareWhileRunning(ms, [] { return false; });
}
