// The real main window under a real X server (scripts/bench_live_window.sh
// starts Xvfb), connected over LAN to the simulated controller, which runs
// as a process of its own so that its work is not counted here. Prints:
//   (a) connected and at rest (status polling only),
//   (b) a rundown every 2 s at 2000 live samples/s:
//       CPU share of one core of the whole process and of the GUI thread,
//       the longest 5 ms tick, repaints per second per area of the window;
//   (c) the cost of one result frame with the result table shown, at the
//       first rows and after 20,000 rows (the table repainted after each).
//
//   bench_live_window [seconds per phase, default 20] [result rows, default 20000]
#include "app/ui/unit_main.h"
#include "app/ui/windows.h"
#include "app/window_messages.h"
#include "bench_support.h"
#include "platform/event_loop.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

using bench::cpu_seconds;
using bench::pump_for;
using bench::start_sim;

// The area of the window a painted widget belongs to: the nearest named
// ancestor among the window's main parts, else its top-level window.
QString area_of(QWidget *w)
{
    static const QStringList areas = {"Chart1",     "ScrollBox_results", "Panel2", "Panel7", "Panel8",
                                      "StatusBar1", "StringGrid_results"};
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (areas.contains(p->objectName()))
            return p->objectName();
        if (qobject_cast<QMenuBar *>(p))
            return QStringLiteral("menu bar");
        if (p->objectName() == QLatin1String("PageControl1"))
            return QStringLiteral("PageControl1 (tabs, pages)");
        if (p->isWindow())
            return p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                             : p->objectName();
    }
    return QStringLiteral("?");
}

// Times every 5 ms tick and counts every paint, by area.
class BenchApp : public QApplication {
public:
    using QApplication::QApplication;
    qint64 longest_tick_ns = 0;
    // The longest tick's own CPU time (wall time far above it is waiting,
    // not work; on a virtual machine the CPU clock may also run while the
    // host has taken the processor away).
    double longest_tick_cpu_s = 0;
    double most_tick_cpu_s = 0;
    std::vector<qint64> tick_ns;
    long ticks = 0;
    QMap<QString, long> paints;

    void reset()
    {
        longest_tick_ns = 0;
        longest_tick_cpu_s = most_tick_cpu_s = 0;
        tick_ns.clear();
        ticks = 0;
        paints.clear();
    }

    bool notify(QObject *receiver, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && receiver->isWidgetType())
            ++paints[area_of(static_cast<QWidget *>(receiver))];
        if (windowMessageOf(e->type()) != WM_FIRE_TIMER)
            return QApplication::notify(receiver, e);
        const double c0 = cpu_seconds(CLOCK_THREAD_CPUTIME_ID);
        QElapsedTimer t;
        t.start();
        const bool r = QApplication::notify(receiver, e);
        const qint64 wall = t.nsecsElapsed();
        const double cpu = cpu_seconds(CLOCK_THREAD_CPUTIME_ID) - c0;
        tick_ns.push_back(wall);
        if (wall > longest_tick_ns) {
            longest_tick_ns = wall;
            longest_tick_cpu_s = cpu;
        }
        most_tick_cpu_s = std::max(most_tick_cpu_s, cpu);
        ++ticks;
        return r;
    }
};

template <class F> bool pump_until(F done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        pump_for(20);
    return done();
}

quint16 free_udp_port()
{
    QUdpSocket s;
    s.bind(QHostAddress::LocalHost, 0);
    return s.localPort();
}

bool connect_to(TForm1 &f, quint16 port)
{
    // The demo's link: LAN with both UDP ports; results logged daily.
    Settings &s = f.settings();
    s.connect_type = 1;
    s.ip1 = 127, s.ip2 = 0, s.ip3 = 0, s.ip4 = 1;
    s.port = port;
    s.connect_lan_graph = s.connect_lan_results = 1;
    s.connect_graph_port = free_udp_port();
    s.connect_results_port = free_udp_port();
    s.footswitch = QStringLiteral("-");
    s.auto_save_results = 1;
    f.BtnConnectClick();
    // Connected and loaded: the poll runs.
    return pump_until(
        [&] {
            return f.shell_ui().BtnDisconnect->isEnabled() && !f.params().loader.get_params_request &&
                   f.params().generator.timer2_enabled;
        },
        30000);
}

