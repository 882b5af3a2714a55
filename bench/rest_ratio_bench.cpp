// The real program connected at rest against the protocol's own cost, both
// measured from outside as processes of their own under a real X server
// (scripts/bench_live_window.sh --floor starts Xvfb), alternately in one
// run: the floor, the program, the floor again, and their ratio; then the
// program through rundowns.
//
//   - The simulated controller: a process of its own for each phase, at
//     rest (or pushing a 1 s rundown of 2000 live samples every 2 s).
//   - The floor: this program run as "--floor-client PORT": a shown plain
//     window, a 5 ms GUI-thread timer, and the poll the program sends at
//     rest (RR six times, ZG, TG), each command on the tick after the
//     previous answer came in; answers are read and dropped, nothing is
//     parsed or painted.
//   - The program: spindora_QX as the instance "bench" in a home folder of
//     its own, connected over LAN (TCP commands, UDP live samples and
//     results), measured once its poll runs and a few seconds passed.
//
// A phase's figure is the CPU time of all the process's threads (from
// /proc, in nanoseconds) over the phase's wall time, as a share of one
// core; also its main thread's share and the load average.
//
//   bench_rest_ratio [seconds per phase, default 20] [program, default the
//                    spindora_QX built beside it: to compare two builds]
#include "bench_support.h"
#include "link/frames.h"
#include "platform/event_loop.h"
#include "rest_poll.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>
#include <QWidget>

#include <sys/socket.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// ---- The floor client -------------------------------------------------

int floor_client(quint16 port)
{
    QWidget w;
    w.resize(1448, 719);
    w.show();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(10000))
        return 1;
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // The poll at rest, as the program's generator sends it.
    bench::RestPoll poll(socket, {"RR", "RR", "RR", "RR", "RR", "RR", "ZG", "TG"});
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] { poll.tick(); });
    tick.start(5);
    return QApplication::exec();
}

// ---- Measuring from outside -------------------------------------------

// CPU time so far of all the threads of a process, and of its main thread.
struct CpuTime {
    double all = 0, main = 0;
};

double schedstat_seconds(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().split(' ').value(0).toDouble() / 1e9;
}

CpuTime cpu_time(qint64 pid)
{
    CpuTime t;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        t.all += schedstat_seconds(tasks.filePath(task + "/schedstat"));
    t.main = schedstat_seconds(tasks.filePath(QString::number(pid) + "/schedstat"));
    return t;
}

QByteArray load_average()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return "?";
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() >= 3 ? parts[0] + " " + parts[1] + " " + parts[2] : QByteArray("?");
}

struct Share {
    double process = 0, main_thread = 0;
};

Share measure(const char *label, qint64 pid, int seconds)
{
    const CpuTime c0 = cpu_time(pid);
    QElapsedTimer wall;
    wall.start();
    bench::pump_for(seconds * 1000);
    const CpuTime c1 = cpu_time(pid);
    const double secs = wall.nsecsElapsed() / 1e9;
    const Share s{100 * (c1.all - c0.all) / secs, 100 * (c1.main - c0.main) / secs};
    std::printf("%s, %.0f s: %.2f %% of one core (main thread %.2f %%); load average %s\n", label, secs,
                s.process, s.main_thread, load_average().constData());
    std::fflush(stdout);
    return s;
}

bool wait_until(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        bench::pump_for(50);
    return done();
}

// ---- The phases ---------------------------------------------------------

// A simulated controller of its own for one phase, logging what it receives.
struct Sim {
    QProcess process;
    QString log;
    quint16 port = 0;

    Sim(const QString &folder, const QString &name, const QByteArray &script)
    {
        const QString script_file = folder + "/" + name + ".sim";
        QFile f(script_file);
        f.open(QIODevice::WriteOnly);
        f.write(script);
        f.close();
        log = folder + "/" + name + ".log";
        process.start(QStringLiteral(SPINDORA_BIN_DIR "/spindora_sim"),
                      {"--port", "0", "--script", script_file, "--quiet", "--log", log});
        if (!process.waitForStarted(10000))
            return;
        while (!process.canReadLine() && process.waitForReadyRead(10000)) {
        }
        const QByteArray line = process.readLine().trimmed(); // "tcp 127.0.0.1:PORT"
        port = quint16(line.mid(line.lastIndexOf(':') + 1).toUInt());
    }
    ~Sim()
    {
        process.kill();
        process.waitForFinished();
    }

