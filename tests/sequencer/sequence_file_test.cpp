/*
 * Tests reading and writing sequence files, which are INI files with a .sps suffix.
 * load_sequence_file fills a seq_type and returns the picture folder; it supplies defaults for
 * missing keys, accepts key and section names in any case, reads hex forms and holds index values
 * in range. save_sequence_file writes keys in a fixed order, keeps keys and sections it does not
 * know, and leaves the file untouched when its picture callback fails. sequence_save_name and
 * sequence_picture_folder derive the names, and load_default_sequence resets the fields a new
 * sequence starts from.
 */
#include "platform/ini_file.h"
#include "sequencer/sequence_file.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The open result is not checked; the test relies on the temporary folder being writable.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Every caller expects the load to succeed; the picture folder is handed back only when asked for.
seq_type readSeq(const QString &path, QString *folder = nullptr)
{
    seq_type s;
    QString f;
    EXPECT_TRUE(load_sequence_file(path, s, f));
    if (folder)
        *folder = f;
    return s;
}

} // namespace

TEST(SequenceFile, MissingKeysReadAsTheirDefaults)
{
    QTemporaryDir dir;
    // A file with only an unknown section, so every value read is a default.
    const QString path = writeFile(dir, "empty.sps", "[Other]\r\nx=1\r\n");
    QString folder;
    const seq_type s = readSeq(path, &folder);

    // The picture folder is the file path without ".sps", plus a slash.
    EXPECT_EQ(folder, dir.filePath("empty/"));
    EXPECT_EQ(s.steps, 0);
    EXPECT_EQ(s.unlockpin, "6047");
    // With no CheckLogPath the check-log folder defaults to the picture folder.
    EXPECT_EQ(s.check_log_path, folder);
    EXPECT_EQ(s.check_log_time, 10);
    EXPECT_EQ(s.circle_color, 65535);
    EXPECT_EQ(s.quantity, 0);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(s.scan_id[i], QString("Scan %1").arg(i));
        EXPECT_TRUE(s.scan_per_workpiece[i]);
        EXPECT_EQ(s.qr_function[i], 0);
    }
    // Step 1 and step 200 are checked, so defaults are filled through the last slot.
    for (int n : {1, 200}) {
        const seq_step_type &st = s.step[n];
        EXPECT_EQ(st.RepairNo, 10);
        EXPECT_EQ(st.circlesize, 30);
        EXPECT_EQ(st.circlex, 300);
        EXPECT_EQ(st.circley, 144);
        EXPECT_EQ(st.arrowendx, 0);
        EXPECT_EQ(st.pos_tol, 50);
        EXPECT_EQ(st.circle_color, 65535);
        EXPECT_FALSE(st.check_bit);
    }

    // A file that has vanished reads the same way and is not created.
    const seq_type gone = readSeq(dir.filePath("gone.sps"));
    EXPECT_EQ(gone.steps, 0);
    EXPECT_EQ(gone.unlockpin, "6047");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("gone.sps")));
}

