// The sequencer in the running program: a sequence file written by the test,
// loaded from the sequencer page and run against the simulated controller
// over the LAN and the simulated I/O box on a pseudo-terminal, with the
// operator's answers given through the real dialogs and the box's keys.
#include "app/ui/unit_error.h"
#include "app/ui/unit_main.h"
#include "app/ui/windows.h"
#include "platform/ini_file.h"
#include "sequencer/scanner.h"
#include "sequencer/sequence_file.h"
#include "sequencer/ui/sequencer_page.h"
#include "sequencer/ui/sequencer_part.h"
#include "sequencer/ui/unit_id_input.h"
#include "sequencer/ui/unit_seq_confirm.h"
#include "sequencer/ui/unit_seq_count.h"
#include "sequencer/ui/unit_seq_edit.h"
#include "sequencer/ui/unit_seq_error.h"
#include "sequencer/ui/unit_seq_pin.h"
#include "support/dialog_answers.h"
#include "support/lan_settings.h"
#include "support/qr_layouts.h"
#include "support/sim_controller.h"
#include "support/sim_iobox.h"
#include "support/wait.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>

namespace {

// Answers the modal dialogs the sequencer opens inside its tick: the step
// error dialog with the queued choices, the remove-part dialog with OK, and
// message boxes with OK, recording what they showed.
struct ModalAnswers {
    std::deque<QPushButton *> error_choices;
    QList<bool> retry_offered;
    int remove_part = 0;
    bool answer_remove_part = true; // else the box's key does
    QStringList boxes;

    ModalAnswers()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget *w = QApplication::activeModalWidget();
            // The sequencer's dialogs are shown again and again; a click
            // hides them at once.
            if (w == form_seq_error && !error_choices.empty()) {
                retry_offered << form_seq_error->bt_retry->isEnabled();
                QPushButton *b = error_choices.front();
                error_choices.pop_front();
                b->click();
            } else if (w == form_seq_confirm && answer_remove_part) {
                ++remove_part;
                form_seq_confirm->bt_ok->click();
            } else if (auto *box = qobject_cast<QMessageBox *>(w);
                       box && !box->property("answered").toBool()) {
                box->setProperty("answered", true);
                boxes << box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        timer.start(10);
    }
    QTimer timer;
};

// Presses box keys when their moment comes: each press waits for its
// condition (checked every 10 ms, also while a modal dialog holds the
// tick), holds the key for two status frames and lets it go.
struct BoxKeys {
    struct Press {
        std::function<bool()> when;
        int key;
    };
    std::deque<Press> presses;
    SimIoBox &box;
    int held = -1, frames = 0;

    explicit BoxKeys(SimIoBox &b) : box(b)
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (held >= 0) {
                if (++frames > 3) {
                    box.state.key[size_t(held)] = false;
                    held = -1;
                }
                return;
            }
            if (presses.empty() || !presses.front().when())
                return;
            held = presses.front().key;
            presses.pop_front();
            frames = 0;
            box.state.key[size_t(held)] = true;
        });
        timer.start(20);
    }
    QTimer timer;
};

struct Program {
    QTemporaryDir dir;
    SimController sim;
    SimIoBox box;
    ModalAnswers modals;
    BoxKeys keys{box};

