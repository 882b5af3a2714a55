// An endless run of 10,000 one-step workpieces, driving the sequencer's state
// machine directly with the real result grid (shown in its table view) and
// real result files. Prints the time per workpiece end (grid row and result
// file) at the start and at the end of the run: it must not grow.
#include "app/messages.h"
#include "sequencer/sequence_file.h"
#include "sequencer/sequencer_machine.h"
#include "sequencer/ui/sequencer_page.h"
#include "support/seq_fakes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;

    MessageTable messages;
    messages.setDefaults();
    FakeSeqDialogs dialogs;
    FakeSeqBox box;
    box.in = 1; // the wait-input step passes at once
    FakeSeqTool tool;
    tool.log.log_path = dir.path();

    // The real page, so that the grid's view takes part.
    QWidget window, results;
    QGroupBox gb1(&window), gb2(&window), gb3(&window);
    QPushButton ok(&gb1), ng(&gb1);
    NoSequencerPage none;
    SequencerMachine m(messages, dialogs, none, box, tool);
    SequencerPageWidgets widgets(&gb1, &gb2, &gb3, &ok, &ng, &results, &m.grid());
    m.set_page(widgets);
    results.resize(1200, 600);
    results.show();

    load_default_sequence(m.sequencer);
    m.sequencer.quantity = 2; // endless
    m.sequencer.steps = 1;
    m.sequencer.step[1].step_type = 3;
    m.sequencer.step[1].step_name = "Press";

    // cost[i]: the new grid row of workpiece i + 1 and its end (grid cells,
    // counters, result file).
    const int total = 10000, window_size = 500;
    std::vector<double> cost(total + 1, 0.0), cpu(total + 1, 0.0);
    QElapsedTimer run;
    run.start();
    m.btnSeqPlayClick();
    while (m.seq_total < total) {
        const int state = m.seq_pgm_step;
        const int workpiece = m.seq_total;
        QElapsedTimer t;
        t.start();
        const double cpu_start = threadCpuMs();
        m.manage_sequencer();
        if (state == seq_state::workpiece_end || state == seq_state::next_workpiece) {
            cost[size_t(workpiece)] += t.nsecsElapsed() / 1e6;
            cpu[size_t(workpiece)] += threadCpuMs() - cpu_start;
        }
        if (state == seq_state::workpiece_end)
            tool.clock = tool.clock.addSecs(1); // a file of its own per workpiece
        app.processEvents();
    }

    auto mean = [&](const std::vector<double> &v, size_t from) {
        double sum = 0;
        for (size_t i = from; i < from + window_size; ++i)
            sum += v[i];
        return sum / window_size;
    };
    std::printf("workpieces: %d, result files: %lld, run: %.1f s\n", total,
                qlonglong(QDir(dir.path()).entryList(QDir::Files).size()), run.elapsed() / 1000.0);
    // Wall time depends on what else the machine does; the thread's CPU time
    // much less so.
    for (size_t from : {size_t(0), size_t(total / 2), size_t(total - window_size)})
        std::printf("workpiece end (grid row, result file), workpieces %zu-%zu: %.3f ms wall, %.3f ms cpu\n",
                    from + 1, from + window_size, mean(cost, from), mean(cpu, from));
    return 0;
}