// A file as the editor writes it, with the key names spelt in another case
// here and there, and values that need the reader's rules.
TEST(SequenceFile, ReadsEveryKeyByItsRules)
{
    QTemporaryDir dir;
    // Section names appear as GENERAL and step2 to show that case is ignored. The byte 0x80 is
    // read as Windows-1252 and gives the euro sign checked below. Values use the 0x and $ hex
    // forms, and PerWorkpiece2 holds text that is not a number.
    const QString path = writeFile(dir, "body.sps",
                                   "[GENERAL]\r\n"
                                   "Productname=Body \x80\r\n"
                                   "Productno=4711\r\n"
                                   "Steps=0x0A\r\n"
                                   "LoadParameterFile=2\r\n"
                                   "SupervisorUnlock=1\r\n"
                                   "Unlockpin=\r\n"
                                   "Parameterfile=/p/a.sdp\r\n"
                                   "ScanCount=3\r\n"
                                   "IndividualColor=1\r\n"
                                   "CircleColor=$FF\r\n"
                                   "CheckLog=1\r\n"
                                   "CheckLogPath=/logs\r\n"
                                   "CheckLogTime=30\r\n"
                                   "Quantity=5\r\n"
                                   "[Scans]\r\n"
                                   "ID1=Serial\r\n"
                                   "PerWorkpiece1=0\r\n"
                                   "QR-Function1=4\r\n"
                                   "PerWorkpiece2=x\r\n"
                                   "[step2]\r\n"
                                   "StepType=3\r\n"
                                   "StepName=Press\r\n"
                                   "pgm=4\r\n"
                                   "RepairPgm=5\r\n"
                                   "RepairNo=0\r\n"
                                   "KeepPicture=1\r\n"
                                   "Picture1=2-1.bmp\r\n"
                                   "Circle=1\r\n"
                                   "Circlesize=45\r\n"
                                   "CircleX=10\r\n"
                                   "CircleY=20\r\n"
                                   "Arrow=1\r\n"
                                   "ArrowStartX=1\r\n"
                                   "ArrowStartY=2\r\n"
                                   "ArrowEndX=3\r\n"
                                   "ArrowEndY=4\r\n"
                                   "ArrowWidth=5\r\n"
                                   "UsePicture2=1\r\n"
                                   "Picture2=2-2.bmp\r\n"
                                   "Picture2Text=2-2.rtf\r\n"
                                   "CheckBit=1\r\n"
                                   "Vacuum=1\r\n"
                                   "Autostart=1\r\n"
                                   "Bit=6\r\n"
                                   "CheckPos=1\r\n"
                                   "PosX=120\r\n"
                                   "PosY=-30\r\n"
                                   "PosTolerance=70\r\n"
                                   "CircleColor=255\r\n"
                                   "Input=3\r\n"
                                   "Scan_ID=2\r\n");
    const seq_type s = readSeq(path);
    EXPECT_EQ(s.Productname, QString("Body ") + QChar(0x20AC));
    EXPECT_EQ(s.Productno, "4711");
    // "0x0A" is read as hex, giving 10.
    EXPECT_EQ(s.steps, 10);
    EXPECT_TRUE(s.LoadParameterFile);
    EXPECT_TRUE(s.supervisorunlock);
    EXPECT_EQ(s.unlockpin, ""); // present but empty: the empty PIN
    EXPECT_EQ(s.Parameterfile, "/p/a.sdp");
    EXPECT_EQ(s.scans, 3);
    EXPECT_TRUE(s.individual_color);
    // "$FF" is the other hex form, giving 255.
    EXPECT_EQ(s.circle_color, 255);
    EXPECT_TRUE(s.check_log);
    EXPECT_EQ(s.check_log_path, "/logs");
    EXPECT_EQ(s.check_log_time, 30);
    EXPECT_EQ(s.quantity, 5);
    EXPECT_EQ(s.scan_id[1], "Serial");
    EXPECT_FALSE(s.scan_per_workpiece[1]);
    EXPECT_EQ(s.qr_function[1], 4);
    // "x" is not a number, so the default true stays; ID2 is absent, so its name falls back to
    // "Scan 2".
    EXPECT_TRUE(s.scan_per_workpiece[2]); // no number: the default
    EXPECT_EQ(s.scan_id[2], "Scan 2");

    const seq_step_type &st = s.step[2];
    EXPECT_EQ(st.step_type, 3);
    EXPECT_EQ(st.step_name, "Press");
    EXPECT_EQ(st.pgm, 4);
    EXPECT_EQ(st.RepairPgm, 5);
    EXPECT_EQ(st.RepairNo, 0);
    EXPECT_TRUE(st.keepPicture);
    EXPECT_EQ(st.Picture1, "2-1.bmp");
    EXPECT_TRUE(st.circle);
    EXPECT_EQ(st.circlesize, 45);
    EXPECT_EQ(st.circlex, 10);
    EXPECT_EQ(st.circley, 20);
    EXPECT_TRUE(st.arrow);
    // The sum 1+2+3+4+5 checks all five arrow values at once.
    EXPECT_EQ(st.arrowstartx + st.arrowstarty + st.arrowendx + st.arrowendy + st.arrowwidth, 15);
    EXPECT_TRUE(st.usepicture2);
    EXPECT_EQ(st.picture2, "2-2.bmp");
    EXPECT_EQ(st.picture2text, "2-2.rtf");
    EXPECT_TRUE(st.check_bit);
    EXPECT_TRUE(st.vacuum);
    EXPECT_TRUE(st.autostart);
    EXPECT_EQ(st.bit, 6);
    EXPECT_TRUE(st.check_pos);
    EXPECT_EQ(st.pos_xl, 120);
    EXPECT_EQ(st.pos_yl, -30);
    // With no right-arm keys, the right arm takes the left arm's PosX and PosY.
    EXPECT_EQ(st.pos_xr, 120); // no PosXr: the left-arm value
    EXPECT_EQ(st.pos_yr, -30);
    EXPECT_EQ(st.pos_tol, 70);
    EXPECT_EQ(st.circle_color, 255);
    EXPECT_EQ(st.input, 3);
    EXPECT_EQ(st.scan_id, 2);
}

