// An empty or blank folder setting stands for the documents folder, the
// default of every folder key (a safe start leaves them all empty): every
// file name and every dialog's start folder built on one lies there, never
// in the root folder or the working folder.
#include "app/ui/key_state.h"
#include "app/ui/unit_main.h"
#include "app/ui/unit_settings.h"
#include "app/ui/windows.h"
#include "link/converter_launch.h"
#include "link/daily_result_log.h"
#include "link/drop_files.h"
#include "link/ui/param_pages.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "results/export_templates.h"
#include "results/ui/unit_graph_export.h"
#include "sequencer/check_log.h"
#include "sequencer/scan_dispatch.h"
#include "sequencer/seq_result.h"
#include "sequencer/ui/sequencer_part.h"
#include "sequencer/ui/unit_seq_edit.h"
#include "support/dialog_answers.h"
#include "support/lan_settings.h"
#include "support/modal_closer.h"
#include "support/sim_controller.h"
#include "support/sim_params.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

const char *const kEmpty[] = {"", "  "};

QString documents()
{
    return paths::documentsFolder();
}

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

// Each file name the program builds on a folder setting, with the setting
// empty and blank: in the documents folder.
TEST(EmptyFolderSetting, FileNamesLieInTheDocumentsFolder)
{
    const QString docs = documents();
    touch(docs + "/A17.sdp");
    touch(docs + "/A17.xlsx");
    const QDateTime when(QDate(2026, 1, 2), QTime(3, 4, 5));
    seq_result_type workpiece;
    workpiece.result = 1;
    workpiece.screwdriver_serial = "SN1";

    for (const char *empty : kEmpty) {
        const QString folder = QLatin1String(empty);
        seq_log_settings log;
        log.log_path = folder;
        StandaloneSettings scan;
        scan.bc_parameter = true;
        scan.bc_parameter_path = folder;
        const QStringList converter =
            converter_launch::arguments(docs + "/SN1_2026-01-02.txt", folder, folder);
        ASSERT_EQ(converter.size(), 3);

        const struct {
            const char *what;
            QString built, name;
        } cases[] = {
            {"daily log", daily_result_log::file_path(folder, "SN1", when.date()), "SN1_2026-01-02.txt"},
            {"converter's workbook", converter[1], "SN1_2026-01-02.xlsx"},
            {"curve file", autoCurveName(folder, "SN1", when), "SN1_2026-01-02_03-04-05.spg"},
            {"sequence curve file", sequenceCurveName(folder, "ID1", "SN1", 2, when),
             "ID1_SN1_STEP2_2026-01-02_03-04-05.spg"},
            {"result file", seq_result_file_name(log, "gear.sps", workpiece, when),
             "SN1_2026-01-02_03-04-05_PASS.log"},
            {"check log", check_log_file_name(folder, "ID1"), "ID1.txt"},
            {"scanned parameter file", plan_standalone("a17", scan).param_file, "A17.sdp"},
            {"scanned export template", barcode_template(folder, "a17"), "A17.xlsx"},
        };
        for (const auto &c : cases)
            EXPECT_EQ(c.built, docs + "/" + c.name) << c.what << " with \"" << empty << '"';
        // An empty template is the one beside the program, as an unset key.
        EXPECT_EQ(converter[2], paths::findInProgramFolder("Convert_Templates/export.xlsx"));
        EXPECT_TRUE(QFileInfo(converter[2]).isFile()) << converter[2].toStdString();
    }
}

