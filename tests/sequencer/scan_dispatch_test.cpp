// What one scan does: clean-up, command words, the sequencer's answers in
// their order, and the scan without the sequencer against real files.
#include "sequencer/scan_dispatch.h"
#include "support/qr_layouts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Creates an empty file. The ASSERT stops only this helper, so a failed create shows up later as a
// missing file.
void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(ScanDispatch, CleanUpAndCommandWords)
{
    struct Case {
        QString data;
        QString scan;
        ScanAction action; // without the sequencer
    };
    // Line-end characters are removed first, anywhere in the data. Then characters up to the space
    // are trimmed from both ends while 0x7F and an inner 0x1F stay, so the last case ends empty.
    // Command words match only exactly and in upper case.
    const QList<Case> cases = {
        {"ENTER\r", "ENTER", ScanAction::PressEnter},
        {"\nCR\r\n", "CR", ScanAction::PressEnter},
        {" EXPORT\t", "EXPORT", ScanAction::Export},
        {"QSEXPORT ", "QSEXPORT", ScanAction::QsExport},
        {"enter", "enter", ScanAction::Standalone},
        {"EN\rTER", "ENTER", ScanAction::PressEnter}, // line ends go first, anywhere
        {"ENTER X", "ENTER X", ScanAction::Standalone},
        {QString("\x01\x02 A B\x1f ") + QChar(0x7f), QString("A B\x1f ") + QChar(0x7f),
         ScanAction::Standalone},
        {" \t\x01\r\n", "", ScanAction::Standalone},
    };
    for (const Case &c : cases) {
        const QString scan = clean_scan(c.data);
        EXPECT_EQ(scan, c.scan) << c.data.toStdString();
        // Without the sequencer, any scan other than a command word becomes Standalone.
        EXPECT_EQ(decide_scan(scan, false, {}), c.action) << c.data.toStdString();
    }
}

TEST(ScanDispatch, SequencerDecisions)
{
    using A = ScanAction;
    SequencerView none;
    SequencerView ng;
    ng.ng_visible = true;
    SequencerView okButtons;
    okButtons.ok_visible = okButtons.ng_visible = true;
    SequencerView confirm;
    confirm.confirm_visible = confirm.ok_visible = true;
    SequencerView id;
    id.id_input_visible = true;
    id.count_visible = id.scan_required = id.idle = true; // the prompt comes first
    SequencerView count;
    count.count_visible = count.scan_required = true;
    SequencerView scanStep;
    scanStep.scan_required = scanStep.idle = true;
    SequencerView idle;
    idle.idle = true;

    struct Case {
        const char *name;
        QString scan;
        SequencerView view;
        A action;
    };
    // The confirm acknowledgement wins over the OK button, command words win over a waiting
    // prompt, and the identifier prompt wins over the quantity and scan-step flags set with it. An
    // empty scan still goes to the prompt, and a sequence starts only with idle as the sole flag.
    const QList<Case> cases = {
        {"NG with its button", "NG", ng, A::SeqNg},
        {"NG without its button", "NG", idle, A::Ignore},
        {"OK with its button", "OK", okButtons, A::SeqOk},
        {"OK with the acknowledgement", "OK", confirm, A::SeqConfirmOk},
        {"OK without a button", "OK", id, A::Ignore}, // never an identifier
        {"NG while the prompt waits", "NG", id, A::Ignore},
        {"ENTER while the prompt waits", "ENTER", id, A::PressEnter},
        {"EXPORT while the prompt waits", "EXPORT", id, A::Export},
        {"QSEXPORT while the prompt waits", "QSEXPORT", id, A::QsExport},
        {"CR while nothing waits", "CR", none, A::PressEnter},
        {"identifier", "SN123", id, A::IdInput},
        {"empty identifier", "", id, A::IdInput},
        {"quantity", "12", count, A::CountInput},
        {"scan step", "X", scanStep, A::ScanStep},
        {"start", "PUMP7;X", idle, A::StartSequence},
        {"sequence running", "PUMP7", none, A::Ignore},
        {"other step waiting", "PUMP7", okButtons, A::Ignore},
        {"lower-case ok", "ok", okButtons, A::Ignore},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decide_scan(c.scan, true, c.view), c.action) << c.name;

    // Without the sequencer the dialogs play no part.
    EXPECT_EQ(decide_scan("OK", false, okButtons), A::Standalone);
    EXPECT_EQ(decide_scan("SN123", false, id), A::Standalone);
}

TEST(ScanDispatch, SequenceNamedByTheFields)
{
    // The default layout names the sequence from the first field only: PUMP7;X gives PUMP7.sps.
    qr_config_t cfg = default_qr_layout();
    EXPECT_EQ(plan_sequence_start("PUMP7;X", cfg).file, "PUMP7.sps");

    cfg.fields = 3;
    cfg.func[1] = 2;
    cfg.func[2] = 5; // part name: no part of the sequence name
    cfg.func[3] = 3;
    // Fields with functions 2 and 3 are joined in field order, AB and CD to ABCD. Field 2, with
    // function 5, stays out of the name but remains in the parsed barcode.
    const SequencePlan joined = plan_sequence_start("AB;name;CD", cfg);
    EXPECT_EQ(joined.file, "ABCD.sps");
    EXPECT_EQ(joined.parsed.barcode[2], "name");

    // Names that could leave the sequence folder name nothing.
    for (const char *scan : {"../x", "a/b", "a\\b", "..", "."})
        EXPECT_TRUE(plan_sequence_start(scan, default_qr_layout()).file.isEmpty()) << scan;
    // "..;" joins to "..", "x\x01" holds a control character.
    EXPECT_TRUE(plan_sequence_start(QString("x") + QChar(1) + "y", default_qr_layout()).file.isEmpty());
    // A name that merely starts with two dots is accepted.
    EXPECT_EQ(plan_sequence_start("..x", default_qr_layout()).file, "..x.sps");
}