    // The client's poll has begun: the controller received a "ZG".
    bool polled() const
    {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("ZG");
    }
};

quint16 free_udp_port()
{
    QUdpSocket s;
    s.bind(QHostAddress::LocalHost, 0);
    return s.localPort();
}

// The program's settings for the instance "bench": LAN to the simulator,
// connected at start.
void write_settings(const QString &home, quint16 port)
{
    const QString folder = home + "/XDG_CONFIG_HOME/spindora_QX";
    QDir().mkpath(folder);
    QFile f(folder + "/spindora_QXbench.ini");
    f.open(QIODevice::WriteOnly);
    f.write(QStringLiteral("[connection]\nconnect_type=1\nip1=127\nip2=0\nip3=0\nip4=1\nport=%1\n"
                           "lan_graph=1\nlan_graph_port=%2\nlan_results=1\nlan_results_port=%3\n"
                           "[options]\nauto_connect=1\n")
                .arg(port)
                .arg(free_udp_port())
                .arg(free_udp_port())
                .toLatin1());
}

const QByteArray kRest = "wait 600000\n";
const QByteArray kRundowns =
    "status 0\nlive 2000 12.5 1000\nstatus 1 12.5\nresult 1 12.5 720 0.8\nidle\nwait 1000\n";

// One client (the floor or the program) against a controller of its own:
// started, measured once its poll runs and it settled, stopped.
QString program_file = QStringLiteral(SPINDORA_BIN_DIR "/spindora_QX");

Share run_phase(const char *label, const QString &home, const QByteArray &script, bool program, int seconds)
{
    static int phase = 0;
    Sim sim(home, QStringLiteral("phase%1").arg(++phase), script);
    if (!sim.port) {
        std::fprintf(stderr, "the simulated controller did not start\n");
        std::exit(1);
    }
    QProcess client;
    client.setProcessChannelMode(QProcess::ForwardedChannels);
    if (program) {
        write_settings(home, sim.port);
        client.start(program_file, {"/i:bench"});
    } else {
        client.start(QCoreApplication::applicationFilePath(), {"--floor-client", QString::number(sim.port)});
    }
    if (!client.waitForStarted(10000) || !wait_until([&] { return sim.polled(); }, 60000)) {
        std::fprintf(stderr, "%s: no poll came\n", label);
        std::exit(1);
    }
    bench::pump_for(3000); // settled
    const Share s = measure(label, client.processId(), seconds);
    client.terminate();
    if (!client.waitForFinished(10000))
        client.kill();
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    // The event loop the program runs on.
    use_qt_event_loop();
    if (argc > 2 && QByteArray(argv[1]) == "--floor-client") {
        QApplication app(argc, argv);
        return floor_client(quint16(atoi(argv[2])));
    }
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    if (argc > 2)
        program_file = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();

    // A home of its own for every process started here.
    QTemporaryDir home;
    const QByteArray h = home.path().toLocal8Bit();
    for (const char *var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_DIRS"})
        setenv(var, (h + "/" + var).constData(), 1);
    setenv("HOME", h.constData(), 1);
    setenv("XDG_RUNTIME_DIR", h.constData(), 1);
    QDir().mkpath(home.path() + "/Documents");
    std::printf("display %s, platform %s, program %s\n", qgetenv("DISPLAY").constData(),
                qgetenv("QT_QPA_PLATFORM").constData(), qPrintable(program_file));

    const Share floor1 = run_phase("floor (window, 5 ms GUI-thread timer, the poll at rest)", home.path(),
                                   kRest, false, seconds);
    const Share rest = run_phase("program connected at rest", home.path(), kRest, true, seconds);
    const Share floor2 = run_phase("floor again", home.path(), kRest, false, seconds);
    const double floor = (floor1.process + floor2.process) / 2;
    std::printf("at rest: program %.2f %%, floor %.2f %% (mean of %.2f and %.2f): %.2f x the floor; "
                "load average %s\n",
                rest.process, floor, floor1.process, floor2.process, rest.process / floor,
                load_average().constData());
    std::fflush(stdout);

    const Share rundowns = run_phase("program, a 1 s rundown at 2000 samples/s every 2 s", home.path(),
                                     kRundowns, true, seconds);
    std::printf("rundowns: %.2f %% of one core (main thread %.2f %%); load average %s\n", rundowns.process,
                rundowns.main_thread, load_average().constData());
    return 0;
}
