#pragma once
// Pieces the benchmarks under a real X server share: CPU clocks, the event
// loop left to run for a while and what it cost, and the simulated
// controller started as a process of its own, so that its work is not counted in the benchmark's.
// A benchmark that includes this defines SPINDORA_BIN_DIR (where
// spindora_sim is built).
#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace bench {

inline double cpu_seconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The event loop runs as in the program, idle when nothing is due.
inline void pump_for(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The share of one core the whole process and the GUI thread (the caller's)
// took while the event loop ran for the given time.
struct CpuShare {
    double seconds = 0, process_percent = 0, gui_thread_percent = 0;
};

inline CpuShare run_and_measure_cpu(int seconds)
{
    const double p0 = cpu_seconds(CLOCK_PROCESS_CPUTIME_ID), g0 = cpu_seconds(CLOCK_THREAD_CPUTIME_ID);
    QElapsedTimer wall;
    wall.start();
    pump_for(seconds * 1000);
    CpuShare c;
    c.seconds = wall.nsecsElapsed() / 1e9;
    c.process_percent = 100 * (cpu_seconds(CLOCK_PROCESS_CPUTIME_ID) - p0) / c.seconds;
    c.gui_thread_percent = 100 * (cpu_seconds(CLOCK_THREAD_CPUTIME_ID) - g0) / c.seconds;
    return c;
}

inline void print_cpu(const char *label, const CpuShare &c)
{
    std::printf("%s, %.0f s:\n", label, c.seconds);
    std::printf("  CPU: whole process %.2f %% of one core, GUI thread %.2f %%\n", c.process_percent,
                c.gui_thread_percent);
}

// A script for the simulated controller: at rest for ten minutes, as long
// as any run of ours.
inline QString write_rest_script(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("wait 600000\n");
    return path;
}

// The simulated controller with a script, as a child process; its TCP port,
// 0 when it did not start.
inline quint16 start_sim(QProcess &sim, const QString &script_file)
{
    sim.start(QStringLiteral(SPINDORA_BIN_DIR "/spindora_sim"),
              {"--port", "0", "--script", script_file, "--quiet"});
    if (!sim.waitForStarted(10000) || !sim.waitForReadyRead(10000))
        return 0;
    while (!sim.canReadLine() && sim.waitForReadyRead(10000)) {
    }
    const QByteArray line = sim.readLine().trimmed(); // "tcp 127.0.0.1:PORT"
    std::printf("simulated controller: %s\n", line.constData());
    std::fflush(stdout);
    return quint16(line.mid(line.lastIndexOf(':') + 1).toUInt());
}

} // namespace bench
