// The connect-time load, the write-back, a program change and the offset
// calibration through the running main window against the simulated
// controller.
#include "support/connected_window.h"
#include "support/modal_closer.h"

#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Three programs of two steps; every modal box is closed.
struct Connected {
    ModalCloser modals;
    ConnectedWindow w;
    SimController &sim = w.sim;
    SimParams &store = w.store;
    TForm1 *form = w.form;

    explicit Connected(const QByteArray &firmware = "V2.14.05") : w(3, 2, firmware) {}
    bool loaded() { return w.loaded(); }
};

} // namespace

TEST(ParamWindowLink, LoadWriteBackAndProgramChange)
{
    Connected c;
    TForm1 &f = *c.form;
    ASSERT_TRUE(c.loaded());
    EXPECT_TRUE(c.modals.texts.isEmpty()) << c.modals.texts.join('|').toStdString();
    // The pages come back with the first generator call after the load.
    EXPECT_TRUE(waitFor([&] {
        return f.shell_ui().PageControl1->isTabVisible(
            f.shell_ui().PageControl1->indexOf(f.shell_ui().TabSheet3));
    }));
    EXPECT_EQ(f.params().program_names[2], QStringLiteral("Program 3"));
    EXPECT_EQ(f.params().step_params[1][3].Value, 16001);
    EXPECT_EQ(f.params().units.get_torque_string(16000), QStringLiteral("10.000"));
    EXPECT_EQ(f.link().xlb_serial, QStringLiteral("SENSOR000001"));

    // An edited value reaches the controller once; polling goes on after it.
    f.params().program_params[4].Value = 9000;
    f.params().write_back_due = true; // as an edit marks it
    ASSERT_TRUE(waitFor([&] { return c.store.program[0][4].value == 9000; }));
    const auto ps_count = [&] {
        return std::count_if(c.sim.received.begin(), c.sim.received.end(),
                             [](const SimController::Received &r) { return r.frame.mid(1, 2) == "PS"; });
    };
    const qsizetype seen = c.sim.received.size();
    ASSERT_TRUE(waitFor([&] { return c.sim.received.size() > seen + 8; }));
    EXPECT_EQ(ps_count(), 1);

    // Another program: only its parameters are asked for.
    c.sim.clearReceived();
    f.cb_ed_programChange(1);
    ASSERT_TRUE(waitFor([&] { return !f.params().loader.get_params_request; }, 15000));
    EXPECT_EQ(f.params().program_params[4].Value, 8001);
    for (const QByteArray &cmd : c.sim.commands())
        EXPECT_TRUE(cmd.startsWith("PG") || cmd == "RR" || cmd == "ZG" || cmd == "TG" || cmd.startsWith("DS"))
            << cmd.toStdString();

    f.shell_ui().BtnDisconnect->click();
    EXPECT_FALSE(f.params().generator.timer2_enabled);
}

TEST(ParamWindowLink, OffsetCalibrationThroughStatusAnswers)
{
    Connected c;
    TForm1 &f = *c.form;
    ASSERT_TRUE(c.loaded());
    // 500 status answers (the simulator's A/D value is 1000) are averaged,
    // each counted once, and both results are written back.
    c.sim.clearReceived();
    f.btnsetoffsetClick();
    EXPECT_GE(c.sim.commands().count("RR"), 500); // the 501st answer ends it
    EXPECT_EQ(f.params().offset.ad_calc_average_count, 500);
    EXPECT_EQ(f.params().calib_params[2].Value, 1000);
    EXPECT_EQ(f.params().calib_params[3].Value, 12800); // 419430400 / 32768
    ASSERT_TRUE(waitFor([&] { return c.store.calib[3].value == 12800; }));
    EXPECT_EQ(c.store.calib[2].value, 1000);
}

TEST(ParamWindowLink, OldFirmwareGetsTheUpdateNoticeOncePerConnection)
{
    Connected c("V2.04.03");
    TForm1 &f = *c.form;
    ASSERT_TRUE(c.loaded());
    ASSERT_TRUE(waitFor([&] { return !c.modals.texts.isEmpty(); }));
    EXPECT_EQ(c.modals.texts, QStringList{"Firmware update recommended. Please update sensor firmware!"});
    EXPECT_EQ(c.modals.icons, QList<QMessageBox::Icon>{QMessageBox::Question}); // a confirmation box

    // A program reload of the same connection does not ask again.
    f.cb_ed_programChange(1);
    ASSERT_TRUE(waitFor([&] { return !f.params().loader.get_params_request; }, 15000));
    EXPECT_EQ(c.modals.texts.size(), 1);
}