    Program()
    {
        EXPECT_TRUE(sim.listenTcp());
        sim.status.status = 1;
        box.state.holder.fill(true);
        EXPECT_FALSE(box.openPty().isEmpty());
        const QString devices = dir.filePath("devices");
        EXPECT_TRUE(box.registerIn(devices, "BOX1"));
        qputenv("SPINDORA_DEVICES", devices.toLocal8Bit());
        box.sendStatusEvery(20);
        createWindows({});
        TForm1 &f = *Form1;
        f.show();
        connectOverLan(f.settings(), sim.tcpPort());
        Settings &s = f.settings();
        s.sequencer_enabled = true;
        s.bitbox_usb_serial = "BOX1";
        s.sequencer_path = dir.path();
        s.sequencer_log_path = dir.filePath("logs");
        QDir(dir.path()).mkdir("logs");
        f.shell_ui().BtnConnect->click();
        EXPECT_TRUE(waitFor(
            [&] {
                return !f.params().loader.get_params_request && f.params().loader.get_params_status == 255;
            },
            10000));
        // The sequencer being on, the load leaves the tool inhibited.
        EXPECT_TRUE(waitFor([&] { return sim.commands().contains("DS0007"); }));
    }
    ~Program()
    {
        if (Form1 && Form1->shell_ui().BtnDisconnect->isEnabled())
            Form1->BtnDisconnectClick();
        destroyWindows();
        qunsetenv("SPINDORA_DEVICES");
    }
    TForm1 &f() { return *Form1; }
    SequencerPart &part() { return *static_cast<SequencerPart *>(f().parts().sequencer); }
    SequencerMachine &m() { return part().machine(); }
    SequencerPageWidgets &page() { return *part().page(); }

    void writeSequence(const seq_type &s, const QString &name = "body.sps")
    {
        ASSERT_TRUE(save_sequence_file(dir.filePath(name), s).ok);
    }
    // One rundown of program `program` (0-based) ending with `code`: the
    // status shows it running, its result frame comes, the status its end.
    void rundown(int program, int code)
    {
        sim.status.program = program;
        sim.status.status = 0;
        ASSERT_TRUE(waitFor([&] { return m().seq_pgm_step == seq_state::screw_wait_result; }));
        sim.push(SimController::Channel::Command, sim.resultFrame(program, code, 1.5, 90, 0.26));
        ASSERT_TRUE(waitFor([&] { return m().seq_result_received; }));
        sim.status.status = code;
    }
    // Tool commands (start inhibit, program choice, start) in the order sent.
    QList<QByteArray> toolCommands() const
    {
        QList<QByteArray> out;
        for (const QByteArray &c : sim.commands())
            if (c.startsWith("DS") || c.startsWith("BS0002") || c.startsWith("G1"))
                out << c;
        return out;
    }
    QStringList logs() const { return QDir(dir.filePath("logs")).entryList(QDir::Files); }
    IniFile onlyLog() const
    {
        const QStringList l = logs();
        EXPECT_EQ(l.size(), 1) << l.join(",").toStdString();
        return IniFile(dir.filePath("logs/" + l.value(0)));
    }
};

// Lets the program run a few sequencer turns: for what must not happen.
void settle()
{
    waitFor([] { return false; }, 300);
}

seq_type sequence(int steps)
{
    seq_type s;
    load_default_sequence(s);
    s.Productname = "Body";
    s.quantity = 1;
    s.steps = steps;
    return s;
}

} // namespace