void measure(BenchApp &app, const char *label, int seconds)
{
    app.reset();
    const bench::CpuShare cpu = bench::run_and_measure_cpu(seconds);
    const double secs = cpu.seconds;
    bench::print_cpu(label, cpu);
    std::printf("  longest 5 ms tick %.3f ms wall (%ld ticks, %.0f per second): its own CPU time %.3f ms, "
                "most CPU time of any tick %.3f ms\n",
                app.longest_tick_ns / 1e6, app.ticks, app.ticks / secs, app.longest_tick_cpu_s * 1e3,
                app.most_tick_cpu_s * 1e3);
    std::vector<qint64> &v = app.tick_ns;
    if (!v.empty()) {
        std::sort(v.begin(), v.end());
        const long over = long(v.end() - std::upper_bound(v.begin(), v.end(), qint64(2000000)));
        std::printf(
            "  5 ms ticks in wall time: median %.3f ms, 99 %% within %.3f ms, 99.9 %% within %.3f ms, "
            "%ld over 2 ms\n",
            v[v.size() / 2] / 1e6, v[size_t(double(v.size() - 1) * 0.99)] / 1e6,
            v[size_t(double(v.size() - 1) * 0.999)] / 1e6, over);
    }
    std::printf("  repaints per second by area:");
    if (app.paints.isEmpty())
        std::printf(" none");
    for (auto it = app.paints.cbegin(); it != app.paints.cend(); ++it)
        std::printf(" %s %.1f;", qPrintable(it.key()), it.value() / secs);
    std::printf("\n");
    std::fflush(stdout);
}

// What the machine does to a tick's wall time: a fixed piece of work about
// as long as a tick at rest, run on the GUI thread every 5 ms beside the
// program's own ticks, timed as the ticks are. Like a tick it reads memory
// spread wide (a tick touches many objects): arithmetic alone would not
// show a machine whose memory is slow at times. Its longest wall time shows
// how far the machine alone stretches a tick.
void machine_noise(int seconds)
{
    std::vector<char> spread(8 << 20, 1);
    volatile long sink = 0;
    auto work = [&] {
        long x = 0;
        for (size_t i = 0; i < spread.size(); i += 4096 + 64)
            x += spread[i]++;
        for (int i = 0; i < 20000; ++i)
            x = x * 3 + i;
        sink = sink + x;
    };
    std::vector<qint64> wall;
    std::vector<double> cpu;
    QTimer t;
    t.setTimerType(Qt::PreciseTimer);
    QObject::connect(&t, &QTimer::timeout, [&] {
        const double c0 = cpu_seconds(CLOCK_THREAD_CPUTIME_ID);
        QElapsedTimer e;
        e.start();
        work();
        wall.push_back(e.nsecsElapsed());
        cpu.push_back(cpu_seconds(CLOCK_THREAD_CPUTIME_ID) - c0);
    });
    t.start(5);
    pump_for(seconds * 1000);
    t.stop();
    if (wall.empty())
        return;
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf(
        "  the machine's noise: a fixed piece of work every 5 ms beside the ticks (%zu runs): wall median "
        "%.3f ms, 99.9 %% within %.3f ms, longest %.3f ms; CPU time median %.3f ms, longest %.3f ms\n",
        wall.size(), wall[wall.size() / 2] / 1e6, wall[size_t(double(wall.size() - 1) * 0.999)] / 1e6,
        wall.back() / 1e6, cpu[cpu.size() / 2] * 1e3, cpu.back() * 1e3);
    std::fflush(stdout);
}

// A status answer as the controller sends it at rest: program 1, status
// OK, zero values, the second channel a current.
QByteArray status_frame(int torque_digit)
{
    QByteArray f(470, '0');
    f[0] = '\x02';
    f.replace(1, 3, "0RR");
    f.replace(12, 4, "0001");
    for (int at : {20, 41})
        f.replace(at, 10, "     0.000");
    f[29] = char('0' + torque_digit % 10);
    f[337] = 'I';
    f[467] = '\x03';
    return f;
}

// CPU time of one status answer on the window (parsed, shown), the best of
// five rounds of 2000: answers repeated unchanged, as at rest, and answers
// whose torque changes every time, as in a rundown.
void status_answer_cost(TForm1 &f)
{
    for (bool changing : {false, true}) {
        double best = 1e9;
        for (int round = 0; round < 5; ++round) {
            const double c0 = cpu_seconds(CLOCK_THREAD_CPUTIME_ID);
            for (int i = 0; i < 2000; ++i)
                f.parse_results_cmd(status_frame(changing ? i : 0));
            best = std::min(best, (cpu_seconds(CLOCK_THREAD_CPUTIME_ID) - c0) / 2000);
            QApplication::processEvents();
        }
        std::printf("  one status answer %s: %.1f us of CPU (best of 5 rounds of 2000)\n",
                    changing ? "with a new torque each time" : "repeated unchanged", best * 1e6);
    }
    std::fflush(stdout);
}

// Result frame number i. Torque, angle and time change from one result to
// the next, as they do between real rundowns, so that the new row brings
// texts the table has not drawn yet.
QByteArray result_frame(int i)
{
    QByteArray f(310, ' ');
    f[0] = '\x0E';
    f[1] = 'A';
    f.replace(2, 12, "SN0000123456");
    f.replace(14, 12, "000400010002");
    const QByteArray torque = QByteArray::number(10 + (i % 997) * 0.013, 'f', 3).rightJustified(10, ' ');
    const QByteArray angle = QByteArray::number(700 + (i % 499) * 0.7, 'f', 1).rightJustified(11, ' ');
    const QByteArray time = QByteArray::number(0.5 + (i % 211) * 0.01, 'f', 2).rightJustified(7, ' ');
    for (int at : {26, 54}) { // the totals, then step 1
        f.replace(at, 10, torque);
        f.replace(at + 10, 11, angle);
        f.replace(at + 21, 7, time);
    }
    f[309] = '\x0F';
    return f;
}

