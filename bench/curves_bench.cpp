// Live samples at 2000 frames/s through the splitter and the parser into
// the curve sets with the chart shown, for one long recording (argument:
// seconds, default 30; 600 for ten minutes); the redraw of one 200,000-point
// curve against a bare QCustomPlot graph of the same points; writing and
// loading a 200,000-point curve file. Prints its figures.
#include "app/unwired.h"
#include "link/live_samples.h"
#include "link/splitter.h"
#include "platform/large_blocks.h"
#include "results/curve_file.h"
#include "results/ui/chart_plot.h"
#include "results/ui/chart_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <ctime>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

QByteArray field(double v, int width, int decimals)
{
    return QByteArray::number(v, 'f', decimals).rightJustified(width, ' ', true);
}

// A complete 88-character live-sample frame.
QByteArray frame(double torque, double angle, int counter, int step, double speed, double power)
{
    QByteArray f;
    f.reserve(88);
    f += '\x06';
    f += '0';
    f += field(torque, 10, 3);
    f += field(0.5, 10, 3);
    f += field(angle, 11, 2);
    f += '0';
    f += "      ";
    f += QByteArray::number(counter & 0xFFFF, 16).toUpper().rightJustified(4, '0');
    f += field(speed, 10, 1);
    f += field(power, 11, 1);
    f += QByteArray::number(step).rightJustified(2, ' ');
    f += field(12, 10, 3);
    f += field(2, 10, 3);
    f += '\x08';
    return f;
}

void fillCurve(CurveSets &sets, int n)
{
    for (int i = 0; i < n; ++i) {
        const double t = i * 0.0005, a = i * 0.36, trq = 10 * std::sin(i * 0.0007) + 0.01 * (i % 13);
        const int step = i / 20000;
        const uint32_t c = step % 2 ? curve_colors::actual_odd : curve_colors::actual_even;
        sets.series(1).append(a, trq, stepLabel(step), c);
        sets.series(2).append(t, trq, stepLabel(step), c);
        sets.series(5).append(t, 600 + i % 50);
    }
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// On a shared virtual machine the clocks of a thread also run while the
// host has taken its processor away: a fixed piece of work (about 0.25 ms)
// timed many times shows how long one piece can seem on this machine.
void print_clock_noise()
{
    volatile double sink = 0;
    double longest = 0, total = 0;
    const int runs = 4000;
    for (int r = 0; r < runs; ++r) {
        const double c0 = threadCpuSeconds();
        for (int i = 0; i < 100000; ++i)
            sink = sink + i * 0.5;
        const double took = threadCpuSeconds() - c0;
        longest = std::max(longest, took);
        total += took;
    }
    std::printf("clock noise: a fixed piece of work of %.3f ms (mean) measured up to %.3f ms CPU time of its "
                "thread\n",
                total / runs * 1e3, longest * 1e3);
}

} // namespace

