// The sequence editor inside the program: it reads the main window's texts,
// folder, programs and sequence file, the box status reaches its learn
// buttons, and a sequence it loads is the one the main window runs.
#include "app/ui/unit_main.h"
#include "app/ui/windows.h"
#include "app/unwired.h"
#include "platform/ini_file.h"
#include "sequencer/ui/unit_seq_edit.h"
#include "support/dialog_answers.h"
#include "support/lan_settings.h"
#include "support/sim_controller.h"
#include "support/sim_iobox.h"
#include "support/sim_params.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The I/O box link and the sequencer as the editor reaches them.
struct BoxAndSequencer : Unwired {
    int x = 0, y = 0;
    bool lefty = false;
    QString file;
    QStringList loaded;

    int arm_x() const override { return x; }
    int arm_y() const override { return y; }
    bool arm_lefty() const override { return lefty; }
    QString sequencer_filename() const override { return file; }
    bool load_sequence(const QString &file_name) override
    {
        loaded << file_name;
        file = file_name;
        return true;
    }
};

QString writeSequence(const QString &path, const QString &product)
{
    IniFile ini;
    ini.writeString("General", "Productname", product);
    ini.writeInteger("General", "Steps", 2);
    EXPECT_TRUE(ini.saveAs(path));
    return path;
}

} // namespace

TEST(SeqEditInProgram, ReadsTheMainWindowAndFollowsTheBox)
{
    QTemporaryDir dir;
    BoxAndSequencer parts;
    DialogAnswers answers;
    TForm1 *main = createWindows({});
    main->show();
    main->parts().iobox = &parts;
    main->parts().sequencer = &parts;
    main->settings().sequencer_path = dir.path();
    main->params().program_names[1] = "Final";
    parts.file = writeSequence(dir.filePath("gear.sps"), "Gear");

    ASSERT_TRUE(form_seq_edit->CreateComponents());
    form_seq_edit->show();
    EXPECT_EQ(form_seq_edit->xed_product_name->text(), "Gear");
    EXPECT_EQ(form_seq_edit->sequencer_filename, parts.file);
    ASSERT_EQ(form_seq_edit->xcb_pgm->count(), 16);
    EXPECT_EQ(form_seq_edit->xcb_pgm->itemText(1), "P2 Final");

    // A box status with the left arm active: only the left buttons learn.
    parts.lefty = true;
    main->parts().editor->showlefty();
    EXPECT_TRUE(form_seq_edit->bt_learn_l[1]->isEnabled());
    EXPECT_FALSE(form_seq_edit->bt_learn_r[1]->isEnabled());
    form_seq_edit->pc_sequencer->setCurrentIndex(2);
    parts.x = 1257;
    parts.y = 56;
    form_seq_edit->bt_learn_l[1]->click();
    EXPECT_EQ(form_seq_edit->xed_xl->text(), "125.7");
    EXPECT_EQ(form_seq_edit->sequencer.step[1].pos_yl, 56);

    // The questions come from the message table.
    answers.confirmations = {false};
    form_seq_edit->BtDeleteStepClick();
    EXPECT_EQ(answers.questions.value(0), "Step will be deleted! / Continue anyway?");

    // Load opens in the sequence folder, and the main window runs the file.
    const QString other = writeSequence(dir.filePath("other.sps"), "Other");
    answers.files = {other};
    form_seq_edit->BtnOpenClick();
    ASSERT_EQ(answers.file_dialogs.size(), 1u);
    EXPECT_EQ(QDir(answers.file_dialogs[0].folder), QDir(dir.path()));
    EXPECT_EQ(parts.loaded, QStringList{other});
    EXPECT_EQ(form_seq_edit->xed_product_name->text(), "Other");

    form_seq_edit->BitBtn1->click();
    EXPECT_FALSE(form_seq_edit->isVisible());
    main->parts().iobox = &unwired();
    main->parts().sequencer = &unwired();
    destroyWindows();
}

// The whole road: the simulated box's status reaches the program over its
// port, the learn buttons follow the arm's side and copy its position.
TEST(SeqEditInProgram, LearnsTheSimulatedBoxArm)
{
    SimController controller;
    SimParams store{3, 2};
    controller.programs = 3;
    controller.sensor_version = controller.controller_version = "V2.14.05"; // no firmware notice
    controller.answer_hook = [&store](const QByteArray &cmd) { return store.answer(cmd); };
    controller.listenTcp();
    SimIoBox box;
    ASSERT_FALSE(box.openPty().isEmpty());
    QTemporaryDir dir;
    const QString devices = dir.filePath("devices");
    ASSERT_TRUE(box.registerIn(devices, "BOX1"));
    qputenv("SPINDORA_DEVICES", devices.toLocal8Bit());
    DialogAnswers answers;
    TForm1 *main = createWindows({});
    main->show();
    main->settings().sequencer_enabled = true;
    main->settings().bitbox_usb_serial = "BOX1";
    connectOverLan(main->settings(), controller.tcpPort());
    main->shell_ui().BtnConnect->click();
    ASSERT_TRUE(waitFor([&] { return main->params().loader.get_params_status == 255; }, 15000));

    ASSERT_TRUE(form_seq_edit->CreateComponents());
    form_seq_edit->show();
    form_seq_edit->pc_sequencer->setCurrentIndex(2); // step 1
    QPushButton *left = form_seq_edit->bt_learn_l[1], *right = form_seq_edit->bt_learn_r[1];

    // The right arm active (elbow above 3142), at 125.7 / 5.6.
    box.state.x = 1257;
    box.state.y = 56;
    box.sendStatusEvery(50);
    ASSERT_TRUE(waitFor([&] { return !left->isEnabled(); }));
    EXPECT_TRUE(right->isEnabled());
    EXPECT_FALSE(form_seq_edit->bt_learn_l[100]->isEnabled());
    ASSERT_TRUE(waitFor([&] { return main->parts().iobox->arm_x() == 1257; }));
    right->click();
    EXPECT_EQ(form_seq_edit->xed_xr->text(), "125.7");
    EXPECT_EQ(form_seq_edit->xed_yr->text(), "5.6");
    EXPECT_EQ(form_seq_edit->sequencer.step[1].pos_xr, 1257);

    // The left arm active, elsewhere.
    box.state.elbow = 0x0C46;
    box.state.x = 310;
    box.state.y = 2048;
    ASSERT_TRUE(waitFor([&] { return left->isEnabled() && main->parts().iobox->arm_y() == 2048; }));
    EXPECT_FALSE(right->isEnabled());
    left->click();
    EXPECT_EQ(form_seq_edit->xed_xl->text(), "31.0");
    EXPECT_EQ(form_seq_edit->sequencer.step[1].pos_yl, 2048);
    EXPECT_EQ(form_seq_edit->sequencer.step[1].pos_xr, 1257);

    box.sendStatusEvery(0);
    form_seq_edit->BitBtn1->click();
    main->BtnDisconnectClick();
    destroyWindows();
    qunsetenv("SPINDORA_DEVICES");
}