// The file dialogs that start in a folder setting start in the documents
// folder when it is empty or blank; the sequence folder's look-ups find their
// files there.
TEST(EmptyFolderSetting, DialogsAndSequenceLookUpsUseTheDocumentsFolder)
{
    const QString docs = documents();
    IniFile sequence;
    sequence.writeString("General", "Productname", "Gear");
    sequence.writeInteger("General", "Steps", 1);
    ASSERT_TRUE(sequence.saveAs(docs + "/Gear.sps"));

    for (const char *empty : kEmpty) {
        DialogAnswers answers; // every file dialog cancelled
        TForm1 *form = createWindows({});
        form->show();
        Settings &s = form->settings();
        for (QString *folder : {&s.sequencer_path, &s.bc_parameter_path, &s.bc_excel_path})
            *folder = QLatin1String(empty);
        auto &part = *static_cast<SequencerPart *>(form->parts().sequencer);
        ASSERT_TRUE(form_seq_edit->CreateComponents());

        struct Case {
            const char *what;
            std::function<void()> open;
        };
        std::vector<Case> cases = {
            {"parameter save dialog", [&] { form->btn_param_saveClick(); }},
            {"parameter open dialog", [&] { form->btn_param_openClick(form->pages().btn_param_open); }},
            {"calibration open dialog", [&] { form->btn_param_openClick(form->pages().btn_calib_open); }},
            {"sequence load dialog", [&] { part.load_sequence(true); }},
            {"editor's open dialog", [&] { form_seq_edit->BtnOpenClick(); }},
            {"editor's save dialog", [&] { form_seq_edit->BtnSaveClick(); }},
            {"curve export's save dialog", [&] { form_graph_export->Button2Click(); }},
        };
        const std::pair<QPushButton *, QLabel *> pickers[] = {
            {form_settings->Button4, form_settings->lb_save_results},
            {form_settings->Button5, form_settings->lb_save_graph},
            {form_settings->Button6, form_settings->lb_parameter_path},
            {form_settings->Button7, form_settings->lb_template_path},
            {form_settings->Button8, form_settings->lb_excel_path},
            {form_settings->Button11, form_settings->lb_save_2nd},
            {form_settings->Button13, form_settings->lb_qspath},
            {form_settings->Button14, form_settings->lb_sequencer_path},
            {form_settings->Button15, form_settings->lb_sequencer_log_path}};
        for (const auto &[button, label] : pickers)
            cases.push_back({"settings dialog's folder picker", [button, label, empty] {
                                 label->setText(QLatin1String(empty));
                                 button->click();
                             }});
        for (const Case &c : cases) {
            answers.file_dialogs.clear();
            c.open();
            ASSERT_EQ(answers.file_dialogs.size(), 1u) << c.what;
            EXPECT_EQ(answers.file_dialogs[0].folder, docs) << c.what << " with \"" << empty << '"';
        }
        EXPECT_TRUE(part.load_sequence(false, "Gear.sps"));
        EXPECT_TRUE(part.load_sequence_by_name("gear.sps")) << "found without regard to case";
        EXPECT_EQ(part.sequencer_filename(), docs + "/Gear.sps");
        EXPECT_TRUE(answers.message_boxes.isEmpty()) << answers.message_boxes.join(", ").toStdString();
        destroyWindows();
    }
}

namespace {

// The main window connected to a simulated controller on loopback, live
// samples and results over UDP, with every save on and the real converter
// beside the program; started with Shift + Ctrl held when safe.
struct SavingProgram {
    SimController sim;
    SimParams store{2, 2};
    ModalCloser modals;
    QTemporaryDir working; // the working folder: nothing may land here
    const QString previous_working = QDir::currentPath();
    QString serial = "EMPTYFOLDER7";
    TForm1 *form = nullptr;

    explicit SavingProgram(bool safe)
    {
        sim.answer_hook = [this](const QByteArray &cmd) { return store.answer(cmd); };
        sim.controller_version = "V2.14.05";
        sim.sensor_serial = serial.toLatin1();
        EXPECT_TRUE(sim.listenTcp());
        EXPECT_TRUE(QDir::setCurrent(working.path()));
        form = createWindows({});
        if (safe)
            overrideKeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier);
        form->show();
        overrideKeyboardModifiers(std::nullopt);
        Settings &s = form->settings();
        connectOverLan(s, sim.tcpPort());
        s.connect_lan_graph = 1;
        s.connect_graph_port = freeUdpPort();
        s.connect_lan_results = 1;
        s.connect_results_port = freeUdpPort();
        s.auto_graph = s.auto_results = 1;
        s.auto_save_results = s.auto_save_2nd = s.auto_save_graph = 1;
        form->results().converter_folder = QStringLiteral(SPINDORA_BIN_DIR);
    }
    ~SavingProgram()
    {
        if (Form1 && Form1->shell_ui().BtnDisconnect->isEnabled())
            Form1->BtnDisconnectClick();
        destroyWindows();
        QDir::setCurrent(previous_working);
    }

