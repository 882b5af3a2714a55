/*
 * Tests the result record of one workpiece and the log file made from it. clear_seq_results starts
 * the record from a sequence, identifiers and tool data, and the add_seq_*_result calls store each
 * step's outcome by step number. judge_seq_result derives the verdict, and create_seq_result_file
 * builds the name, sets the verdict and writes an INI file. The tests pin how the name is built,
 * the order of sections and keys, the verdicts after skips and retries, and how a second write in
 * the same second updates the file in place.
 */
#include "platform/ini_file.h"
#include "sequencer/seq_result.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// One fixed moment that every test builds names and times from, so the expected strings can be
// written out literally.
const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));

// Four required steps, which the file reports as REQ_STEPS, with names for only the first two
// identifiers; ID_NAME1 comes from scan_id[1].
seq_type fourSteps()
{
    seq_type s;
    s.Productname = "Body";
    s.Productno = "P-1";
    s.steps = 4;
    s.scan_id[1] = "Serial";
    s.scan_id[2] = "Batch";
    return s;
}

// The eight stage values rise with the stage (torque 0.25 to 2.0, angle 10 to 80, time 0.05 to
// 0.40) and index 16 holds the totals. The file tests show torque with seven decimals, angle with
// two and time with one: 0.26 is written as 0.3 and 0.10 as 0.1.
result_record frame(int n, int code, int step)
{
    result_record rec;
    rec.n = n;
    rec.result = code;
    rec.step = step;
    for (int j = 0; j < 8; ++j) {
        rec.torque[j] = 0.25 * (j + 1);
        rec.angle[j] = 10 * (j + 1);
        rec.time[j] = 0.05 * (j + 1);
    }
    rec.torque[16] = 1.5;
    rec.angle[16] = 90;
    rec.time[16] = 0.26;
    return rec;
}

// Identifier slots are used from 1; slot 0 stays empty, as in the record's own id array.
std::array<QString, 11> ids(const QString &first, const QString &second = {})
{
    std::array<QString, 11> a;
    a[1] = first;
    a[2] = second;
    return a;
}

} // namespace

// The expected names show the rule. The sequence's base name leads only when log_filename is set.
// An identifier appears only when its log_scan flag is set and its text is not empty. The serial
// and the time follow, then PASS for result 1 and FAIL for any other result.
TEST(SeqResultFile, Names)
{
    seq_result_type r;
    r.screwdriver_serial = "S0815";
    r.result = 1;
    struct Case {
        bool log_filename;
        std::array<bool, 5> scans;
        const char *sequence, *id1, *id2, *id3, *serial;
        int result;
        const char *expected;
    };
    // The fourth case drops B because log_scan[2] is false. The fifth has no suffix to strip. The
    // last shows slash, backslash and tab turned into '_'. A part that is only ".." becomes "__",
    // while the dots inside "../S" stay.
    const Case cases[] = {
        {true,
         {false, true, true, true, true},
         "/s/body.sps",
         "A7781",
         "",
         "",
         "S0815",
         1,
         "body_A7781_S0815_2024-03-05_14-07-09_PASS.log"},
        {false,
         {false, false, false, false, false},
         "/s/body.sps",
         "A7781",
         "B",
         "C",
         "S0815",
         3,
         "S0815_2024-03-05_14-07-09_FAIL.log"},
        {false,
         {false, true, true, true, true},
         "/s/body.sps",
         "A",
         "",
         "C",
         "S0815",
         1,
         "A_C_S0815_2024-03-05_14-07-09_PASS.log"},
        {true,
         {false, true, false, true, true},
         "/s/ab.sps",
         "A",
         "B",
         "C",
         "S0815",
         2,
         "ab_A_C_S0815_2024-03-05_14-07-09_FAIL.log"},
        {true,
         {false, false, false, false, false},
         "/s/abcd",
         "",
         "",
         "",
         "S0815",
         1,
         "abcd_S0815_2024-03-05_14-07-09_PASS.log"},
        // Texts from the scanner or the controller stay inside the folder.
        {false,
         {false, true, true, true, true},
         "",
         "..",
         "a/b\\c",
         "x\ty",
         "../S",
         1,
         "___a_b_c_x_y_.._S_2024-03-05_14-07-09_PASS.log"},
    };
    for (const Case &c : cases) {
        seq_log_settings st;
        st.log_path = "/logs";
        st.log_filename = c.log_filename;
        st.log_scan = c.scans;
        // Clears all eleven slots, so no identifier from an earlier case leaks into the next name.
        r.id = {};
        r.id[1] = c.id1;
        r.id[2] = c.id2;
        r.id[3] = c.id3;
        r.screwdriver_serial = c.serial;
        r.result = c.result;
        EXPECT_EQ(seq_result_file_name(st, c.sequence, r, when), QString("/logs/") + c.expected);
    }
}