TEST(SequencerRoad, IdentifiersTighteningAndOtherStepOnTheRunningProgram)
{
    Program p;
    seq_type s = sequence(2);
    s.quantity = 0;
    s.scans = 2;
    s.scan_id[1] = "Serial";
    s.step[1].step_name = "Screw";
    s.step[1].pgm = 2;
    s.step[2].step_type = 1;
    s.step[2].step_name = "Look";
    p.writeSequence(s);
    ASSERT_TRUE(p.part().load_sequence(false, "body.sps"));
    EXPECT_EQ(p.page().xlb_seq_productname->text(), "Body");

    p.sim.clearReceived();
    p.page().btnSeqPlay->click();
    ASSERT_TRUE(waitFor([] { return Form_seq_count->isVisible(); }));
    Form_seq_count->Edit1->setText("1");
    Form_seq_count->bt_ok->click();
    for (const char *id : {"A7781", "B1"}) {
        ASSERT_TRUE(waitFor([] { return form_id_input->isVisible(); }));
        form_id_input->Edit1->setText(id);
        form_id_input->Button1->click();
    }
    EXPECT_EQ(form_id_input->Label1->text(), "Scan 2");
    EXPECT_FALSE(p.page().btnSeqPlay->isEnabled());

    // Released for the tightening (unscrewing stays inhibited), program 3.
    ASSERT_TRUE(waitFor([&] { return p.sim.commands().contains("DS0002"); }));
    EXPECT_EQ(p.page().xlb_seq_status->text(), "Running");
    EXPECT_EQ(p.page().xlb_seq_id->text(), "A7781");
    p.rundown(2, 1);
    ASSERT_TRUE(waitFor([&] { return p.page().bt_seq_ok->isVisible(); }));
    EXPECT_EQ(p.toolCommands(), QList<QByteArray>({"BS000200000002", "DS0002", "DS0007"}));

    p.page().bt_seq_ok->click();
    ASSERT_TRUE(waitFor([&] { return p.page().xlb_seq_status->text() == "Done"; }, 8000));
    EXPECT_TRUE(p.page().btnSeqPlay->isEnabled());

    const IniFile log = p.onlyLog();
    EXPECT_TRUE(p.logs().value(0).startsWith("A7781_B1_SENSOR000001_"));
    EXPECT_TRUE(p.logs().value(0).endsWith("_PASS.log"));
    EXPECT_EQ(log.readString("COMMON", "RESULT", ""), "1");
    EXPECT_EQ(log.readString("COMMON", "SCREWDRIVER_SERIAL", ""), "SENSOR000001");
    EXPECT_EQ(log.readString("COMMON", "ID_NAME1", ""), "Serial");
    EXPECT_EQ(log.readString("STEP1", "TYPE_STRING", ""), "SCREW");
    EXPECT_EQ(log.readString("STEP1", "PROGRAM", ""), "3");
    EXPECT_EQ(log.readString("STEP1", "TOTAL_TORQUE", ""), "1.5000000");
    EXPECT_EQ(log.readString("STEP1", "TOTAL_ANGLE", ""), "90.00");
    EXPECT_EQ(log.readString("STEP1", "TOTAL_TIME", ""), "0.3");
    EXPECT_EQ(log.readString("STEP2", "TYPE_STRING", ""), "OTHER");
    const seq_grid_model &g = p.m().grid();
    EXPECT_EQ(g.cell(1, 1), "A7781");
    EXPECT_EQ(g.cell(1, 2), "OK");
    EXPECT_EQ(g.cell(1, 6), "OK");
}

// A failed tightening: the PIN first, then RETRY (repair program, unscrewing
// allowed) and, when RETRY is used up, EXIT; the part is taken out.
TEST(SequencerRoad, FailureWithPinRetryAndExit)
{
    Program p;
    seq_type s = sequence(1);
    s.supervisorunlock = true;
    s.unlockpin = "6047";
    s.step[1].step_name = "Screw";
    s.step[1].pgm = 1;
    s.step[1].RepairPgm = 3;
    s.step[1].RepairNo = 1;
    p.writeSequence(s);
    ASSERT_TRUE(p.part().load_sequence(false, "body.sps"));
    p.modals.error_choices = {form_seq_error->bt_retry, form_seq_error->bt_exit};
    p.sim.clearReceived();
    p.page().btnSeqPlay->click();

    p.rundown(1, 23);
    for (const char *pin : {"", "6046", "6047"}) {
        ASSERT_TRUE(waitFor([] { return form_seq_pin->isVisible(); }));
        EXPECT_EQ(form_seq_pin->Edit1->text(), "");
        form_seq_pin->Edit1->setText(pin);
        form_seq_pin->bt_ok->click();
    }
    // RETRY: the repair program, starting and unscrewing released.
    ASSERT_TRUE(waitFor([&] { return p.sim.commands().contains("DS0000"); }));
    EXPECT_TRUE(p.m().seq_rep_mode);
    EXPECT_TRUE(p.sim.commands().contains("BS000200000003"));
    p.rundown(3, 25);
    ASSERT_TRUE(waitFor([] { return form_seq_pin->isVisible(); }));
    form_seq_pin->Edit1->setText("6047");
    form_seq_pin->bt_ok->click();

    ASSERT_TRUE(waitFor([&] { return !p.logs().isEmpty(); }, 8000));
    EXPECT_EQ(p.modals.retry_offered, QList<bool>({true, false}));
    EXPECT_EQ(p.modals.remove_part, 1);
    EXPECT_TRUE(waitFor([&] { return p.page().xlb_seq_ng->text() == "1"; }));
    const IniFile log = p.onlyLog();
    EXPECT_TRUE(p.logs().value(0).endsWith("_FAIL.log"));
    EXPECT_EQ(log.readString("COMMON", "RESULT", ""), "3");
    EXPECT_EQ(log.readString("STEP1", "RESULT", ""), "25");
    EXPECT_EQ(log.readString("STEP1", "RETRIES", ""), "1");
    EXPECT_EQ(log.readString("STEP1", "PROGRAM", ""), "4");
    EXPECT_EQ(p.m().grid().cell(1, 6), "N.G.");
    EXPECT_EQ(p.m().grid().cell(1, 2), "N.G."); // the English file's text
}