// Values the run uses as indices are held inside their ranges, whatever a
// hand-edited file says.
TEST(SequenceFile, IndexValuesStayInTheirRanges)
{
    // Each case picks its field through a member pointer, either of the sequence or of step 1, so
    // one loop covers both kinds of key.
    struct Case {
        const char *section, *key, *value;
        int seq_type::*general;
        int seq_step_type::*step;
        int expected;
    };
    // Steps is held to 0..200, Bit to 0..7, Scan_ID to at most 9 and Input to at most 15. Text
    // that is not a number, and the bare "0x", read as 0; "$C8" and "0xF" are hex for 200 and 15.
    const Case cases[] = {
        {"General", "Steps", "300", &seq_type::steps, nullptr, 200},
        {"General", "Steps", "-1", &seq_type::steps, nullptr, 0},
        {"General", "Steps", "ten", &seq_type::steps, nullptr, 0},
        {"General", "Steps", "$C8", &seq_type::steps, nullptr, 200},
        {"General", "Steps", "0x", &seq_type::steps, nullptr, 0},
        {"Step1", "Bit", "8", nullptr, &seq_step_type::bit, 7},
        {"Step1", "Bit", "-1", nullptr, &seq_step_type::bit, 0},
        {"Step1", "Scan_ID", "10", nullptr, &seq_step_type::scan_id, 9},
        {"Step1", "Input", "16", nullptr, &seq_step_type::input, 15},
        {"Step1", "Input", "0xF", nullptr, &seq_step_type::input, 15},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        // The same file name is rewritten for each case, with no final line end.
        const QString path =
            writeFile(dir, "r.sps", QByteArray("[") + c.section + "]\r\n" + c.key + "=" + c.value);
        const seq_type s = readSeq(path);
        const int got = c.general ? s.*c.general : s.step[1].*c.step;
        EXPECT_EQ(got, c.expected) << c.key << "=" << c.value;
    }
}

TEST(SequenceFile, ReadingLeavesTheFileAlone)
{
    QTemporaryDir dir;
    // LF line ends and a comment line, both of which a rewrite could change.
    const QByteArray bytes = "[General]\nSteps=1\n; a note\n[Step1]\nStepType=1\n";
    const QString path = writeFile(dir, "ro.sps", bytes);
    // The file is made read-only so that any attempt to write it during the load would show.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QDateTime before = QFileInfo(path).lastModified();

    const seq_type s = readSeq(path);
    EXPECT_EQ(s.steps, 1);
    EXPECT_EQ(s.step[1].step_type, 1);
    // Unchanged bytes and modification time show that loading never writes the file back.
    EXPECT_EQ(readFileBytes(path), bytes);
    EXPECT_EQ(QFileInfo(path).lastModified(), before);
}

TEST(SequenceFile, UnreadableFileLeavesTheRecordAlone)
{
    QTemporaryDir dir;
    // A folder stands where the file should be: it exists but cannot be read.
    QDir(dir.path()).mkdir("odd.sps");
    seq_type s;
    s.Productname = "kept";
    QString folder = "kept/";
    QString error;
    // On failure the record and the folder keep their previous values, and an error text is
    // returned.
    EXPECT_FALSE(load_sequence_file(dir.filePath("odd.sps"), s, folder, &error));
    EXPECT_EQ(s.Productname, "kept");
    EXPECT_EQ(folder, "kept/");
    EXPECT_FALSE(error.isEmpty());
}

