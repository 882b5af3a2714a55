// Scans from a scanner on a pseudo-terminal through the real main window,
// connected to the simulated controller: header fields into the daily log,
// parameter files, exports, the sequencer's start and a scanned ENTER.
#include "app/ui/unit_main.h"
#include "app/ui/windows.h"
#include "app/unwired.h"
#include "link/daily_result_log.h"
#include "platform/paths.h"
#include "results/result_table_model.h"
#include "sequencer/scan_dispatch.h"
#include "sequencer/ui/unit_bc_debug.h"
#include "support/dialog_answers.h"
#include "support/file_bytes.h"
#include "support/lan_settings.h"
#include "support/modal_closer.h"
#include "support/qr_layouts.h"
#include "support/raw_pty.h"
#include "support/sim_controller.h"
#include "support/sim_params.h"
#include "support/wait.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Parts not built here record what a scan asks of them.
struct Recorder : Unwired {
    QStringList requests;
    int exports = 0, qdas = 0;
    SequencerView view;
    QStringList sequencer;
    bool load_ok = true;

    void read_params_request(const QString &file) override { requests << file; }
    void btnexportClick() override { ++exports; }
    void btnqdasClick() override { ++qdas; }
    SequencerView scan_view() const override { return view; }
    void enter_id(const QString &s) override { sequencer << "id " + s; }
    void bt_seq_okClick() override { sequencer << "ok"; }
    bool load_sequence_by_name(const QString &file) override
    {
        sequencer << "load " + file;
        return load_ok;
    }
    bool play_enabled() const override { return true; }
    void btnSeqPlayClick() override { sequencer << "play"; }
};

// The main window with a scanner on a pseudo-terminal, connected over the
// LAN to the simulated controller; results go to a daily log in a folder of
// its own.
struct ScanningWindow {
    QTemporaryDir dir;
    QString logs = dir.filePath("logs");
    SimController sim;
    SimParams store{3, 2};
    RawPty scanner;
    TForm1 *form = nullptr;

    ScanningWindow()
    {
        QDir().mkpath(logs);
        sim.answer_hook = [this](const QByteArray &cmd) { return store.answer(cmd); };
        sim.controller_version = "V2.14.05"; // no firmware notice at the load's end
        EXPECT_TRUE(sim.listenTcp());
        EXPECT_TRUE(scanner.open());
        form = createWindows({});
        form->show();
        Settings &s = form->settings();
        connectOverLan(s, sim.tcpPort());
        s.auto_save_results = 1;
        s.auto_save_results_path = logs;
        s.barcode_enable = true;
        s.barcode_port = scanner.path();
        s.sequencer_enabled = false;
        s.bc_clear = false;
        s.bc_parameter = false;
        s.bc_unfound = false;
        s.bc_parameter_path = dir.filePath("params");
        s.qr_config = default_qr_layout();
        QDir().mkpath(s.bc_parameter_path);
    }
    ~ScanningWindow()
    {
        if (form->shell_ui().BtnDisconnect->isEnabled())
            form->BtnDisconnectClick();
        destroyWindows();
    }
    TForm1 &f() { return *form; }
    void connect()
    {
        f().shell_ui().BtnConnect->click();
        ASSERT_TRUE(waitFor([&] { return f().params().loader.get_params_status == 255; }, 15000));
    }
    QString partno() { return f().result_ui().ed_result_partno->text(); }
};

// Fields 1 to 4: part number (with a prefix by mask), name, batch, comment.
qr_config_t headerLayout()
{
    qr_config_t cfg = qr_layout(1, QStringLiteral(";"), 4);
    cfg.func[1] = 4;
    cfg.func[2] = 5;
    cfg.func[3] = 6;
    cfg.func[4] = 7;
    cfg.mask[1] = QStringLiteral("{P-}*");
    return cfg;
}

QString padded(const QString &text)
{
    return text + QString(40 - text.size(), u' ');
}

} // namespace

