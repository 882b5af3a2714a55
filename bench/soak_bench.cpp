// Soak run: rundowns from the simulated controller into the real main window,
// over LAN and over a pseudo-terminal, with faults injected on the way: the
// link dropped in the middle of a rundown and connected again, silence,
// garbage between frames, frames split at every byte, and the result folder
// made unwritable for a while (a file where the folder was: the run may be
// root, whom permissions do not stop). Each link runs in a child process, so a crash
// is counted instead of ending the run.
//
//   bench_soak [--rundowns N]     N per link (default 10000)
//
// Prints, per link: results sent while connected, rows in the result table,
// lines in the daily result log, lines still waiting, results missing from
// the log, crashes and the time taken. Target: missing 0.
#include "app/ui/unit_main.h"
#include "app/ui/windows.h"
#include "link/frames.h"
#include "results/result_table_model.h"
#include "support/lan_settings.h"
#include "support/modal_closer.h"
#include "support/result_frame_builder.h"
#include "support/sim_controller.h"
#include "support/throwaway_home.h"
#include "support/wait.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Figures {
    long sent = 0, rows = 0, log_lines = 0, waiting = 0, missing = 0, drops = 0;
    double seconds = 0;
};

// Rundown i: a few live samples, then its result frame, whose serial field
// carries i so its log line can be found.
QByteArray rundown(long i)
{
    QByteArray bytes;
    for (int k = 0; k < 4; ++k)
        bytes += SimController::liveSample(0.5 * k, 30.0 * k, k, 1);
    bytes += SimController::idleSample(4);
    frame_builder f = result_frame(310);
    f.put(3, QByteArray::number(qlonglong(i)).rightJustified(12, '0')).hex(19, 4, 1);
    f.num(27, 10, "2.5").num(37, 11, "90.0").num(48, 7, "0.5");
    return bytes + f.bytes();
}

// Noise that holds none of the frame bytes (and no NUL, which ends a receive).
QByteArray garbage(QRandomGenerator &rnd)
{
    QByteArray g;
    const int n = 1 + int(rnd.bounded(200));
    while (g.size() < n) {
        const char c = char(rnd.bounded(1, 256));
        if (!QByteArray("\x01\x02\x03\x04\x06\x08\x0E\x0F", 8).contains(c))
            g += c;
    }
    return g;
}

long countLines(const QString &folder)
{
    long n = 0;
    for (const QFileInfo &fi : QDir(folder).entryInfoList({"*.txt"}, QDir::Files)) {
        QFile f(fi.filePath());
        if (f.open(QIODevice::ReadOnly))
            n += f.readAll().count('\n');
    }
    return n;
}

QSet<QByteArray> loggedIds(const QString &folder)
{
    QSet<QByteArray> ids;
    for (const QFileInfo &fi : QDir(folder).entryInfoList({"*.txt"}, QDir::Files)) {
        QFile f(fi.filePath());
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray &line : f.readAll().split('\n'))
                if (line.count(';') == 39)
                    ids.insert(line.split(';')[1]);
    }
    return ids;
}

