// Live samples at 2000 frames/s through the splitter and the parser into
// the curve sets with the chart shown, a chart redraw with 200,000 points
// and loading a 200,000-point curve file. Prints its figures.
#include "app/unwired.h"
#include "link/live_samples.h"
#include "link/splitter.h"
#include "results/curve_file.h"
#include "results/ui/chart_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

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
        sets.series(9).append(t, 300 + i % 70);
        sets.series(13).append(a, 0.5);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 30;

    // 1. Live samples.
    {
        CurveSets sets;
        CurveRecording rec;
        rec.graph_on = true;
        LiveSampleState live;
        QCustomPlot plot;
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
        QObject::connect(&plot, &QCustomPlot::afterReplot, [&] {
            ++replots;
            longestReplot = std::max(longestReplot, replotClock.nsecsElapsed());
        });

        int counter = 0, sent = 0;
        qint64 longestTick = 0;
        std::vector<qint64> ticks;
        QElapsedTimer wall;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(5);
        const double cpu0 = cpuSeconds();
        wall.start();
        QObject::connect(&tick, &QTimer::timeout, [&] {
            QElapsedTimer t;
            t.start();
            // Whatever 2000 frames/s owe by now, as a socket would deliver it.
            const qint64 due = wall.elapsed() * 2;
            while (sent < due) {
                const double ts = sent * 0.0005;
                link.graph_buffer +=
                    frame(8 * std::sin(ts * 0.5) + 2, sent * 0.36, counter++, (sent / 4000) % 8, 600, 300);
                ++sent;
            }
            split_buffer(link, &LinkState::graph_buffer);
            const qint64 took = t.nsecsElapsed();
            longestTick = std::max(longestTick, took);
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
    }

    // 2. Redraw with 200,000 points.
    {
        CurveSets sets;
        CurveRecording rec;
        QCustomPlot plot;
        plot.resize(1000, 600);
        TChartView view(&plot, sets, rec, [](int) { return QString(); });
        fillCurve(sets, 200000);
        view.logic.buttons.btngraphpower_down = true;
        view.logic.btngraphtimeClick();
        plot.show();
        QApplication::processEvents();
        double worst = 0, total = 0;
        const int runs = 10;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            plot.replot(QCustomPlot::rpImmediateRefresh);
            const double ms = t.nsecsElapsed() / 1e6;
            worst = std::max(worst, ms);
            total += ms;
        }
        std::printf("redraw 200000 points (time view + power): mean %.2f ms, worst %.2f ms\n", total / runs,
                    worst);
        view.logic.btngraphangleClick();
        QElapsedTimer t;
        t.start();
        plot.replot(QCustomPlot::rpImmediateRefresh);
        std::printf("redraw 200000 points (angle view): %.2f ms\n", t.nsecsElapsed() / 1e6);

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