int main(int argc, char **argv)
{
    // As the program does; "--default-malloc" shows the figures without it.
    const bool default_malloc = argc > 2 && QByteArray(argv[2]) == "--default-malloc";
    if (!default_malloc)
        map_large_blocks();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 30;

    // 1. Live samples.
    {
        CurveSets sets;
        CurveRecording rec;
        rec.graph_on = true;
        LiveSampleState live;
        ChartPlot plot; // the program's chart widget
        plot.resize(1000, 600);
        TChartView view(&plot, sets, rec, [](int) { return QString(); });
        view.logic.btngraphtimeClick();
        plot.show();
        // The live samples go straight into the curve sets.
        struct Curves : Unwired {
            LiveSampleState &live;
            CurveRecording &rec;
            CurveSets &sets;
            Curves(LiveSampleState &l, CurveRecording &r, CurveSets &s) : live(l), rec(r), sets(s) {}
            void graph_sample(const QByteArray &f) override { parse_live_sample(f, live, rec, sets); }
        } curves(live, rec, sets);
        LinkState link;
        link.curves = &curves;
        int replots = 0;
        qint64 longestReplot = 0;
        QElapsedTimer replotClock;
        QObject::connect(&plot, &QCustomPlot::beforeReplot, [&] { replotClock.start(); });
        // Whether the last 10 s have begun (set by the tick).
        bool late = false;
        qint64 lateReplotNs = 0;
        int lateReplots = 0;
        QObject::connect(&plot, &QCustomPlot::afterReplot, [&] {
            ++replots;
            const qint64 took = replotClock.nsecsElapsed();
            longestReplot = std::max(longestReplot, took);
            if (late) {
                lateReplotNs += took;
                ++lateReplots;
            }
        });

        int counter = 0, sent = 0;
        qint64 longestTick = 0, longestLate = 0;
        double longestCpu = 0, longestLateCpu = 0; // the tick's own CPU time, without preemption
        std::vector<qint64> ticks;
        std::vector<double> late_cpu; // CPU time of each tick in the last 10 s
        // What a tick over 2 ms of CPU time in the last 10 s did: frames
        // taken, page faults, times the processor was taken away.
        struct LongTick {
            double at_s, cpu_ms, wall_ms;
            int frames, points;
            long page_faults, preempted;
        };
        std::vector<LongTick> long_ticks;
        QElapsedTimer wall;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(5);
        const double cpu0 = cpuSeconds();
        wall.start();
        QObject::connect(&tick, &QTimer::timeout, [&] {
            // Whatever 2000 frames/s owe by now, as a socket would have
            // delivered it: building the frames is the controller's work and
            // not part of the tick.
            const qint64 due = wall.elapsed() * 2;
            while (sent < due) {
                const double ts = sent * 0.0005;
                link.graph_buffer +=
                    frame(8 * std::sin(ts * 0.5) + 2, sent * 0.36, counter++, (sent / 4000) % 8, 600, 300);
                ++sent;
            }
            rusage before{};
            getrusage(RUSAGE_THREAD, &before);
            const int points_before = sets.series(1).count();
            QElapsedTimer t;
            t.start();
            const double cpu_start = threadCpuSeconds();
            split_buffer(link, &LinkState::graph_buffer);
            const qint64 took = t.nsecsElapsed();
            const double cpu_took = threadCpuSeconds() - cpu_start;
            if (cpu_took > 0.002 && wall.elapsed() >= (seconds - 10) * 1000 && long_ticks.size() < 20) {
                rusage after{};
                getrusage(RUSAGE_THREAD, &after);
                long_ticks.push_back({wall.elapsed() / 1000.0, cpu_took * 1e3, took / 1e6,
                                      sets.series(1).count() - points_before, sets.series(1).count(),
                                      after.ru_minflt - before.ru_minflt,
                                      after.ru_nivcsw - before.ru_nivcsw});
            }
            longestTick = std::max(longestTick, took);
            longestCpu = std::max(longestCpu, cpu_took);
            late = wall.elapsed() >= (seconds - 10) * 1000;
            if (late) {
                longestLate = std::max(longestLate, took);
                longestLateCpu = std::max(longestLateCpu, cpu_took);
                late_cpu.push_back(cpu_took);
            }
            ticks.push_back(took);
            if (wall.elapsed() >= seconds * 1000)
                app.quit();
        });
        tick.start();
        app.exec();
        const double cpu = cpuSeconds() - cpu0;
        const double elapsed = wall.elapsed() / 1000.0;
        std::printf("live samples: %d frames in %.1f s (%d points in Series1), %d repaints\n", sent, elapsed,
                    sets.series(1).count(), replots);
        std::printf("live samples: share of one core %.1f %%\n", 100.0 * cpu / elapsed);
        std::sort(ticks.begin(), ticks.end());
        const double p99 = ticks.empty() ? 0 : ticks[ticks.size() * 99 / 100] / 1e6;
        std::printf(
            "live samples: longest 5 ms tick %.3f ms (99 %% of %zu ticks within %.3f ms), longest repaint "
            "%.2f ms\n",
            longestTick / 1e6, ticks.size(), p99, longestReplot / 1e6);
        std::printf(
            "live samples (%s): longest 5 ms tick in the last 10 s of %d s of recording: %.3f ms wall "
            "(%.3f ms CPU time of the tick); over the whole run %.3f ms CPU time (target <= 2)\n",
            default_malloc ? "default malloc" : "large blocks mapped", seconds, longestLate / 1e6,
            longestLateCpu * 1e3, longestCpu * 1e3);
        if (lateReplots)
            std::printf(
                "live samples: %d repaints of the chart (replot into its buffer) in the last 10 s: mean "
                "%.2f ms\n",
                lateReplots, lateReplotNs / 1e6 / lateReplots);
        std::sort(late_cpu.begin(), late_cpu.end());
        if (!late_cpu.empty())
            std::printf(
                "live samples: CPU time of the %zu ticks in the last 10 s: median %.3f ms, 99.9 %% within "
                "%.3f ms, %ld over 2 ms\n",
                late_cpu.size(), late_cpu[late_cpu.size() / 2] * 1e3,
                late_cpu[late_cpu.size() * 999 / 1000] * 1e3,
                long(late_cpu.end() - std::upper_bound(late_cpu.begin(), late_cpu.end(), 0.002)));
        for (const LongTick &l : long_ticks)
            std::printf("live samples: tick over 2 ms in the last 10 s, at %.1f s: %.3f ms CPU, %.3f ms "
                        "wall, %d frames (%d points), "
                        "%ld page faults, preempted %ld times\n",
                        l.at_s, l.cpu_ms, l.wall_ms, l.frames, l.points, l.page_faults, l.preempted);
        print_clock_noise();
    }

    // 2. Redraw of one 200,000-point curve against a bare QCustomPlot graph
    // of the same points, in the same run and at the same size.
    {
        CurveSets sets;
        CurveRecording rec;
        ChartPlot plot; // the program's chart widget
        plot.resize(1000, 600);
        TChartView view(&plot, sets, rec, [](int) { return QString(); });
        view.logic.calib_param4 = [] { return 1; }; // angles measured
        fillCurve(sets, 200000);
        view.logic.btngraphtimeClick();
        plot.show();
        QCustomPlot bare;
        bare.resize(1000, 600);
        QCPGraph *graph = bare.addGraph();
        graph->setData(sets.series(2).xs, sets.series(2).ys, true);
        bare.rescaleAxes();
        bare.show();
        QApplication::processEvents();
        auto time_replots = [](QCustomPlot &p, int runs, double &worst) {
            double total = 0;
            worst = 0;
            for (int i = 0; i < runs; ++i) {
                QElapsedTimer t;
                t.start();
                p.replot(QCustomPlot::rpImmediateRefresh);
                const double ms = t.nsecsElapsed() / 1e6;
                worst = std::max(worst, ms);
                total += ms;
            }
            return total / runs;
        };
        double worst_ours = 0, worst_bare = 0, ours = 0, plain = 0;
        // Interleaved, so that the machine's load falls on both alike.
        for (int round = 0; round < 5; ++round) {
            double w = 0;
            ours += time_replots(plot, 4, w) / 5;
            worst_ours = std::max(worst_ours, w);
            plain += time_replots(bare, 4, w) / 5;
            worst_bare = std::max(worst_bare, w);
        }
        std::printf("redraw of one 200000-point curve (torque/time): mean %.2f ms, worst %.2f ms; "
                    "bare QCustomPlot graph of the same points: mean %.2f ms, worst %.2f ms; ratio %.2f "
                    "(target <= 2)\n",
                    ours, worst_ours, plain, worst_bare, ours / plain);
        view.logic.btngraphangleClick();
        double worst_angle = 0;
        const double angle = time_replots(plot, 10, worst_angle);
        std::printf("redraw of one 200000-point curve (torque/angle, %s): mean %.2f ms, worst %.2f ms\n",
                    sets.series(1).active && !sets.series(2).active ? "angle view" : "NOT the angle view",
                    angle, worst_angle);

        QElapsedTimer t;
        // 3. Writing and loading a 200,000-point curve file.
        QTemporaryDir dir;
        const QString name = dir.filePath("bench.spg");
        t.start();
        save_graphics(name, sets, 0);
        std::printf("write 200000-point curve file: %.1f ms\n", t.nsecsElapsed() / 1e6);
        CurveSets loaded;
        int unit_type = 0;
        t.start();
        const CurveLoadResult r = loadCurveFile(name, loaded, CurveTarget::Reference, false, unit_type);
        std::printf("load 200000-point curve file: %.1f ms (%d points)\n", t.nsecsElapsed() / 1e6, r.points);
    }
    return 0;
}