// Only a lower-case ".sps" suffix is recognised: ".SPS" and ".txt" get ".sps" appended. Dots in
// folder names do not count. The picture folder drops only that final suffix.
TEST(SequenceFile, SaveNames)
{
    const struct {
        const char *given, *saved, *folder;
    } cases[] = {
        {"/d/body", "/d/body.sps", "/d/body/"},
        {"/d/body.sps", "/d/body.sps", "/d/body/"},
        {"/d/body.SPS", "/d/body.SPS.sps", "/d/body.SPS/"},
        {"/d.x/body", "/d.x/body.sps", "/d.x/body/"},
        {"/d/body.txt", "/d/body.txt.sps", "/d/body.txt/"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(sequence_save_name(c.given), c.saved);
        EXPECT_EQ(sequence_picture_folder(sequence_save_name(c.given)), c.folder);
    }
}

TEST(SequenceFile, WriterUsesTheFileKeysInOrderAndReadsBack)
{
    QTemporaryDir dir;
    seq_type s;
    // Start from editor defaults so that unset values, such as ArrowEndX 300, are written with
    // known values.
    load_default_sequence(s);
    s.Productname = "Pump";
    s.steps = 2;
    s.scans = 2;
    s.unlockpin = "";
    s.check_log_path = "/logs/";
    s.quantity = 2;
    s.qr_function[2] = 7;
    s.scan_per_workpiece[2] = false;
    s.step[1].step_name = "Screw A";
    s.step[1].check_bit = true;
    s.step[1].bit = 4;
    s.step[2].step_type = 4;
    s.step[2].pos_xr = 33;
    s.step[2].scan_id = 2;
    // The name is given without a suffix; the result reports it with ".sps", and the picture
    // folder is created beside it.
    const SequenceSaveResult r = save_sequence_file(dir.filePath("pump"), s);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.file_name, dir.filePath("pump.sps"));
    EXPECT_TRUE(QFileInfo(dir.filePath("pump")).isDir());

    const IniFile ini(r.file_name);
    // Sections are written in this case and only up to the step count, here Step1 and Step2.
    EXPECT_EQ(ini.sections(), QStringList({"General", "Scans", "Step1", "Step2"}));
    EXPECT_EQ(ini.keys("General"),
              QStringList({"Productname", "Productno", "Steps", "LoadParameterFile", "SupervisorUnlock",
                           "Unlockpin", "Parameterfile", "ScanCount", "IndividualColor", "CircleColor",
                           "CheckLog", "CheckLogPath", "CheckLogTime", "Quantity"}));
    EXPECT_EQ(ini.keys("Scans").mid(0, 4), QStringList({"ID1", "PerWorkpiece1", "QR-Function1", "ID2"}));
    // Ten identifier slots with three keys each give 30 keys, although only two scans are in use.
    EXPECT_EQ(ini.keys("Scans").size(), 30);
    EXPECT_EQ(
        ini.keys("Step1"),
        QStringList({"StepType",    "StepName",     "pgm",        "RepairPgm", "RepairNo",   "KeepPicture",
                     "Picture1",    "Circle",       "Circlesize", "CircleX",   "CircleY",    "Arrow",
                     "ArrowStartX", "ArrowStartY",  "ArrowEndX",  "ArrowEndY", "ArrowWidth", "UsePicture2",
                     "Picture2",    "Picture2Text", "CheckBit",   "Vacuum",    "Autostart",  "Bit",
                     "CheckPos",    "PosX",         "PosY",       "PosXr",     "PosYr",      "PosTolerance",
                     "CircleColor", "Input",        "Scan_ID"}));
    EXPECT_EQ(ini.readString("Step1", "ArrowEndX", ""), "300");
    EXPECT_EQ(ini.readString("Step1", "CheckBit", ""), "1");
    // The empty PIN is written as a key with an empty value, so reading it back gives "" rather
    // than the default "6047".
    EXPECT_EQ(ini.readString("General", "Unlockpin", "x"), "");

    const seq_type back = readSeq(r.file_name);
    EXPECT_EQ(back.Productname, "Pump");
    EXPECT_EQ(back.steps, 2);
    EXPECT_EQ(back.unlockpin, "");
    EXPECT_EQ(back.quantity, 2);
    EXPECT_EQ(back.qr_function[2], 7);
    EXPECT_FALSE(back.scan_per_workpiece[2]);
    EXPECT_EQ(back.step[1].step_name, "Screw A");
    EXPECT_EQ(back.step[1].bit, 4);
    EXPECT_EQ(back.step[2].step_type, 4);
    EXPECT_EQ(back.step[2].pos_xr, 33);
    EXPECT_EQ(back.step[2].scan_id, 2);
}

