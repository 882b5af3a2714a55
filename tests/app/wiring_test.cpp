// The main window reaches the parts built in their own files only through
// their interfaces: with a recording stand-in for every one of them, each
// seam is called where and when the window's routines call it.
#include "app/ui/unit_main.h"
#include "app/ui/windows.h"
#include "app/unwired.h"
#include "app/window_messages.h"
#include "results/ui/chart_view.h"

#include "support/lan_settings.h"
#include "support/modal_closer.h"
#include "support/result_frame_builder.h"
#include "support/sim_controller.h"
#include "support/sim_params.h"
#include "support/wait.h"

#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Every part not built yet, recording each call by its name.
struct PartsRecorder : Unwired {
    QStringList calls;
    bool sequence_runs = false;

    void record(const QString &call) { calls << call; }
    bool called(const QString &call) const { return calls.contains(call); }
    // The calls appear in this order (others may stand between them).
    bool in_order(const QStringList &want) const
    {
        qsizetype at = 0;
        for (const QString &w : want) {
            at = calls.indexOf(w, at);
            if (at < 0)
                return false;
            ++at;
        }
        return true;
    }

    int designed_param_boxes() override { return record("designed_param_boxes"), 0; }
    void refresh_values() override { record("refresh_values"); }
    void number_step_tab_order() override { record("number_step_tab_order"); }
    void create_step_sheets() override { record("create_step_sheets"); }
    void Timer3Timer() override { record("Timer3Timer"); }
    void reset_iobox() override { record("reset_iobox"); }
    void bitcheck_tick() override { record("bitcheck_tick"); }
    QString io_status_line() override { return QStringLiteral("box status"); }
    void joystick() override { record("joystick"); }
    void reset_on_connect() override { record("reset_on_connect"); }
    void check_password() override { record("check_password"); }
    void manage_sequencer() override { record("manage_sequencer"); }
    void seq_stop_request() override { record("seq_stop_request"); }
    bool seq_started() const override { return sequence_runs; }
    void add_seq_screw_result(const result_record &, const QString &text) override
    {
        record("add_seq_screw_result " + text);
    }
    bool open_scanner(const QString &port) override { return record("open_scanner " + port), true; }
    void Chart1ClickSeries(int series, int index) override
    {
        record(QStringLiteral("Chart1ClickSeries %1 %2").arg(series).arg(index));
    }
    void view_changed() override { record("view_changed"); }
    void unit_changed() override { record("unit_changed"); }
    void show_value_items() override { record("show_value_items"); }
    void init_export_dialogs() override { record("init_export_dialogs"); }
    void btnexportClick() override { record("btnexportClick"); }
    void btnqdasClick() override { record("btnqdasClick"); }

    // Stands in for every part of the window that is not built yet.
    void plug_into(TForm1 &f)
    {
        Form1Parts &p = f.parts();
        p.access = this;
        p.sequencer = this;
        p.editor = this;
        p.scanner = this;
        p.iobox = this;
        p.footswitch = this;
        p.pages = this;
        p.param_files = this;
        p.cursor = this;
        p.exports = this;
        f.params().pages = this;
        f.params().access = this;
    }
};

} // namespace

TEST(Wiring, StartUpTicksAndButtonsReachTheirParts)
{
    PartsRecorder parts;
    TForm1 *f = createWindows({});
    parts.plug_into(*f);
    f->show();
    // The start-up's calls, in their order.
    EXPECT_TRUE(parts.in_order({"number_step_tab_order", "create_step_sheets", "init_export_dialogs",
                                "check_password", "show_value_items"}))
        << parts.calls.join(", ").toStdString();

    // Each timer reaches its part: the 10 ms tick the I/O box, the 5 ms tick
    // the sequencer (and the pedal while it is the foot switch), the 100 ms
    // tick the status line, the window timer the parameter files.
    f->settings().footswitch = QStringLiteral("sq-PEDAL");
    EXPECT_TRUE(waitFor([&] {
        return parts.called("bitcheck_tick") && parts.called("manage_sequencer") &&
               parts.called("joystick") && parts.called("Timer3Timer") && f->panelText(6) == "box status";
    }));
    f->settings().footswitch = QStringLiteral("-");

    // Exports by message, the cursor by the chart, the view and unit buttons.
    parts.calls.clear();
    postWindowMessage(f, WM_EXPORT);
    postWindowMessage(f, WM_QSEXPORT);
    QCoreApplication::processEvents();
    emit f->curve_ui().chart_view->Chart1ClickSeries(2, 7);
    f->curve_ui().btnGraphvarenta->click();
    f->param_ui().btnPhysUnit[5]->click();
    f->params().refresh_required = true;
    EXPECT_TRUE(waitFor([&] { return parts.called("refresh_values"); }));
    EXPECT_TRUE(parts.in_order({"btnexportClick", "btnqdasClick", "Chart1ClickSeries 2 7", "view_changed",
                                "unit_changed", "refresh_values"}))
        << parts.calls.join(", ").toStdString();

    // A result frame during a sequence goes to the sequencer with its text.
    parts.sequence_runs = true;
    f->parse_result_dataset(result_frame(279).hex(19, 4, 1).bytes());
    EXPECT_TRUE(parts.called("add_seq_screw_result OK")) << parts.calls.join(", ").toStdString();
    f->close();
    destroyWindows();
}

TEST(Wiring, ConnectLoadAndDisconnectReachTheirParts)
{
    PartsRecorder parts;
    SimController sim;
    SimParams store(2, 2);
    sim.answer_hook = [&](const QByteArray &cmd) { return store.answer(cmd); };
    sim.controller_version = "V2.14.05";
    ASSERT_TRUE(sim.listenTcp());
    ModalCloser modals;
    TForm1 *f = createWindows({});
    parts.plug_into(*f);
    f->show();
    connectOverLan(f->settings(), sim.tcpPort());
    f->settings().barcode_enable = true;
    f->settings().barcode_port = QStringLiteral("/dev/scanner");
    parts.calls.clear();

    f->shell_ui().BtnConnect->click();
    ASSERT_TRUE(waitFor([&] { return f->params().loader.get_params_status == 255; }, 15000));
    EXPECT_TRUE(parts.in_order({"reset_iobox", "reset_on_connect", "open_scanner /dev/scanner",
                                "seq_stop_request", "designed_param_boxes", "check_password"}))
        << parts.calls.join(", ").toStdString();
    EXPECT_TRUE(waitFor([&] { return parts.called("refresh_values"); }));

    parts.calls.clear();
    f->shell_ui().BtnDisconnect->click();
    EXPECT_TRUE(parts.called("check_password"));
    destroyWindows();
}

// The parameter pages and the access level are held by the core (the loader
// and the generator) and by the window; the ports by the link and the loader.
// Each pair must reach the same part, or a load would tell one part and the
// window another.
TEST(Wiring, CoreAndWindowReachTheSameParts)
{
    TForm1 form({});
    EXPECT_EQ(form.params().pages, form.parts().pages);
    EXPECT_EQ(form.params().access, form.parts().access);
    EXPECT_EQ(form.params().ports, form.link().ports);
    EXPECT_EQ(form.link().ports, static_cast<LinkPorts *>(&form.link_transport()));
}