// One link's run, in the child process.
Figures soak(bool pty, long rundowns)
{
    Figures fig;
    QElapsedTimer clock;
    clock.start();
    QRandomGenerator rnd(pty ? 18 : 81);
    SimController sim;
    ModalCloser modals; // the "Connection to Sensor lost!" box after a drop
    QString ptyPath;
    if (pty) {
        ptyPath = sim.openPty();
        SimController::registerDevice(qEnvironmentVariable("SPINDORA_DEVICES"), "SOAK", ptyPath);
    } else {
        sim.listenTcp();
    }
    TForm1 *f = createWindows({});
    f->show();
    const QString logs = QDir::homePath() + "/logs";
    QDir().mkpath(logs);
    Settings &s = f->settings();
    if (pty) {
        s.connect_type = 0;
        s.connect_usb_serial = "SOAK";
        s.footswitch = "-";
    } else {
        connectOverLan(s, sim.tcpPort());
    }
    s.auto_save_results = 1;
    s.auto_save_results_path = logs;
    s.auto_results = 1;

    auto connect = [&] {
        f->shell_ui().BtnConnect->click();
        return waitFor([&] { return f->params().loader.get_params_status == 255 && f->results().results_on; },
                       20000);
    };
    if (!connect()) {
        std::fprintf(stderr, "the first connect failed\n");
        return fig;
    }

    QSet<QByteArray> sent;
    const long dropEvery = std::max(1L, rundowns / 3);
    // The result folder is gone for a tenth of every such period.
    const long folderEvery = std::clamp(rundowns / 2, 10L, 3000L);
    bool folderAway = false;
    for (long i = 0; i < rundowns; ++i) {
        const QByteArray bytes = rundown(i);
        const QByteArray id = QByteArray::number(qlonglong(i)).rightJustified(12, '0');
        const long before = f->result_ui().results_model->result_count();

        if (i % folderEvery == folderEvery / 2 && !folderAway) { // the result folder goes away for a while
            QDir().rename(logs, logs + ".away");
            QFile block(logs);
            block.open(QIODevice::WriteOnly);
            folderAway = true;
        } else if (folderAway && i % folderEvery == folderEvery / 2 + folderEvery / 10) {
            QFile::remove(logs);
            QDir().rename(logs + ".away", logs);
            folderAway = false;
        }

        if (i % dropEvery == dropEvery / 2) { // the link drops in the middle of a rundown
            sim.push(SimController::Channel::Command, bytes.left(bytes.size() - 100));
            waitFor([] { return false; }, 50);
            if (pty) {
                f->BtnDisconnectClick(); // the port closes under the rundown
            } else {
                sim.dropTcpClient(); // the program notices after its time-outs
                waitFor([&] { return !f->shell_ui().BtnDisconnect->isEnabled(); }, 15000);
            }
            ++fig.drops;
            if (!connect()) {
                std::fprintf(stderr, "reconnect %ld failed\n", fig.drops);
                break;
            }
            continue; // that result was never whole: not counted as sent
        }
        if (i % 500 == 250) { // silence: nothing from the controller for 2 s
            sim.setMode(SimController::Mode::Silent);
            waitFor([] { return false; }, 2000);
            sim.setMode(SimController::Mode::Normal);
        }
        if (i % 7 == 3) // garbage between frames
            sim.push(SimController::Channel::Command, garbage(rnd));
        if (i % 11 == 5) { // split at every byte
            // A controller never puts an answer inside another frame.
            sim.holdAnswers(true);
            for (char c : bytes) {
                sim.push(SimController::Channel::Command, QByteArray(1, c));
                QCoreApplication::processEvents();
            }
            sim.holdAnswers(false);
        } else {
            sim.push(SimController::Channel::Command, bytes);
        }
        sent.insert(id);
        waitFor([&] { return f->result_ui().results_model->result_count() > before; }, 3000);
        if (f->result_ui().results_model->result_count() > 5000)
            f->clear_results(); // the table is cleared now and then, as in a shift
        fig.rows += f->result_ui().results_model->result_count() > before ? 1 : 0;
        if (qEnvironmentVariableIsSet("SOAK_VERBOSE") && (i % 250 == 0 || i < 12))
            std::fprintf(stderr, "%s rundown %ld: %ld rows, %.1f s, recording %d, connected %d, %s\n",
                         pty ? "pty" : "LAN", i, fig.rows, clock.elapsed() / 1000.0, f->results().results_on,
                         f->shell_ui().BtnDisconnect->isEnabled(), qPrintable(modals.texts.join('|')));
    }
    if (folderAway) {
        QFile::remove(logs);
        QDir().rename(logs + ".away", logs);
    }
    // Lines that wait go out within about a second once the folder is back.
    waitFor([&] { return f->results().log_backlog.empty(); }, 5000);

    fig.sent = sent.size();
    fig.log_lines = countLines(logs);
    fig.waiting = f->results().log_backlog.size();
    const QSet<QByteArray> logged = loggedIds(logs);
    for (const QByteArray &id : sent)
        if (!logged.contains(id)) {
            ++fig.missing;
            if (qEnvironmentVariableIsSet("SOAK_VERBOSE"))
                std::fprintf(stderr, "missing %s\n", id.constData());
        }
    fig.seconds = clock.elapsed() / 1000.0;
    if (f->shell_ui().BtnDisconnect->isEnabled())
        f->BtnDisconnectClick();
    destroyWindows();
    return fig;
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each link's line as soon as it is there
    long rundowns = 10000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--rundowns") == 0)
            rundowns = std::atol(argv[i + 1]);

    std::printf("%-5s %8s %8s %10s %8s %8s %6s %8s %8s\n", "link", "sent", "rows", "log lines", "waiting",
                "missing", "drops", "crashes", "seconds");
    bool ok = true;
    for (bool pty : {false, true}) {
        int pipefd[2];
        if (pipe(pipefd) != 0)
            return 1;
        const pid_t child = fork();
        if (child == 0) {
            close(pipefd[0]);
            QTemporaryDir home;
            useThrowAwayHome(home.path());
            setenv("SPINDORA_DEVICES", QDir(home.path()).filePath("devices").toLocal8Bit().constData(), 1);
            QApplication app(argc, argv);
            const Figures fig = soak(pty, rundowns);
            if (write(pipefd[1], &fig, sizeof fig) != sizeof fig)
                _exit(1);
            _exit(0);
        }
        close(pipefd[1]);
        Figures fig;
        const bool got = read(pipefd[0], &fig, sizeof fig) == sizeof fig;
        close(pipefd[0]);
        int status = 0;
        waitpid(child, &status, 0);
        const int crashes = WIFSIGNALED(status) || !got ? 1 : 0;
        std::printf("%-5s %8ld %8ld %10ld %8ld %8ld %6ld %8d %8.1f\n", pty ? "pty" : "LAN", fig.sent,
                    fig.rows, fig.log_lines, fig.waiting, fig.missing, fig.drops, crashes, fig.seconds);
        std::fflush(stdout);
        ok = ok && crashes == 0 && fig.missing == 0 && fig.sent > 0;
    }
    std::printf(ok ? "every result sent while connected is in the daily result log\n"
                   : "RESULTS MISSING or a crash: see the figures above\n");
    return ok ? 0 : 1;
}