TEST(SequencerRoad, MissingSequenceFileIsReported)
{
    Program p;
    EXPECT_FALSE(p.part().load_sequence(false, "none.sps"));
    EXPECT_TRUE(waitFor([&] { return p.modals.boxes.contains("Unable to open sequencer file!"); }));
}

// A tightening with bit and position checks and autostart: the box guides
// the operator and the tool is released only for the right bit at the right
// place; "OS" and "LS" frames show each phase.
TEST(SequencerRoad, TighteningWithBitAndPositionChecks)
{
    Program p;
    seq_type s = sequence(1);
    seq_step_type &st = s.step[1];
    st.step_name = "Screw";
    st.pgm = 2;
    st.autostart = true;
    st.check_bit = true;
    st.bit = 1;
    st.check_pos = true;
    st.pos_xl = 1000;
    st.pos_yl = 500;
    st.pos_tol = 50;
    p.writeSequence(s);
    ASSERT_TRUE(p.part().load_sequence(false, "body.sps"));
    p.box.state.elbow = 0x0C46; // the left arm
    p.box.state.x = 2000;
    p.sim.clearReceived();
    p.page().btnSeqPlay->click();

    // Bit 1 still in its holder: its LED blinks green, the tool stays inhibited.
    auto leds = [&] {
        return SimIoBox::ledFlags(p.box.framesOf("LS").value(p.box.framesOf("LS").size() - 1).frame);
    };
    ASSERT_TRUE(waitFor([&] { return leds().value(1) == 0x82; }));
    EXPECT_EQ(leds().value(8), 0x04); // the workpiece: blue
    EXPECT_EQ(leds().value(0), 0);
    ASSERT_TRUE(
        waitFor([&] { return SimIoBox::outputBits(p.box.framesOf("OS").last().frame) == IOBOX_BUSY; }));
    EXPECT_EQ(p.m().seq_pgm_step, seq_state::screw_bit_check);

    // The bit taken: steady green; the arm still away: inhibited.
    p.box.state.holder[1] = false;
    ASSERT_TRUE(waitFor([&] { return leds().value(1) == 0x02; }));
    ASSERT_TRUE(waitFor([&] { return p.m().seq_pgm_step == seq_state::screw_position; }));
    EXPECT_EQ(p.page().lb_seq_bit->text(), "2");
    EXPECT_EQ(p.page().lb_seq_xl->text(), "100.0");
    // 50 away is not inside the circle; 49.5 is.
    p.box.state.x = 1030;
    p.box.state.y = 540;
    settle();
    EXPECT_FALSE(p.sim.commands().contains("DS0002"));
    p.box.state.x = 1035;
    p.box.state.y = 535;
    ASSERT_TRUE(waitFor([&] { return p.sim.commands().contains("G10002"); }));
    p.rundown(2, 1);
    ASSERT_TRUE(waitFor([&] { return !p.logs().isEmpty(); }, 8000));
    // The release goes out before the start, and one start only.
    EXPECT_EQ(p.toolCommands(), QList<QByteArray>({"BS000200000002", "DS0002", "G10002", "DS0007"}));

    // The workpiece good: its output and its LED.
    ASSERT_TRUE(
        waitFor([&] { return SimIoBox::outputBits(p.box.framesOf("OS").last().frame) == IOBOX_GOOD; }));
    ASSERT_TRUE(waitFor([&] { return leds().value(8) == 0x02; }));
    const IniFile log = p.onlyLog();
    EXPECT_EQ(log.readString("COMMON", "RESULT_STRING", ""), "PASSED");
    EXPECT_EQ(log.readString("STEP1", "NAME", ""), "Screw");
    EXPECT_EQ(log.readString("STEP1", "RESULT_STRING", ""), "PASS");
}

