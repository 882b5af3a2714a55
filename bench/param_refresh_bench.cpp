// A refresh of the parameter pages with 16 steps and every box shown: once
// with nothing changed and once with every value changed since the last
// refresh. Both must stay well under the 100 ms tick that runs them.
#include "link/ui/param_pages.h"

#include <QApplication>
#include <QBoxLayout>
#include <QElapsedTimer>
#include <QTabWidget>

#include <cstdio>

namespace {

// Stands in for the main window that ParamPages calls back into: no loaded curve has an angle and
// the other callbacks do nothing, so only the pages' own work is timed.
struct NoWindow : ParamPagesWindow {
    bool loaded_curve_has_angle() override { return false; }
    void show_angle_views(bool) override {}
    void sensor_kind_changed() override {}
};

// Every parameter implemented with a value that alternates per round.
void fill(ParamState &s, int round)
{
    // Sets each value to (n * 37 + round) % 7 + 1, always within 1..7, with original_value equal
    // to it. Each round adds one modulo 7, so every value differs from the previous round's: n = 1
    // gives 3 in round 0 and 4 in round 1.
    auto set = [round](ParamTable &t) {
        for (int n = 0; n < PARAM_COUNT; ++n) {
            Param_t &p = t[size_t(n)];
            p.implemented = true;
            p.min = 0;
            p.max = 32000;
            p.Value = p.original_value = (n * 37 + round) % 7 + 1;
        }
    };
    set(s.program_params);
    set(s.calib_params);
    set(s.basic_params);
    for (ParamTable &t : s.step_params) {
        set(t);
        t[0].Value = 9; // an unknown step type shows every box
    }
    s.program_params[0].Value = 15; // 16 steps
    s.calib_params[5].Value = 20;
    s.calib_params[6].Value = 128;
}

} // namespace

int main(int argc, char **argv)
{
    // Forced to offscreen here, so the widgets are created and painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget root;
    auto *col = new QVBoxLayout(&root);
    auto *header = new QHBoxLayout;
    col->addLayout(header);
    auto *pages = new QTabWidget;
    col->addWidget(pages);
    QWidget *programs = new QWidget, *controller = new QWidget, *calibration = new QWidget;
    pages->addTab(programs, QStringLiteral("Programs"));
    pages->addTab(controller, QStringLiteral("Controller"));
    pages->addTab(calibration, QStringLiteral("Calibration"));
    auto *controller_pages = new QTabWidget(controller);
    QWidget *general = new QWidget, *network = new QWidget;
    controller_pages->addTab(general, QStringLiteral("General"));
    controller_pages->addTab(network, QStringLiteral("Network"));
    (new QVBoxLayout(controller))->addWidget(controller_pages);

    ParamState params;
    LinkState link;
    // Matches the 16 steps that fill() sets through program_params[0].
    link.num_of_steps = 16;
    params.generator.timer2_enabled = true;
    MessageTable messages;
    messages.setDefaults();
    GbHeaders headers;
    NoWindow window;
    ParamPages p(params, link, messages, headers, window);
    p.build({programs, controller, controller_pages, general, network, calibration, header, 0});
    p.create_step_sheets();
    root.resize(1352, 800);
    root.show();
    pages->setCurrentWidget(programs);
    p.pg_sp_00->setCurrentIndex(1);

    constexpr int rounds = 200;
    for (bool change : {false, true}) {
        // Each pass starts from round 0, refreshed and painted outside the timing. In the
        // unchanged pass, every timed refresh then sees exactly the values already shown.
        fill(params, 0);
        p.refresh_values();
        app.processEvents();
        QElapsedTimer t;
        qint64 worst = 0, total = 0, paint = 0;
        // The refresh and the repaints it queues are timed apart: total and worst cover
        // refresh_values alone, and paint covers processEvents.
        for (int i = 1; i <= rounds; ++i) {
            if (change)
                fill(params, i);
            t.start();
            p.refresh_values();
            const qint64 ns = t.nsecsElapsed();
            total += ns;
            worst = std::max(worst, ns);
            t.start();
            app.processEvents(); // the repaints of what changed
            paint += t.nsecsElapsed();
        }
        // Mean is total / rounds converted to milliseconds. Worst is the slowest single refresh,
        // the figure to hold against the 100 ms tick.
        std::printf("refresh_values, 16 steps, every box shown, %s: %.3f ms mean, %.3f ms worst, "
                    "then %.3f ms of repaints\n",
                    change ? "every value changed" : "nothing changed", total / 1e6 / rounds, worst / 1e6,
                    paint / 1e6 / rounds);
    }
    return 0;
}
