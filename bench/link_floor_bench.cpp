// The floor under the real window's cost when connected at rest: a program
// that does nothing but what the link needs at rest. One shown plain window
// under a real X server (scripts/bench_live_window.sh --floor starts Xvfb),
// connected over LAN to the simulated controller running as a process of
// its own; on each 5 ms tick it sends the status request "RR" when the
// previous answer has come in on an earlier tick, exactly at the program's
// rate (a command on one tick, its answer seen on the next, the next
// command on the tick after: about 100 exchanges a second). Answers are
// read and thrown away; nothing is split or parsed. The 10 and 100 ms
// ticks are delivered and do nothing.
//
// Each variant runs for the given time and prints the CPU share of one core
// of the whole process and of the GUI thread, the exchanges and 5 ms ticks
// per second, and the machine's load average:
//   0. the shown window alone, no ticks, no link;
//   1. the three ticks posted to the window by one timer thread (MMTimer,
//      as the program does), polling;
//   2. the three ticks from GUI-thread timers (Qt::PreciseTimer), polling;
//   3. one 5 ms timerfd read on the GUI thread by a socket notifier, the
//      10 and 100 ms ticks counted from it, polling;
//   4. variant 1's ticks with no link at all;
//   5. the program's own tick source (TimerFdTicks: one timerfd on the GUI
//      thread, each tick sent at once, busy flags), polling.
//
//   bench_link_floor [seconds per variant, default 15]
#include "bench_support.h"
#include "link/frames.h"
#include "platform/event_loop.h"
#include "platform/mm_timer.h"
#include "platform/timerfd_ticks.h"
#include "rest_poll.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <sys/socket.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

using bench::pump_for;

const QEvent::Type TICK_5MS = QEvent::Type(QEvent::registerEventType());
const QEvent::Type TICK_10MS = QEvent::Type(QEvent::registerEventType());
const QEvent::Type TICK_100MS = QEvent::Type(QEvent::registerEventType());

// As the program now drives them: ticks sent from one timerfd read on the
// GUI thread, each dropped while its busy flag is set.
struct ProgramTicks {
    TimerFdTicks ticks;
    BusyFlag busy_5ms, busy_10ms, busy_100ms;
};

// A plain shown window that runs the ticks it is given.
class FloorWindow : public QWidget {
public:
    bench::RestPoll *poll = nullptr; // no link when null
    ProgramTicks *program = nullptr; // its ticks' busy flags set while they run
    long ticks_5ms = 0, ticks_10ms = 0, ticks_100ms = 0;

    void tick_5ms()
    {
        ++ticks_5ms;
        if (poll)
            poll->tick();
    }
    void tick_10ms() { ++ticks_10ms; }
    void tick_100ms() { ++ticks_100ms; }

    bool event(QEvent *e) override
    {
        if (e->type() == TICK_5MS)
            run(program ? &program->busy_5ms : nullptr, [this] { tick_5ms(); });
        else if (e->type() == TICK_10MS)
            run(program ? &program->busy_10ms : nullptr, [this] { tick_10ms(); });
        else if (e->type() == TICK_100MS)
            run(program ? &program->busy_100ms : nullptr, [this] { tick_100ms(); });
        else
            return QWidget::event(e);
        return true;
    }

private:
    template <class F> void run(BusyFlag *busy, F work)
    {
        if (busy)
            *busy = true;
        work();
        if (busy) {
            *busy = false;
            program->ticks.catch_up();
        }
    }
};

// Tick sources, each started and stopped around one measurement.
struct TickSource {
    std::function<void()> start, stop;
};

TickSource no_ticks()
{
    return {[] {}, [] {}};
}

// As the program: one timer thread posts one event per due period, in the
// order 5, 100, 10 ms.
TickSource timer_thread_ticks(FloorWindow &w, MMTimer &timers)
{
    return {[&w, &timers] {
                timers.start({{5, [&w] { QCoreApplication::postEvent(&w, new QEvent(TICK_5MS)); }},
                              {100, [&w] { QCoreApplication::postEvent(&w, new QEvent(TICK_100MS)); }},
                              {10, [&w] { QCoreApplication::postEvent(&w, new QEvent(TICK_10MS)); }}},
                             "mmtimers");
            },
            [&timers] { timers.kill(); }};
}

struct GuiTimers {
    QTimer t5, t10, t100;
    explicit GuiTimers(FloorWindow &w)
    {
        for (auto [t, ms] : {std::pair{&t5, 5}, std::pair{&t10, 10}, std::pair{&t100, 100}}) {
            t->setTimerType(Qt::PreciseTimer);
            t->setInterval(ms);
        }
        QObject::connect(&t5, &QTimer::timeout, &w, [&w] { w.tick_5ms(); });
        QObject::connect(&t10, &QTimer::timeout, &w, [&w] { w.tick_10ms(); });
        QObject::connect(&t100, &QTimer::timeout, &w, [&w] { w.tick_100ms(); });
    }
};

TickSource gui_timer_ticks(GuiTimers &timers)
{
    return {[&timers] {
                timers.t5.start();
                timers.t10.start();
                timers.t100.start();
            },
            [&timers] {
                timers.t5.stop();
                timers.t10.stop();
                timers.t100.stop();
            }};
}