// The box's keys answer: OK of an other step, a wait for input 3 (bit value
// 8), and after a failed tightening without retries EXIT and the remove-part
// OK.
TEST(SequencerRoad, BoxKeysAndInputsAnswerTheSteps)
{
    Program p;
    seq_type s = sequence(3);
    s.step[1].step_type = 1;
    s.step[1].step_name = "Look";
    s.step[2].step_type = 3;
    s.step[2].step_name = "Press";
    s.step[2].input = 3;
    s.step[3].step_name = "Screw";
    s.step[3].RepairNo = 0;
    p.writeSequence(s);
    ASSERT_TRUE(p.part().load_sequence(false, "body.sps"));
    p.modals.answer_remove_part = false;
    p.keys.presses = {{[&] { return p.page().bt_seq_ok->isVisible(); }, 0},
                      {[] { return form_seq_error->isVisible(); }, 0}, // RETRY is not offered
                      {[] { return form_seq_error->isVisible(); }, 2},
                      {[] { return form_seq_confirm->isVisible(); }, 0}};
    p.page().btnSeqPlay->click();

    ASSERT_TRUE(waitFor([&] { return p.m().seq_pgm_step == seq_state::wait_input_bit; }));
    p.box.state.inputs = 4;
    settle();
    EXPECT_EQ(p.m().seq_pgm_step, seq_state::wait_input_bit);
    EXPECT_EQ(p.f().iobox().bitcheck.led[10].red + p.f().iobox().bitcheck.led[10].green, 2); // yellow
    p.box.state.inputs = 8;
    p.rundown(0, 23);
    ASSERT_TRUE(waitFor([&] { return !p.logs().isEmpty(); }, 8000));
    EXPECT_TRUE(form_seq_error->isHidden());
    EXPECT_TRUE(form_seq_confirm->isHidden());
    EXPECT_TRUE(p.keys.presses.empty());

    const IniFile log = p.onlyLog();
    EXPECT_EQ(log.readString("STEP1", "RESULT_STRING", ""), "PASS");
    EXPECT_EQ(log.readString("STEP2", "RESULT_STRING", ""), "PASS");
    EXPECT_EQ(log.readString("STEP3", "RESULT", ""), "23");
    EXPECT_EQ(log.readString("COMMON", "RESULT", ""), "3");
    EXPECT_EQ(p.m().seq_error_step, 3);
    ASSERT_TRUE(
        waitFor([&] { return SimIoBox::outputBits(p.box.framesOf("OS").last().frame) == IOBOX_NOT_GOOD; }));
}

