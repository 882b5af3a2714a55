// Access levels in the running main window: the PIN dialog behind Extras >
// "Extended view", the controls each level opens, the service PIN of the
// connected sensor, and the settings dialog reached through File >
// "Settings".
#include "app/access_rules.h"
#include "app/ui/radio_group.h"
#include "app/ui/unit_main.h"
#include "app/ui/unit_pin.h"
#include "app/ui/unit_settings.h"
#include "app/ui/windows.h"
#include "link/ui/param_pages.h"
#include "link/ui/unit_debug.h"

#include "support/lan_settings.h"
#include "support/modal_closer.h"
#include "support/sim_controller.h"
#include "support/sim_params.h"
#include "support/wait.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers the next modal dialog of the given window once it is up.
struct Answer {
    QTimer timer;
    bool done = false;
    Answer(QWidget *dialog, std::function<void()> act)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, dialog, act] {
            if (done || QApplication::activeModalWidget() != dialog)
                return;
            done = true;
            act();
        });
        timer.start(10);
    }
};

// The controls of the parameter pages and the sequencer page the level
// switches.
struct Controls {
    QWidget *step, *general, *counters, *sensor_spec;
    QAbstractButton *calib_save, *debug, *zero, *seq_edit;

    explicit Controls(TForm1 &f)
    {
        const ParamPages &p = f.pages();
        step = p.s_tab_set[3];
        general = p.pg_s_FF;
        counters = p.TabSheet12;
        sensor_spec = p.TabSheet7;
        calib_save = p.btncalibsave;
        debug = p.bt_debug;
        zero = p.bt_counter_clear;
        seq_edit = f.access_ui().BtnSeqEdit;
    }
};

void enterPin(TForm1 &f, const QString &text, bool ok)
{
    Answer answer(form_pin, [text, ok] {
        form_pin->Edit1->setText(text);
        (ok ? form_pin->Button1 : form_pin->Button2)->click();
    });
    f.findChild<QAction *>("Extendedview1")->trigger();
    ASSERT_TRUE(answer.done);
}

bool tabShown(TForm1 &f, QWidget *page)
{
    const QTabWidget *pages = f.shell_ui().PageControl1;
    return pages->isTabVisible(pages->indexOf(page));
}

} // namespace

TEST(AccessWindow, PinDialogOpensTheLevelsControls)
{
    ModalCloser modals;
    TForm1 *f = createWindows({});
    f->show();
    Controls c(*f);
    form_pin->setProperty("modal_closer_seen", true); // answered below
    f->settings().enable_param_password = 1;
    f->settings().allow_7416 = 1;
    EXPECT_EQ(form_pin->Edit1->echoMode(), QLineEdit::Password);

    enterPin(*f, "1234", true);
    EXPECT_EQ(f->parts().access->supervisor(), 0);
    for (QWidget *w :
         {c.step, c.general, c.counters, static_cast<QWidget *>(c.seq_edit), f->shell_ui().TabSheet6})
        EXPECT_FALSE(w->isEnabled());
    for (QWidget *tab : f->pages().s_tab_set) // every step tab, the cloned ones too
        EXPECT_FALSE(tab->isEnabled()) << tab->objectName().toStdString();

    enterPin(*f, "6047", true);
    EXPECT_EQ(f->parts().access->supervisor(), 1);
    EXPECT_TRUE(c.step->isEnabled());
    EXPECT_TRUE(c.seq_edit->isEnabled());
    EXPECT_TRUE(f->pages().s_tab_set[15]->isEnabled());
    EXPECT_FALSE(c.sensor_spec->isEnabled());

    // Cancel keeps level and text; the dialog shows the last entry.
    enterPin(*f, "5083", false);
    EXPECT_EQ(f->parts().access->supervisor(), 1);
    EXPECT_EQ(f->password_access().password(), "6047");
    EXPECT_EQ(form_pin->Edit1->text(), "6047");

    enterPin(*f, "7416", true);
    EXPECT_EQ(f->parts().access->supervisor(), 3);
    EXPECT_TRUE(c.sensor_spec->isEnabled());
    EXPECT_TRUE(c.calib_save->isEnabled());
    EXPECT_FALSE(c.debug->isHidden());
    EXPECT_FALSE(c.zero->isHidden());
    EXPECT_TRUE(f->shell_ui().CreateMasterLanguageFile1->menuAction()->isVisible());
    c.debug->click();
    EXPECT_TRUE(form_debug->isVisible());

    // A wrong text closes everything again.
    enterPin(*f, "", true);
    EXPECT_EQ(f->parts().access->supervisor(), 0);
    EXPECT_TRUE(c.debug->isHidden());
    EXPECT_TRUE(c.zero->isHidden());
    EXPECT_FALSE(f->shell_ui().CreateMasterLanguageFile1->menuAction()->isVisible());
    EXPECT_TRUE(modals.texts.isEmpty());
    destroyWindows();
}