TEST(SequenceFile, SavingKeepsWhatItDoesNotWrite)
{
    QTemporaryDir dir;
    seq_type s;
    load_default_sequence(s);
    s.steps = 5;
    for (int n = 1; n <= 5; ++n)
        s.step[n].step_name = QString("five %1").arg(n);
    const QString path = dir.filePath("s.sps");
    // Five steps written first, so that the later three-step save can show what happens to Step4
    // and Step5.
    ASSERT_TRUE(save_sequence_file(path, s).ok);
    {
        IniFile ini(path);
        ini.writeString("Custom", "Note", "keep me");
        ini.writeString("General", "Extra", "also kept");
        ASSERT_TRUE(ini.save());
    }

    s.steps = 3;
    s.step[1].step_name = "three 1";
    // The second save rewrites only steps 1 to 3 and keeps the rest of the file.
    ASSERT_TRUE(save_sequence_file(path, s).ok);
    const IniFile ini(path);
    // Step4 and Step5 remain in the file, but Steps=3 makes the reader ignore them.
    EXPECT_EQ(ini.readString("Step4", "StepName", ""), "five 4");
    EXPECT_EQ(ini.readString("Step5", "StepName", ""), "five 5");
    EXPECT_EQ(ini.readString("Step1", "StepName", ""), "three 1");
    EXPECT_EQ(ini.readString("Custom", "Note", ""), "keep me");
    EXPECT_EQ(ini.readString("General", "Extra", ""), "also kept");
    EXPECT_EQ(readSeq(path).steps, 3);

    // Pictures that fail to save leave the file as it was.
    const QByteArray before = readFileBytes(path);
    s.Productname = "changed";
    // The callback takes a path and an error pointer; returning false stops the save, and its text
    // is passed through to r.error.
    const SequenceSaveResult r = save_sequence_file(path, s, [](const QString &, QString *error) {
        *error = "disk full";
        return false;
    });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "disk full");
    // Byte-for-byte the same file, so the INI is not written when the picture callback fails.
    EXPECT_EQ(readFileBytes(path), before);
}

TEST(SequenceFile, NewSequenceKeepsWhatTheEditorLeaves)
{
    seq_type s;
    s.supervisorunlock = true;
    s.unlockpin = "1111";
    s.qr_function[3] = 5;
    s.check_log = true;
    s.check_log_time = 99;
    s.quantity = 4;
    s.steps = 7;
    s.scans = 3;
    s.step[2].step_type = 1;
    s.step[2].input = 9;
    s.step[2].scan_id = 4;
    s.step[2].arrowwidth = 8;
    s.step[2].pos_tol = 12;
    s.step[150].step_name = "beyond the editor";

    // Resets the step and scan counts and the step layout, but keeps the supervisor, PIN, QR,
    // check-log and quantity values, each step's input, scan_id and arrow width, and step 150.
    load_default_sequence(s);
    EXPECT_EQ(s.steps, 1);
    EXPECT_EQ(s.scans, 0);
    EXPECT_TRUE(s.supervisorunlock);
    EXPECT_EQ(s.unlockpin, "1111");
    EXPECT_EQ(s.qr_function[3], 5);
    EXPECT_TRUE(s.check_log);
    EXPECT_EQ(s.check_log_time, 99);
    EXPECT_EQ(s.quantity, 4);
    EXPECT_EQ(s.scan_id[10], "Scan 10");
    EXPECT_EQ(s.step[2].step_type, 0);
    EXPECT_EQ(s.step[2].pos_tol, 50);
    // The default arrow end is 300,144, the same point as the default circle centre.
    EXPECT_EQ(s.step[2].arrowendx, 300);
    EXPECT_EQ(s.step[2].arrowendy, 144);
    EXPECT_EQ(s.step[2].input, 9);
    EXPECT_EQ(s.step[2].scan_id, 4);
    EXPECT_EQ(s.step[2].arrowwidth, 8);
    EXPECT_EQ(s.step[150].step_name, "beyond the editor");
}