TEST(ScanRoad, ScanFillsTheHeaderFieldsAndReachesTheDailyLog)
{
    ScanningWindow w;
    w.f().settings().qr_config = headerLayout();
    w.f().settings().show_barcode_debug = true;
    w.connect();

    // The scanner's line as the device sees it: 9600 baud, 8N1.
    const termios t = w.scanner.lineSettings();
    EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), 0u);

    w.scanner.write("17;Pump;B9;first\r");
    ASSERT_TRUE(waitFor([&] { return w.partno() == "P-17"; }));
    EXPECT_EQ(w.f().result_ui().ed_result_partname->text(), "Pump");
    EXPECT_EQ(w.f().result_ui().ed_result_batch->text(), "B9");
    EXPECT_EQ(w.f().result_ui().ed_result_comment->text(), "first");
    EXPECT_EQ(w.f().parts().scanner->barcode(1), "P-17");
    ASSERT_TRUE(form_bc_debug->isVisible());
    EXPECT_EQ(form_bc_debug->cell(1, 1), "17");
    EXPECT_EQ(form_bc_debug->cell(3, 1), "P-17");

    // The next result carries them into the daily log.
    w.sim.push(SimController::Channel::Command, w.sim.resultFrame(1, 1, 5.5, 90, 0.5));
    const QString log = daily_result_log::file_path(w.logs, "SENSOR000001", QDate::currentDate());
    ASSERT_TRUE(waitFor([&] { return QFile::exists(log); }));
    const QStringList fields = QString::fromLatin1(readFileBytes(log)).split(u';');
    ASSERT_GT(fields.size(), 6);
    EXPECT_EQ(fields.mid(2, 4), QStringList({padded("P-17"), padded("Pump"), padded("B9"), padded("first")}));

    // A scan of the drop file takes the same road; an empty join leaves its
    // field as it was.
    QFile drop(QDir(paths::documentsFolder()).filePath("sp_scan.str"));
    ASSERT_TRUE(drop.open(QIODevice::WriteOnly));
    drop.write("18;;;second\r\n");
    drop.close();
    ASSERT_TRUE(waitFor([&] { return w.partno() == "P-18"; }));
    EXPECT_EQ(w.f().result_ui().ed_result_partname->text(), "Pump");
    EXPECT_EQ(w.f().result_ui().ed_result_comment->text(), "second");

    // A disconnect leaves the scanner open; the next connect uses it as it is.
    w.f().BtnDisconnectClick();
    EXPECT_TRUE(w.f().scanner().comport_barcode.IsOpen());
    w.f().settings().barcode_port = "/dev/does-not-exist-spindora";
    ModalCloser modals;
    w.connect();
    EXPECT_TRUE(modals.texts.isEmpty());
    EXPECT_EQ(w.partno(), ""); // the connect clears the header fields
    w.scanner.write("19;;;\r");
    ASSERT_TRUE(waitFor([&] { return w.partno() == "P-19"; }));
}

TEST(ScanRoad, AScannerThatCannotBeOpenedIsReportedAndTheConnectGoesOn)
{
    ScanningWindow w;
    w.f().settings().barcode_port = "/dev/does-not-exist-spindora";
    ModalCloser modals;
    w.connect();
    EXPECT_EQ(modals.texts, QStringList{w.f().message_text(15)});
    EXPECT_EQ(modals.texts.value(0), "Failed to initialize barcode scanner!");
    EXPECT_FALSE(w.f().scanner().comport_barcode.IsOpen());
    EXPECT_TRUE(w.f().shell_ui().BtnDisconnect->isEnabled());
}

TEST(ScanRoad, ScansChooseParameterFilesAndStartExports)
{
    Recorder parts;
    ScanningWindow w;
    w.f().parts().param_files = &parts;
    w.f().parts().exports = &parts;
    Settings &s = w.f().settings();
    s.bc_parameter = true;
    s.bc_clear = true;
    touch(s.bc_parameter_path + "/P100.sdp");
    touch(w.dir.filePath("x.sdp")); // beside the parameter folder, not in it
    ModalCloser modals;
    w.connect();

    w.sim.push(SimController::Channel::Command, w.sim.resultFrame(1, 1, 5.5, 90, 0.5));
    ASSERT_TRUE(waitFor([&] { return w.f().result_ui().results_model->has_data(); }));
    w.f().shell_ui().PageControl1->setCurrentIndex(1);

    w.scanner.write("P100\r");
    ASSERT_TRUE(waitFor([&] { return parts.requests.size() == 1; }));
    EXPECT_EQ(parts.requests[0], s.bc_parameter_path + "/P100.sdp");
    EXPECT_EQ(w.f().parts().scanner->scan_code(), "P100");
    EXPECT_FALSE(w.f().result_ui().results_model->has_data()); // cleared first
    EXPECT_EQ(w.f().shell_ui().PageControl1->currentIndex(), 0);

    // A name that leaves the folder names no file.
    w.scanner.write("../x\r");
    ASSERT_TRUE(waitFor([&] { return modals.texts.size() == 1; }));
    EXPECT_EQ(modals.texts[0], "Parameter file not found!");
    EXPECT_EQ(modals.icons[0], QMessageBox::Question);
    EXPECT_EQ(parts.requests.size(), 1);
    EXPECT_EQ(w.f().parts().scanner->scan_code(), "P100");

    // With the switch for missing files, the scan becomes the part number.
    s.bc_unfound = true;
    s.barcode_prefix = "BC-";
    w.scanner.write("../x\r");
    ASSERT_TRUE(waitFor([&] { return w.partno() == "BC-../x"; }));
    EXPECT_EQ(modals.texts.size(), 1);

    // Command words, trimmed first: blanks and tabs around them count not.
    w.scanner.write(" EXPORT\t\r");
    ASSERT_TRUE(waitFor([&] { return parts.exports == 1; }));
    w.scanner.write("QSEXPORT\r\n");
    ASSERT_TRUE(waitFor([&] { return parts.qdas == 1; }));
    w.scanner.write("export\r");
    waitFor([] { return false; }, 100);
    EXPECT_EQ(parts.exports, 1);
    EXPECT_EQ(parts.requests.size(), 1);
}