// One kernel timer every 5 ms, read on the GUI thread; every 2nd and 20th
// expiry is also a 10 and a 100 ms tick. Expiries missed while the thread
// was busy give one tick, as the timer thread skips missed periods.
class PlainTimerFd {
public:
    explicit PlainTimerFd(FloorWindow &w)
        : w_(w), fd_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)),
          notifier_(fd_, QSocketNotifier::Read)
    {
        notifier_.setEnabled(false);
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { expired(); });
    }
    ~PlainTimerFd() { ::close(fd_); }
    bool ok() const { return fd_ >= 0; }

    void start()
    {
        const itimerspec every_5ms{{0, 5000000}, {0, 5000000}};
        timerfd_settime(fd_, 0, &every_5ms, nullptr);
        notifier_.setEnabled(true);
    }
    void stop()
    {
        const itimerspec off{};
        timerfd_settime(fd_, 0, &off, nullptr);
        notifier_.setEnabled(false);
    }

private:
    void expired()
    {
        quint64 n = 0;
        if (::read(fd_, &n, sizeof n) != ssize_t(sizeof n) || n == 0)
            return;
        w_.tick_5ms();
        for (quint64 i = 0; i < n; ++i) {
            ++expiries_;
            if (expiries_ % 2 == 0)
                w_.tick_10ms();
            if (expiries_ % 20 == 0)
                w_.tick_100ms();
        }
    }

    FloorWindow &w_;
    const int fd_;
    QSocketNotifier notifier_;
    quint64 expiries_ = 0;
};

TickSource timerfd_ticks(PlainTimerFd &t)
{
    return {[&t] { t.start(); }, [&t] { t.stop(); }};
}

TickSource program_ticks(FloorWindow &w, ProgramTicks &t)
{
    return {[&w, &t] {
                t.ticks.start({{5, &t.busy_5ms, &w, TICK_5MS},
                               {100, &t.busy_100ms, &w, TICK_100MS},
                               {10, &t.busy_10ms, &w, TICK_10MS}});
            },
            [&t] { t.ticks.kill(); }};
}

QByteArray load_average()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return "?";
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() >= 3 ? parts[0] + " " + parts[1] + " " + parts[2] : QByteArray("?");
}

void measure(const char *label, FloorWindow &w, const TickSource &ticks, int seconds)
{
    ticks.start();
    pump_for(1000); // settled
    const long e0 = w.poll ? w.poll->exchanges : 0, t0 = w.ticks_5ms, t10 = w.ticks_10ms,
               t100 = w.ticks_100ms;
    const bench::CpuShare cpu = bench::run_and_measure_cpu(seconds);
    ticks.stop();
    const double secs = cpu.seconds;
    bench::print_cpu(label, cpu);
    std::printf("  exchanges %.1f per second; ticks per second: 5 ms %.1f, 10 ms %.1f, 100 ms %.1f\n",
                ((w.poll ? w.poll->exchanges : 0) - e0) / secs, (w.ticks_5ms - t0) / secs,
                (w.ticks_10ms - t10) / secs, (w.ticks_100ms - t100) / secs);
    std::printf("  load average %s\n", load_average().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    const QString rest = bench::write_rest_script(dir.filePath("rest.sim"));

    // The event loop the program runs on.
    use_qt_event_loop();
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));

    FloorWindow w;
    w.show();
    w.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    pump_for(1000);
    std::printf("window %d x %d\n", w.width(), w.height());
    std::fflush(stdout);

    QProcess sim;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, bench::start_sim(sim, rest));
    if (!socket.waitForConnected(10000)) {
        std::fprintf(stderr, "no connection to the simulated controller\n");
        return 1;
    }
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    bench::RestPoll poll(socket, {"RR"});

    MMTimer mm;
    GuiTimers gui(w);
    PlainTimerFd fd(w);
    if (!fd.ok()) {
        std::fprintf(stderr, "no timerfd\n");
        return 1;
    }
    measure("0. the shown window alone: no ticks, no link", w, no_ticks(), seconds);
    w.poll = &poll;
    measure("1. timer thread posts the 5, 10, 100 ms ticks (MMTimer); status poll", w,
            timer_thread_ticks(w, mm), seconds);
    measure("2. GUI-thread timers (precise) for the 5, 10, 100 ms ticks; status poll", w,
            gui_timer_ticks(gui), seconds);
    measure("3. one 5 ms timerfd read on the GUI thread, 10 and 100 ms counted from it; status poll", w,
            timerfd_ticks(fd), seconds);
    ProgramTicks program;
    w.program = &program;
    measure("5. the program's tick source (TimerFdTicks: ticks sent at once, busy flags); status poll", w,
            program_ticks(w, program), seconds);
    w.program = nullptr;
    w.poll = nullptr;
    socket.abort();
    sim.kill();
    sim.waitForFinished();
    measure("4. variant 1's ticks without a link (the tick floor)", w, timer_thread_ticks(w, mm), seconds);
    return 0;
}