TEST(ScanDispatch, ScanWithoutTheSequencer)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    touch(dir.filePath("P100.sdp"));
    touch(dir.filePath("Mixed.sdp"));
    // This file name holds the whole scan with its ';', because the parameter file is named by the
    // whole scan, not by the first field.
    touch(dir.filePath("PUMP7;X.sdp"));
    // A directory named folder.sdp must not count as a parameter file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.sdp"));
    QTemporaryDir outside;
    touch(outside.filePath("x.sdp"));
    // Both temporary folders sit in the system temp folder, so ../<outside name>/x from the
    // parameter folder reaches the real x.sdp outside it.
    const QString escape =
        QStringLiteral("../") + QFileInfo(outside.path()).fileName() + QStringLiteral("/x");

    StandaloneSettings s;
    s.bc_parameter = true;
    s.bc_parameter_path = dir.path();
    s.barcode_prefix = QStringLiteral("BC-");
    s.qr_config = default_qr_layout();

    struct Case {
        const char *name;
        QString scan;
        bool unfound;
        ParamChoice choice;
        QString file; // relative to the parameter folder
        QString partno;
    };
    const QList<Case> cases = {
        {"existing file", "P100", false, ParamChoice::Request, "P100.sdp", ""},
        {"any case", "mixed", false, ParamChoice::Request, "Mixed.sdp", ""},
        {"whole scan names it", "PUMP7;X", false, ParamChoice::Request, "PUMP7;X.sdp", ""},
        {"missing", "P200", false, ParamChoice::NotFound, "", ""},
        {"missing, part number", "P200", true, ParamChoice::PartNumber, "", "BC-P200"},
        {"a folder is no file", "folder", false, ParamChoice::NotFound, "", ""},
        {"outside the folder", escape, false, ParamChoice::NotFound, "", ""},
        {"outside, part number", escape, true, ParamChoice::PartNumber, "", "BC-" + escape},
        {"backslash", "..\\P100", false, ParamChoice::NotFound, "", ""},
    };
    for (const Case &c : cases) {
        // bc_unfound turns a missing or rejected file into a part number made of barcode_prefix
        // and the raw scan instead of NotFound.
        s.bc_unfound = c.unfound;
        const StandalonePlan plan = plan_standalone(c.scan, s);
        EXPECT_EQ(plan.param, c.choice) << c.name;
        EXPECT_EQ(plan.param_file, c.file.isEmpty() ? QString() : dir.filePath(c.file)) << c.name;
        EXPECT_EQ(plan.unfound_partno, c.partno) << c.name;
        // clear_results stays false because bc_clear is left unset in this loop.
        EXPECT_FALSE(plan.clear_results);
    }

    // Parameter files off: only the table and the header fields.
    s.bc_parameter = false;
    s.bc_clear = true;
    // With parameter files off, nothing is looked up even though P100.sdp exists, and bc_clear
    // alone asks for the results to be cleared.
    const StandalonePlan off = plan_standalone("P100", s);
    EXPECT_EQ(off.param, ParamChoice::None);
    EXPECT_TRUE(off.clear_results);
}

TEST(ScanDispatch, HeaderFieldsFromFunctions)
{
    qr_config_t cfg = default_qr_layout();
    cfg.fields = 7;
    // Index 0 is unused because fields count from 1. Field 1 gets function 2, then 4, 3, 7, 5 and
    // 6, and field 7 gets function 1.
    const int funcs[] = {0, 2, 4, 3, 7, 5, 6, 1};
    for (int i = 1; i <= 7; ++i)
        cfg.func[i] = funcs[i];
    StandaloneSettings s;
    s.qr_config = cfg;
    const StandalonePlan plan = plan_standalone("N1;N2;C1;C2;NAME;BATCH;SEQ", s);
    // Functions 2 and 4 both feed the part number, and 3 and 7 the comment, each joined in field
    // order. Field 7's SEQ, with function 1, fills no header field.
    EXPECT_EQ(plan.header.partno, "N1N2");
    EXPECT_EQ(plan.header.comment, "C1C2");
    EXPECT_EQ(plan.header.partname, "NAME");
    EXPECT_EQ(plan.header.batch, "BATCH");

    // The default layout (function 1 only) fills nothing outside the sequencer.
    s.qr_config = default_qr_layout();
    const HeaderFields none = plan_standalone("PUMP7;X", s).header;
    EXPECT_TRUE(none.partno.isEmpty() && none.partname.isEmpty() && none.batch.isEmpty() &&
                none.comment.isEmpty());
}