TEST(ScanRoad, AScanLoadsTheParameterFileItNamesIntoTheController)
{
    ScanningWindow w;
    Settings &s = w.f().settings();
    s.bc_parameter = true;
    auto sdp = [](const QString &path, int value) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[P00]\r\nP_0x01=") + QByteArray::number(value) + "\r\n");
    };
    sdp(s.bc_parameter_path + "/F1.sdp", 12);
    sdp(w.dir.filePath("x.sdp"), 77); // beside the parameter folder
    w.connect();
    // The file names no sensor; its question is answered Yes.
    DialogAnswers answers;

    w.scanner.write("f1\r");
    ASSERT_TRUE(waitFor([&] { return w.store.program[0][1].value == 12; }, 15000));

    w.scanner.write("../x\r");
    ASSERT_TRUE(waitFor([&] { return answers.message_boxes.contains("Parameter file not found!"); }));
    waitFor([] { return false; }, 300);
    EXPECT_EQ(w.store.program[0][1].value, 12);
}

TEST(ScanRoad, EnterClosesTheBoxThatTheScanBeforeOpened)
{
    ScanningWindow w;
    Settings &s = w.f().settings();
    s.bc_parameter = true;
    s.qr_config.func[1] = 4; // the scan is also the part number
    w.connect();

    // The box of the first scan waits for the operator; the scanner answers.
    QString boxText;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && boxText.isEmpty()) {
            boxText = box->text();
            EXPECT_EQ(w.partno(), ""); // the header waits for the box
            w.scanner.write("ENTER\r");
        }
    });
    answer.start(10);
    w.scanner.write("NOPE\r");
    ASSERT_TRUE(waitFor([&] { return w.partno() == "NOPE"; }));
    EXPECT_EQ(boxText, "Parameter file not found!");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // ENTER with only the main window in front does nothing.
    w.scanner.write("ENTER\r");
    waitFor([] { return false; }, 100);
    EXPECT_EQ(w.partno(), "NOPE");
}

TEST(ScanRoad, AFloodOfScansStacksOnlyAFewBoxes)
{
    ScanningWindow w;
    Settings &s = w.f().settings();
    s.qr_config.func[1] = 4;
    w.connect();

    auto openBoxes = [] {
        int n = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
            n += qobject_cast<QMessageBox *>(top) && top->isVisible();
        return n;
    };
    // A device gone wild sends a thousand lines. Each opens a box: empty
    // lines name a missing parameter file, export words find no results to
    // export. Once the boxes stop piling up, the scanner answers them one by
    // one, innermost first.
    struct Flood {
        const char *name;
        QByteArray line;
        bool bc_parameter;
    };
    const Flood floods[] = {
        {"empty lines", "\r", true},
        {"QSEXPORT", "QSEXPORT\r", false},
        {"EXPORT", "EXPORT\r", false},
    };
    for (const Flood &flood : floods) {
        s.bc_parameter = flood.bc_parameter;
        int most = 0, answered = -1;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const int open = openBoxes();
            most = std::max(most, open);
            if (most >= kMaxWaitingScans && open > 0 && open != answered) {
                answered = open;
                w.scanner.write("ENTER\r");
            }
        });
        watch.start(10);
        w.scanner.write(flood.line.repeated(1000));
        ASSERT_TRUE(waitFor([&] { return answered == 1 && openBoxes() == 0; }, 20000)) << flood.name;
        EXPECT_EQ(most, kMaxWaitingScans) << flood.name;
    }

    // The scanner still works.
    s.bc_parameter = false;
    w.scanner.write("AFTER\r");
    ASSERT_TRUE(waitFor([&] { return w.partno() == "AFTER"; }));
}

TEST(ScanRoad, SequencerModeStartsTheSequenceTheFieldsName)
{
    Recorder seq;
    ScanningWindow w;
    w.f().parts().sequencer_scans = &seq;
    w.f().settings().sequencer_enabled = true;
    ModalCloser modals;
    w.connect();

    seq.view.idle = true;
    w.scanner.write("PUMP7;X\r");
    ASSERT_TRUE(waitFor([&] { return seq.sequencer.size() == 2; }));
    EXPECT_EQ(seq.sequencer, QStringList({"load PUMP7.sps", "play"}));
    EXPECT_EQ(w.partno(), ""); // never a header field in this mode

    // A name that leaves the sequence folder loads nothing.
    w.scanner.write("../PUMP7\r");
    ASSERT_TRUE(waitFor([&] { return modals.texts.size() == 1; }));
    EXPECT_EQ(modals.texts[0], "Unable to open sequencer file!");
    EXPECT_EQ(seq.sequencer.size(), 2);

    // A prompt takes the scan; OK without its button is no identifier.
    seq.view.id_input_visible = true;
    w.scanner.write("OK\rSN-1\r");
    ASSERT_TRUE(waitFor([&] { return seq.sequencer.size() == 3; }));
    EXPECT_EQ(seq.sequencer.last(), "id SN-1");
}
