// The connect-time load, the write-back and a program change through the
// running main window against the simulated controller.
#include "app/ui/unit_main.h"
#include "app/ui/windows.h"
#include "support/modal_closer.h"
#include "support/sim_controller.h"
#include "support/sim_params.h"
#include "support/wait.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ParamWindowLink, LoadWriteBackAndProgramChange)
{
    SimController sim;
    SimParams store(3, 2);
    sim.programs = 3;
    sim.steps = 2;
    sim.controller_version = "V2.14.05"; // recent: no update notice
    sim.answer_hook = [&](const QByteArray &cmd) { return store.answer(cmd); };
    ASSERT_TRUE(sim.listenTcp());
    QTemporaryDir dir;
    qputenv("SPINDORA_DEVICES", dir.filePath("devices").toLocal8Bit());
    ModalCloser modals;
    createWindows({});
    TForm1 &f = *Form1;
    f.show();
    f.settings.connect_type = 1;
    f.settings.ip1 = 127, f.settings.ip2 = 0, f.settings.ip3 = 0, f.settings.ip4 = 1;
    f.settings.port = sim.tcpPort();
    f.settings.footswitch = "-";

    f.BtnConnect->click();
    ASSERT_TRUE(waitFor([&] { return f.params.loader.get_params_status == 255; }, 15000));
    EXPECT_TRUE(modals.texts.isEmpty()) << modals.texts.join('|').toStdString();
    // The pages come back with the first generator call after the load.
    EXPECT_TRUE(waitFor([&] { return f.PageControl1->isTabVisible(f.PageControl1->indexOf(f.TabSheet3)); }));
    EXPECT_EQ(f.params.program_names[2], QStringLiteral("Program 3"));
    EXPECT_EQ(f.params.step_params[1][3].Value, 16001);
    EXPECT_EQ(f.params.units.get_torque_string(16000), QStringLiteral("10.000"));
    EXPECT_EQ(f.link.xlb_serial, QStringLiteral("SENSOR000001"));

    // An edited value reaches the controller once; polling goes on after it.
    f.params.program_params[4].Value = 9000;
    ASSERT_TRUE(waitFor([&] { return store.program[0][4].value == 9000; }));
    const auto ps_count = [&] {
        return std::count_if(sim.received.begin(), sim.received.end(),
                             [](const SimController::Received &r) { return r.frame.mid(1, 2) == "PS"; });
    };
    const qsizetype seen = sim.received.size();
    ASSERT_TRUE(waitFor([&] { return sim.received.size() > seen + 8; }));
    EXPECT_EQ(ps_count(), 1);

    // Another program: only its parameters are asked for.
    sim.clearReceived();
    f.cb_ed_programChange(1);
    ASSERT_TRUE(waitFor([&] { return !f.params.loader.get_params_request; }, 15000));
    EXPECT_EQ(f.params.program_params[4].Value, 8001);
    for (const QByteArray &c : sim.commands())
        EXPECT_TRUE(c.startsWith("PG") || c == "RR" || c == "ZG" || c == "TG" || c.startsWith("DS"))
            << c.toStdString();

    f.BtnDisconnect->click();
    EXPECT_FALSE(f.params.generator.timer2_enabled);
    destroyWindows();
    qunsetenv("SPINDORA_DEVICES");
}