// Time per result frame, table shown and repainted after each: the wall
// clock from the frame to the flush to the X server (which includes waiting
// for the server where Qt must), and the GUI thread's CPU time in it.
void result_cost(TForm1 &f, int rows)
{
    f.btnresultsplayClick();
    f.shell_ui().PageControl1->setCurrentWidget(f.shell_ui().TabSheet2);
    pump_for(500);
    const int window = 100;
    std::vector<double> first, last, first_cpu, last_cpu;
    for (int i = 1; i <= rows; ++i) {
        const QByteArray frame = result_frame(i);
        QElapsedTimer t;
        const double cpu0 = cpu_seconds(CLOCK_THREAD_CPUTIME_ID);
        t.start();
        f.parse_result_dataset(frame);
        QApplication::processEvents();
        const double us = t.nsecsElapsed() / 1e3;
        const double cpu_us = (cpu_seconds(CLOCK_THREAD_CPUTIME_ID) - cpu0) * 1e6;
        if (i <= window) {
            first.push_back(us);
            first_cpu.push_back(cpu_us);
        } else if (i > rows - window) {
            last.push_back(us);
            last_cpu.push_back(cpu_us);
        }
    }
    auto report = [](const QString &which, std::vector<double> v, std::vector<double> cpu) {
        std::sort(v.begin(), v.end());
        std::sort(cpu.begin(), cpu.end());
        double sum = 0;
        for (double x : v)
            sum += x;
        std::printf(
            "  %s: wall mean %.3f ms, median %.3f ms, longest %.3f ms; GUI thread CPU median %.3f ms\n",
            qPrintable(which), sum / v.size() / 1e3, v[v.size() / 2] / 1e3, v.back() / 1e3,
            cpu[cpu.size() / 2] / 1e3);
    };
    std::printf(
        "(c) one result frame with the result table shown (row, model, daily log, repaint, flush):\n");
    report(QStringLiteral("rows 1..100"), first, first_cpu);
    report(QStringLiteral("rows %1..%2").arg(rows - window + 1).arg(rows), last, last_cpu);
}

} // namespace

int main(int argc, char **argv)
{
    // A home of its own: settings, logs and curves go there.
    QTemporaryDir home;
    const QByteArray h = home.path().toLocal8Bit();
    for (const char *var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_DIRS"})
        setenv(var, (h + "/" + var).constData(), 1);
    setenv("HOME", h.constData(), 1);
    QDir().mkpath(home.path() + "/Documents");
    const QString rest = bench::write_rest_script(home.filePath("rest.sim")),
                  rundowns = home.filePath("rundowns.sim");
    {
        QFile g(rundowns);
        g.open(QIODevice::WriteOnly);
        // A 1 s rundown of 2000 samples every 2 s.
        g.write("status 0\nlive 2000 12.5 1000\nstatus 1 12.5\nresult 1 12.5 720 0.8\nidle\nwait 1000\n");
    }

    // The event loop the program runs on.
    use_qt_event_loop();
    BenchApp app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const int rows = argc > 2 ? std::max(200, atoi(argv[2])) : 20000;
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    std::fflush(stdout);

    // A message box would stop the run: say what it said and go on.
    QTimer modals;
    QObject::connect(&modals, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            std::fprintf(stderr, "message: %s\n", qPrintable(box->text()));
            box->reject();
        }
    });
    modals.start(200);

    TForm1 &f = *createWindows({"/i:bench"});
    f.show();
    f.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    pump_for(1000);
    std::printf("window %d x %d\n", f.width(), f.height());

    QProcess sim_rest, sim_rundowns;
    if (!connect_to(f, start_sim(sim_rest, rest))) {
        std::fprintf(stderr, "no connection to the simulated controller\n");
        return 1;
    }
    pump_for(2000);
    measure(app, "(a) connected, at rest (status polling only)", seconds);
    machine_noise(seconds);
    status_answer_cost(f);

    f.BtnDisconnectClick();
    sim_rest.kill();
    sim_rest.waitForFinished();
    if (!connect_to(f, start_sim(sim_rundowns, rundowns))) {
        std::fprintf(stderr, "no connection to the simulated controller\n");
        return 1;
    }
    pump_for(2000);
    measure(app, "(b) connected, a rundown every 2 s at 2000 live samples/s", seconds);
    // A picture of the window as it stands, when asked for.
    if (const QString shot = qEnvironmentVariable("SPINDORA_BENCH_SHOT"); !shot.isEmpty())
        f.grab().save(shot);
    std::printf("  curve points in the last rundown: %d\n", f.curves().sets.series(2).count());

    f.BtnDisconnectClick();
    sim_rundowns.kill();
    sim_rundowns.waitForFinished();
    result_cost(f, rows);

    f.close();
    destroyWindows();
    return 0;
}