// Scans start the sequence by its name and give the production quantity and
// the identifier from their fields; a Scan step takes the next scan as
// identifier 3, and a scanned "OK" answers an other step.
TEST(SequencerRoad, ScansStartAndFeedTheRun)
{
    Program p;
    qr_config_t &qr = p.f().settings().qr_config;
    qr = qr_layout(1, ";", 3);
    qr.func[1] = 1; // the sequence's name
    seq_type s = sequence(2);
    s.quantity = 4; // field 2
    s.scans = 1;
    s.qr_function[1] = 3;
    s.step[1].step_type = 4;
    s.step[1].step_name = "Label";
    s.step[1].scan_id = 2;
    s.step[2].step_type = 1;
    s.step[2].step_name = "Look";
    p.writeSequence(s);

    // The file "body.sps" is found whatever the case of the scanned name.
    p.f().parts().scanner->scan_line("BODY;2;A77");
    ASSERT_TRUE(waitFor([&] { return p.m().started(); }));
    for (const char *label : {"LABEL-9", "LABEL-10"}) {
        ASSERT_TRUE(waitFor([&] { return p.m().scan_required(); }, 8000));
        p.f().parts().scanner->scan_line(label);
        ASSERT_TRUE(waitFor([&] { return p.page().bt_seq_ok->isVisible(); }));
        p.f().parts().scanner->scan_line("OK");
        ASSERT_TRUE(waitFor([&] { return !p.page().bt_seq_ok->isVisible(); }));
    }
    ASSERT_TRUE(waitFor([&] { return p.page().xlb_seq_status->text() == "Done"; }, 8000));
    EXPECT_EQ(p.page().xlb_seq_rated->text(), "2");
    EXPECT_EQ(p.page().xlb_seq_good->text(), "2");

    QStringList ids;
    for (const QString &name : p.logs()) {
        const IniFile log(p.dir.filePath("logs/" + name));
        EXPECT_EQ(log.readString("COMMON", "ID1", ""), "A77");
        ids << log.readString("COMMON", "ID3", "");
    }
    ids.sort();
    EXPECT_EQ(ids, QStringList({"LABEL-10", "LABEL-9"}));
}

// The page's edit button opens the editor between runs, and the sequence the
// editor loads is the one the page runs from then on. While a run is on, an
// access decision (a parameter load at the run's start ends with one) leaves
// the editor closed.
TEST(SequencerRoad, EditorOpensBetweenRunsAndItsLoadIsRun)
{
    Program p;
    seq_type body = sequence(1);
    body.step[1].step_type = 1;
    p.writeSequence(body);
    seq_type gear = body;
    gear.Productname = "Gear";
    p.writeSequence(gear, "gear.sps");
    ASSERT_TRUE(p.part().load_sequence(false, "body.sps"));

    DialogAnswers answers;
    answers.files = {p.dir.filePath("gear.sps")};
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (!waitFor([] { return QApplication::activeModalWidget() == form_seq_edit; }))
            return;
        opened = true;
        form_seq_edit->BtnOpenClick();
        form_seq_edit->BitBtn1->click();
    });
    p.page().BtnSeqEdit->click();
    ASSERT_TRUE(opened);
    EXPECT_EQ(p.m().sequencer_filename, p.dir.filePath("gear.sps"));
    EXPECT_EQ(p.page().xlb_seq_productname->text(), "Gear");

    p.page().btnSeqPlay->click();
    ASSERT_TRUE(waitFor([&] { return p.page().bt_seq_ok->isVisible(); }));
    EXPECT_FALSE(p.page().BtnSeqEdit->isEnabled());
    p.f().parts().access->check_password();
    EXPECT_FALSE(p.page().BtnSeqEdit->isEnabled());
    p.page().bt_seq_ok->click();
    ASSERT_TRUE(waitFor([&] { return p.page().xlb_seq_status->text() == "Done"; }, 8000));
    EXPECT_TRUE(p.page().BtnSeqEdit->isEnabled());
    EXPECT_TRUE(p.logs().value(0).endsWith("_PASS.log"));
}