    // One rundown with its curve and result; the names of the files it left
    // in the documents folder once its log, workbook and curve are there.
    QStringList rundown()
    {
        form->shell_ui().BtnConnect->click();
        EXPECT_TRUE(waitFor([&] { return form->params().loader.get_params_status == 255; }, 15000));
        EXPECT_TRUE(form->curves().rec.graph_on);
        sim.runScript("status 0\nlive 200 12.5 200\nstatus 1 12.5\nresult 1 12.5 720 0.8\nidle\n");
        const QDir docs(documents());
        QStringList saved;
        waitFor(
            [&] {
                saved = docs.entryList({serial + "_*"}, QDir::Files, QDir::Name);
                return saved.filter(".txt").size() == 1 && saved.filter(".xlsx").size() == 1 &&
                       saved.filter(".spg").size() == 1 && form->results().converters.running() == 0;
            },
            30000);
        return saved;
    }

    // Nothing went anywhere else: not to the root folder, not to the working
    // folder, and no save failed or waits.
    void expectNothingElsewhere()
    {
        EXPECT_EQ(QDir("/").entryList({serial + "*"}, QDir::AllEntries | QDir::Hidden), QStringList());
        EXPECT_EQ(QDir(working.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList());
        EXPECT_TRUE(form->results().log_error.isEmpty()) << form->results().log_error.toStdString();
        EXPECT_TRUE(form->results().log_backlog.empty());
        EXPECT_TRUE(modals.texts.isEmpty()) << modals.texts.join(", ").toStdString();
        if (auto *notice = form->findChild<QMessageBox *>("converter_notice")) {
            EXPECT_FALSE(notice->isVisible()) << notice->text().toStdString();
        }
    }
};

void expectLogWorkbookAndCurve(const QStringList &saved, const QString &serial)
{
    const QString day = QDate::currentDate().toString("yyyy-MM-dd");
    EXPECT_TRUE(saved.contains(serial + "_" + day + ".txt")) << saved.join(", ").toStdString();
    EXPECT_TRUE(saved.contains(serial + "_" + day + ".xlsx")) << saved.join(", ").toStdString();
    EXPECT_EQ(saved.filter(".spg").size(), 1) << saved.join(", ").toStdString();
}

} // namespace

// Blank result, workbook and curve folders: the rundown's daily log, its
// workbook and its curve file land in the documents folder.
TEST(EmptyFolderSetting, BlankSaveFoldersSaveARundownInTheDocumentsFolder)
{
    SavingProgram p(false);
    Settings &s = p.form->settings();
    s.auto_save_results_path = s.auto_save_2nd_path = s.auto_save_graph_path = "  ";
    s.auto_save_2nd_template = " ";
    const QStringList saved = p.rundown();
    expectLogWorkbookAndCurve(saved, p.serial);
    p.expectNothingElsewhere();
}

// The safe start leaves every folder setting empty (the settings dialog sets
// them again): a rundown with the saves switched on writes its files into
// the documents folder and nowhere else.
TEST(EmptyFolderSetting, SafeStartThenARundownWritesOnlyIntoTheDocumentsFolder)
{
    SavingProgram p(true);
    const Settings &s = p.form->settings();
    for (const QString *folder : {&s.auto_save_results_path, &s.auto_save_2nd_path, &s.auto_save_graph_path,
                                  &s.auto_save_2nd_template})
        ASSERT_TRUE(folder->isEmpty());
    const QStringList saved = p.rundown();
    expectLogWorkbookAndCurve(saved, p.serial);
    p.expectNothingElsewhere();
    // What the user stored stays as it is: still empty.
    EXPECT_TRUE(s.auto_save_results_path.isEmpty());
}