// A four-step workpiece whose operator exits after a failed tightening at
// step 2: the file says which steps ran and how.
TEST(SeqResultFile, ExitAtStepTwoWritesTheStepsThatRan)
{
    QTemporaryDir dir;
    seq_result_type r;
    // Stale values in step 3 show that clear_seq_results resets every step, not only the ones
    // about to run.
    r.step[3].result = 1; // left from an earlier workpiece
    r.step[3].retries = 4;
    // With 10 in the fourth argument both identifiers are kept; the Verdicts test shows that 1
    // there keeps only the first and judges the record 2 with no steps.
    clear_seq_results(r, fourSteps(), ids("A7781", "B2"), 10, "S0815", "QX 10", when.addSecs(-60));
    EXPECT_EQ(r.step[3].retries, 0);
    // Fifty seconds before the write, so STEP1 TIME reads 14:06:19, which is 14:07:09 minus 50 s.
    add_seq_pickup_result(r, 1, true, "Pick", when.addSecs(-50));
    // Program 3, result code 23 and result step 2 from the frame, plus the screw's message text
    // and no retries.
    add_seq_screw_result(r, 2, frame(3, 23, 2), "Screw", "Torque high 2", 0, when.addSecs(-40));

    seq_log_settings st;
    st.log_path = dir.path();
    QString path, error;
    // The verdict is stored in r.result during the write: 2, because the run stopped after a
    // failed step. With default settings the name carries both identifiers but not the sequence
    // name.
    ASSERT_TRUE(create_seq_result_file(r, st, "/s/body.sps", "anna", when, &path, &error))
        << error.toStdString();
    EXPECT_EQ(r.result, 2);
    EXPECT_EQ(path, dir.filePath("A7781_B2_S0815_2024-03-05_14-07-09_FAIL.log"));

    const IniFile ini(path);
    // Only the steps that ran get a section, so STEPS is 2 while REQ_STEPS stays 4.
    EXPECT_EQ(ini.sections(), QStringList({"COMMON", "STEP1", "STEP2"}));
    QStringList common = {"PROG-NAME",  "PROD_NO",     "DATE",
                          "TIME",       "RESULT",      "RESULT_STRING",
                          "USER",       "SCREWDRIVER", "SCREWDRIVER_SERIAL",
                          "REQ_STEPS",  "STEPS",       "TORQUE_UNIT",
                          "ANGLE_UNIT", "TIME_UNIT"};
    // Ten name and value pairs follow the units, one for each identifier slot from 1 to 10.
    for (int k = 1; k <= 10; ++k)
        common << QString("ID_NAME%1").arg(k) << QString("ID%1").arg(k);
    EXPECT_EQ(ini.keys("COMMON"), common);
    const struct {
        const char *section, *key, *value;
    } values[] = {
        {"COMMON", "PROG-NAME", "Body"},
        {"COMMON", "PROD_NO", "P-1"},
        {"COMMON", "DATE", "2024-03-05"},
        {"COMMON", "TIME", "14:07:09"},
        {"COMMON", "RESULT", "2"},
        {"COMMON", "RESULT_STRING", "FAILED"},
        {"COMMON", "USER", "anna"},
        {"COMMON", "SCREWDRIVER", "QX 10"},
        {"COMMON", "SCREWDRIVER_SERIAL", "S0815"},
        {"COMMON", "REQ_STEPS", "4"},
        {"COMMON", "STEPS", "2"},
        {"COMMON", "TORQUE_UNIT", "Nm"},
        {"COMMON", "ID_NAME1", "Serial"},
        {"COMMON", "ID1", "A7781"},
        {"COMMON", "ID2", "B2"},
        {"COMMON", "ID3", ""},
        {"STEP1", "TYPE", "2"},
        {"STEP1", "TYPE_STRING", "PICKUP"},
        {"STEP1", "RESULT", "1"},
        {"STEP1", "RESULT_STRING", "PASS"},
        {"STEP1", "TIME", "14:06:19"},
        {"STEP2", "NAME", "Screw"},
        {"STEP2", "TYPE_STRING", "SCREW"},
        {"STEP2", "RESULT", "23"},
        {"STEP2", "RESULT_STEP", "2"},
        {"STEP2", "RESULT_STRING", "FAIL"},
        {"STEP2", "SCREW_RESULT", "Torque high 2"},
        {"STEP2", "PROGRAM", "3"},
        {"STEP2", "TOTAL_TORQUE", "1.5000000"},
        {"STEP2", "TOTAL_ANGLE", "90.00"},
        {"STEP2", "TOTAL_TIME", "0.3"},
        {"STEP2", "TORQUE1", "0.2500000"},
        {"STEP2", "ANGLE8", "80.00"},
        {"STEP2", "TIME2", "0.1"},
    };
    for (const auto &v : values)
        EXPECT_EQ(ini.readString(v.section, v.key, "<none>"), v.value) << v.section << "/" << v.key;
    // A pick-up step has no program or result-step keys; those are written for tightening steps
    // only.
    EXPECT_FALSE(ini.valueExists("STEP1", "PROGRAM"));
    EXPECT_FALSE(ini.valueExists("STEP1", "RESULT_STEP"));
    // Keys 9 to 16 of a tightening step: after the message and totals, each stage is written as a
    // torque, angle and time triple, starting with stage 1.
    EXPECT_EQ(ini.keys("STEP2").mid(9, 8),
              QStringList({"SCREW_RESULT", "PROGRAM", "TOTAL_TORQUE", "TOTAL_ANGLE", "TOTAL_TIME", "TORQUE1",
                           "ANGLE1", "TIME1"}));
    // The degree sign is one Windows-1252 byte.
    EXPECT_TRUE(readFileBytes(path).contains("ANGLE_UNIT=\xB0\r\n"));
}