// A supervisor may look at another page while a sequence runs; the buttons
// of the sequencer page still count as shown, so scanned words answer them.
TEST(SequencerRoad, ScannedWordsAnswerTheSequencerPageWhileAnotherPageIsShown)
{
    Program p;
    p.f().password_access().enter_password("5083");
    p.f().password_access().check_password();
    ASSERT_EQ(p.f().parts().access->supervisor(), 2);
    p.modals.answer_remove_part = false;
    seq_type s = sequence(2);
    for (int i : {1, 2}) {
        s.step[i].step_type = 1;
        s.step[i].step_name = "Look";
    }
    p.writeSequence(s);
    ASSERT_TRUE(p.part().load_sequence(false, "body.sps"));
    p.page().btnSeqPlay->click();

    // N.G. ends the workpiece and asks for the part's removal in a modal
    // dialog; a scanned "OK" answers it from inside that dialog's loop.
    QTimer acknowledge;
    QObject::connect(&acknowledge, &QTimer::timeout, [&] {
        if (form_seq_confirm->isVisible()) {
            acknowledge.stop();
            p.f().parts().scanner->scan_line("OK");
        }
    });
    acknowledge.start(10);

    QTabWidget *pages = p.f().shell_ui().PageControl1;
    for (const char *word : {"OK", "NG"}) {
        ASSERT_TRUE(waitFor([&] { return p.page().ok_ng_visible(); }, 8000)) << word;
        pages->setCurrentWidget(p.f().shell_ui().TabSheet1);
        ASSERT_EQ(pages->currentWidget(), p.f().shell_ui().TabSheet1);
        p.f().parts().scanner->scan_line(word);
        ASSERT_TRUE(waitFor([&] { return !p.page().ok_ng_visible(); })) << word;
        pages->setCurrentWidget(p.f().shell_ui().Sequencer1);
    }
    ASSERT_TRUE(waitFor([&] { return !p.logs().isEmpty(); }, 8000));
    EXPECT_FALSE(acknowledge.isActive());
    EXPECT_TRUE(form_seq_confirm->isHidden());
    const IniFile log = p.onlyLog();
    EXPECT_EQ(log.readString("STEP1", "RESULT_STRING", ""), "PASS");
    EXPECT_EQ(log.readString("STEP2", "RESULT_STRING", ""), "FAIL");
    EXPECT_EQ(log.readString("COMMON", "RESULT_STRING", ""), "FAILED");
}

// Play with nothing to run starts no workpiece: no quantity is asked, no
// result file and no curve file are written, and the operator is told in a
// notice that does not hold the line.
TEST(SequencerRoad, PlayWithoutStepsStartsNothing)
{
    Program p;
    Settings &s = p.f().settings();
    s.auto_save_graph = 1;
    s.auto_save_graph_path = p.dir.filePath("curves");
    QDir(p.dir.path()).mkdir("curves");
    p.writeSequence(sequence(0), "empty.sps");
    for (const char *loaded : {"", "empty.sps"}) {
        SCOPED_TRACE(loaded);
        if (*loaded) {
            ASSERT_TRUE(p.part().load_sequence(false, loaded));
        }
        p.page().btnSeqPlay->click();
        ASSERT_TRUE(waitFor([] { return Form_seq_count->isVisible() || form_error->isVisible(); }));
        if (Form_seq_count->isVisible()) { // two workpieces, as an operator would ask
            Form_seq_count->Edit1->setText("2");
            Form_seq_count->bt_ok->click();
        }
        // Long enough for a workpiece without steps to pass (its identifier
        // turns take about a second).
        const QDir curves(p.dir.filePath("curves"));
        EXPECT_FALSE(
            waitFor([&] { return !p.logs().isEmpty() || !curves.entryList(QDir::Files).isEmpty(); }, 2000))
            << p.logs().join(", ").toStdString();
        EXPECT_TRUE(form_error->isVisible());
        EXPECT_FALSE(form_error->isModal());
        EXPECT_EQ(form_error->xlb_error->text().toStdString(), p.f().message_text(53).toStdString());
        EXPECT_FALSE(p.m().started());
        EXPECT_TRUE(p.page().btnSeqPlay->isEnabled());
        form_error->btnok->click();
    }
}

// A sequence named by a scan or by its name is found below the sequence
// folder with one '/' between, whether the folder setting ends in one or not.
TEST(SequencerRoad, SequenceNamesJoinTheFolderOnce)
{
    Program p;
    p.writeSequence(sequence(1), "Body.sps");
    for (const QString &folder : {p.dir.path(), p.dir.path() + "/"}) {
        SCOPED_TRACE(folder.toStdString());
        p.f().settings().sequencer_path = folder;
        ASSERT_TRUE(p.part().load_sequence_by_name("body.sps")); // as a scan names it
        EXPECT_EQ(p.m().sequencer_filename, p.dir.path() + "/Body.sps");
        ASSERT_TRUE(p.part().load_sequence(false, "Body.sps"));
        EXPECT_EQ(p.m().sequencer_filename, p.dir.path() + "/Body.sps");
        EXPECT_EQ(p.m().sequencer_file_path, p.dir.path() + "/Body/");
    }
}