TEST(AccessWindow, ServicePinOfTheConnectedSensor)
{
    SimController sim;
    SimParams store(2, 2);
    sim.answer_hook = [&](const QByteArray &cmd) { return store.answer(cmd); };
    sim.sensor_version = sim.controller_version = "V2.15.00";
    sim.sensor_serial = "SQ 4711";
    ASSERT_TRUE(sim.listenTcp());
    ModalCloser modals;
    TForm1 *f = createWindows({});
    f->show();
    Controls c(*f);
    connectOverLan(f->settings(), sim.tcpPort());
    f->settings().enable_param_password = 1;

    // Entered while disconnected: no serial, so nothing yet.
    f->password_access().enter_password(generate_pin("SQ 4711"));
    EXPECT_EQ(f->parts().access->supervisor(), 0);

    for (int round = 0; round < 2; ++round) {
        f->shell_ui().BtnConnect->click();
        ASSERT_TRUE(waitFor([&] { return f->params().loader.get_params_status == 255; }, 15000));
        EXPECT_EQ(f->parts().access->supervisor(), 3) << round;
        // The poll after the load shows the pages.
        EXPECT_TRUE(waitFor([&] { return tabShown(*f, f->shell_ui().TabSheet4); }));
        EXPECT_TRUE(c.sensor_spec->isEnabled());
        // Decided before the PIN: still locked by the parameter password.
        EXPECT_FALSE(c.step->isEnabled());
        EXPECT_TRUE(c.debug->isHidden());
        // Settings only while disconnected; the update only over USB.
        EXPECT_FALSE(f->shell_ui().btn_set->isEnabled());
        EXPECT_FALSE(f->link_ui().Settings1->isEnabled());
        EXPECT_FALSE(f->link_ui().Update1->isEnabled());

        f->shell_ui().BtnDisconnect->click();
        EXPECT_FALSE(tabShown(*f, f->shell_ui().TabSheet4));
        EXPECT_TRUE(f->shell_ui().btn_set->isEnabled());
        EXPECT_TRUE(f->link_ui().Settings1->isEnabled());
    }

    // The extended-view code opens the calibration tab but not its pages.
    f->password_access().enter_password("5083");
    f->shell_ui().BtnConnect->click();
    ASSERT_TRUE(waitFor([&] { return f->params().loader.get_params_status == 255; }, 15000));
    EXPECT_EQ(f->parts().access->supervisor(), 2);
    EXPECT_TRUE(waitFor([&] { return tabShown(*f, f->shell_ui().TabSheet4); }));
    EXPECT_FALSE(c.sensor_spec->isEnabled());
    EXPECT_FALSE(c.calib_save->isEnabled());
    f->shell_ui().BtnDisconnect->click();
    EXPECT_TRUE(modals.texts.isEmpty()) << modals.texts.join('|').toStdString();
    destroyWindows();
}

TEST(AccessWindow, SettingsMenuOpensTheDialogAndFollowsUp)
{
    ModalCloser modals;
    TForm1 *f = createWindows({});
    f->show();
    form_settings->setProperty("modal_closer_seen", true);
    f->settings().enable_set_password = 1;
    f->password_access().check_password();
    EXPECT_FALSE(f->link_ui().Settings1->isEnabled());
    EXPECT_FALSE(f->shell_ui().btn_set->isEnabled());

    f->password_access().enter_password("6047");
    ASSERT_TRUE(f->link_ui().Settings1->isEnabled());
    {
        Answer answer(form_settings, [] {
            form_settings->rg_connection->findChildren<QRadioButton *>().at(1)->click();
            form_settings->ed_ip1->setText("10");
            form_settings->ed_port->setText("4000");
            form_settings->cb_set_password->setChecked(false);
            form_settings->ed_password->setText("abcd");
            form_settings->Button1->click();
        });
        f->link_ui().Settings1->trigger();
        ASSERT_TRUE(answer.done);
    }
    EXPECT_EQ(f->panelText(1), "LAN (10.168.1.250:4000)");
    // The level follows the new password: the old text no longer opens level 1.
    EXPECT_EQ(f->parts().access->supervisor(), 0);
    EXPECT_TRUE(f->shell_ui().btn_set->isEnabled()); // no longer protected

    // The SET button opens the same dialog; Cancel keeps everything.
    {
        Answer answer(form_settings, [] {
            form_settings->ed_port->setText("5000");
            form_settings->Button2->click();
        });
        f->shell_ui().btn_set->click();
        ASSERT_TRUE(answer.done);
    }
    EXPECT_EQ(f->settings().port, 4000);
    EXPECT_TRUE(modals.texts.isEmpty()) << modals.texts.join('|').toStdString();
    destroyWindows();
}

TEST(AccessWindow, LoadCutShortByALostLinkLeavesTheSettingsOpen)
{
    SimController sim;
    SimParams store(2, 2);
    sim.answer_hook = [&](const QByteArray &cmd) { return store.answer(cmd); };
    sim.sensor_version = sim.controller_version = "V2.15.00";
    ASSERT_TRUE(sim.listenTcp());
    ModalCloser modals;
    TForm1 *f = createWindows({});
    f->show();
    connectOverLan(f->settings(), sim.tcpPort());
    // The sensor falls silent while the load asks for its serial number.
    QObject::connect(&sim, &SimController::frameReceived, [&](const QByteArray &frame) {
        if (frame.mid(1, 2) == "SG")
            sim.setMode(SimController::Mode::Silent);
    });
    f->shell_ui().BtnConnect->click();
    // The button comes back with the close; the box may follow a moment later.
    ASSERT_TRUE(waitFor([&] { return f->shell_ui().BtnConnect->isEnabled() && !modals.texts.isEmpty(); }));
    EXPECT_EQ(modals.texts, QStringList{"Connection to Sensor lost!"});
    // The unfinished load no longer counts once the link is closed.
    ASSERT_TRUE(f->params().loader.get_params_request);
    EXPECT_TRUE(f->shell_ui().btn_set->isEnabled());
    EXPECT_TRUE(f->link_ui().Settings1->isEnabled());
    destroyWindows();
}