TEST(SeqResultFile, Verdicts)
{
    seq_result_type r;
    clear_seq_results(r, fourSteps(), ids("A"), 10, "S", "T", when);
    add_seq_screw_result(r, 1, frame(1, 1, 1), "a", "OK", 0, when);
    // The failed tightening stays in the record while steps 3 and 4 pass afterwards; with every
    // step recorded and one failed, the verdict is 3.
    add_seq_screw_result(r, 2, frame(1, 23, 1), "b", "NG", 0, when); // skipped
    add_seq_other_result(r, 3, true, "c", when);
    add_seq_other_result(r, 4, true, "d", when);
    EXPECT_EQ(judge_seq_result(r), 3);

    // Repeated after RETRY: the second rundown replaces the first.
    clear_seq_results(r, fourSteps(), ids("A"), 10, "S", "T", when);
    add_seq_screw_result(r, 1, frame(1, 1, 1), "a", "OK", 0, when);
    add_seq_screw_result(r, 2, frame(1, 23, 1), "b", "NG", 0, when);
    // A second result for the same step replaces the first: retries comes from the argument (1)
    // and programm from the frame's n (2).
    add_seq_screw_result(r, 2, frame(2, 1, 1), "b", "OK", 1, when);
    add_seq_other_result(r, 3, true, "c", when);
    add_seq_other_result(r, 4, true, "d", when);
    EXPECT_EQ(judge_seq_result(r), 1);
    EXPECT_EQ(r.step[2].retries, 1);
    EXPECT_EQ(r.step[2].programm, 2);

    // Overwriting step 4 with a failure brings the verdict back to 3.
    add_seq_other_result(r, 4, false, "d", when);
    EXPECT_EQ(judge_seq_result(r), 3);
    // Step numbers outside the record store nothing.
    add_seq_other_result(r, 0, true, "x", when);
    add_seq_other_result(r, 201, true, "x", when);
    // The step count stays 4, so neither out-of-range call grew the record.
    EXPECT_EQ(r.steps, 4);

    // The identifiers of a check-log failure: only the first is carried.
    clear_seq_results(r, fourSteps(), ids("A", "B"), 1, "S", "T", when);
    EXPECT_EQ(r.id[1], "A");
    EXPECT_EQ(r.id[2], "");
    EXPECT_EQ(judge_seq_result(r), 2);
}

TEST(SeqResultFile, SameSecondUpdatesTheFileAndFailureIsReported)
{
    QTemporaryDir dir;
    seq_log_settings st;
    // A trailing slash on the folder must not change the file name or add a second file.
    st.log_path = dir.path() + "/";
    seq_result_type r;
    seq_type one = fourSteps();
    one.steps = 1;
    clear_seq_results(r, one, ids("A"), 10, "S", "T", when);
    add_seq_other_result(r, 1, true, "x", when);
    QString path;
    // An empty sequence path leaves the sequence name out of the file name.
    ASSERT_TRUE(create_seq_result_file(r, st, "", "u", when, &path));
    {
        IniFile ini(path);
        // A foreign section is added by hand to show that the second write updates the file rather
        // than replacing it.
        ini.writeString("NOTE", "k", "kept");
        ASSERT_TRUE(ini.save());
    }
    // The same step with a new name and the same moment, so the second write targets the same file
    // name.
    add_seq_other_result(r, 1, true, "second", when);
    ASSERT_TRUE(create_seq_result_file(r, st, "", "u", when, &path));
    const IniFile ini(path);
    EXPECT_EQ(ini.readString("STEP1", "NAME", ""), "second");
    EXPECT_EQ(ini.readString("NOTE", "k", ""), "kept");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);

    // A file under the folder path makes folder creation fail; the call returns false with an
    // error text, but r.result has still been set to 1.
    st.log_path = path + "/below"; // a file stands where the folder would be made
    QString error;
    EXPECT_FALSE(create_seq_result_file(r, st, "", "u", when, &path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(r.result, 1);
}