// The step error dialog and the remove-part dialog are shown once the tick
// that asked has returned: while each is open the link polls, and every
// result the controller pushes reaches the daily log; the sequencer waits in
// its state with its LEDs and the tool inhibited until a box key answers,
// then acts as it always did (SKIP of the only step ends the workpiece, whose
// part must be taken out before its result file is written).
TEST(SequencerRoad, TheLinkGoesOnWhileTheStepErrorAndRemovePartAreOpen)
{
    Program p;
    Settings &settings = p.f().settings();
    settings.auto_save_results = 1;
    settings.auto_save_results_path = p.dir.filePath("daily");
    seq_type s = sequence(1);
    s.step[1].step_name = "Screw";
    s.step[1].RepairNo = 1;
    p.writeSequence(s);
    ASSERT_TRUE(p.part().load_sequence(false, "body.sps"));
    p.modals.answer_remove_part = false;

    auto logged = [&] {
        int lines = 0;
        const QDir folder(p.dir.filePath("daily"));
        for (const QString &name : folder.entryList(QDir::Files)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                lines += int(file.readAll().count("\r\n"));
        }
        return lines;
    };
    // Results of an unscrewing (a U program): logged, not taken by the step.
    auto theLinkGoesOn = [&](QWidget *question) {
        const qsizetype polls = p.sim.commands().count("RR");
        const int before = logged();
        for (int i = 1; i <= 3; ++i) {
            p.sim.push(SimController::Channel::Command, p.sim.resultFrame(0x100, 1, 0.5 * i, 90, 0.5));
            EXPECT_TRUE(waitFor([&] { return logged() == before + i; }, 10000)) << "result " << i;
        }
        EXPECT_TRUE(waitFor([&] { return p.sim.commands().count("RR") >= polls + 30; }, 10000));
        EXPECT_TRUE(question->isVisible());
    };
    const bitcheck_type &box = p.f().iobox().bitcheck;

    // Each question is looked at from inside its own loop, where the ticks
    // run; a wait of the test beneath it goes on once it is answered.
    int answered = 0;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget *open = QApplication::activeModalWidget();
        if (answered == 0 && open == form_seq_error) {
            ++answered;
            theLinkGoesOn(form_seq_error);
            EXPECT_EQ(p.m().seq_pgm_step, seq_state::step_error);
            EXPECT_TRUE(form_seq_error->bt_retry->isEnabled());
            EXPECT_TRUE(box.led[9].green && box.led[10].blue && box.led[11].red);
            EXPECT_EQ(p.f().link().start_inhibit, 7);
            p.keys.presses = {{[] { return form_seq_error->isVisible(); }, 1}}; // SKIP
        } else if (answered == 1 && open == form_seq_confirm) {
            ++answered;
            theLinkGoesOn(form_seq_confirm);
            EXPECT_EQ(p.m().seq_pgm_step, seq_state::workpiece_end);
            EXPECT_EQ(p.m().seq_ng, 1); // counted before the question, the total after it
            EXPECT_EQ(p.m().seq_total, 0);
            EXPECT_TRUE(p.logs().isEmpty());
            p.keys.presses = {{[] { return form_seq_confirm->isVisible(); }, 0}};
        }
    });
    look.start(10);
    p.page().btnSeqPlay->click();
    p.rundown(0, 23);

    ASSERT_TRUE(waitFor([&] { return !p.logs().isEmpty(); }, 30000));
    EXPECT_EQ(answered, 2);
    EXPECT_TRUE(form_seq_error->isHidden());
    EXPECT_TRUE(form_seq_confirm->isHidden());
    const IniFile log = p.onlyLog();
    EXPECT_EQ(log.readString("COMMON", "RESULT", ""), "3");
    EXPECT_EQ(log.readString("STEP1", "RESULT", ""), "23");
    EXPECT_EQ(p.m().seq_error_step, 1);
    EXPECT_EQ(logged(), 7); // the failed rundown and six while the questions were open
}
