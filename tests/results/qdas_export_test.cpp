// The Q-DAS export's files, byte for byte, its running numbers and its
// part-number folders.
#include "platform/paths.h"
#include "results/qdas_export.h"
#include "results/result_table_model.h"
#include "support/file_bytes.h"
#include "support/result_rows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Header texts every test starts from. kPartLines is what they turn into, and the unit's middle
// dot reaches the file as the single byte 0xB7 of each K2142 line.
qdas_sources sources()
{
    qdas_sources s;
    s.partno = QStringLiteral("P-100");
    s.partname = QStringLiteral("Cover");
    s.comment = QStringLiteral("Line 2");
    s.batch = QStringLiteral("B7");
    s.sensor_type = QStringLiteral("QX-20");
    s.serial = QStringLiteral("SN0000000042");
    s.unit_string = QStringLiteral("N\u00B7m");
    s.company = QStringLiteral("Acme");
    return s;
}

// A default-made qs_config_t exports no characteristic (the header-only case in
// FileKindsAndNoSwitchOn shows this), so only the listed field indices end up switched on.
qs_config_t only(std::initializer_list<int> fields)
{
    qs_config_t c;
    for (int f : fields)
        *qs_config_field(c, f) = 1;
    return c;
}

qs_config_t all_on()
{
    qs_config_t c;
    // Switches on every index up to qs_config_field_count; AllCharacteristicsOn expects 29
    // characteristics from this.
    for (int f = 0; f < qs_config_field_count; ++f)
        *qs_config_field(c, f) = 1;
    return c;
}

// Field indices as the expected files name them: 0 gives "Result", 2 "Total Torque", 11 "Total
// Angle" and 28 "Time Step 8".
constexpr int kResult = 0, kTorque0 = 2, kAngle0 = 11, kTime8 = 28;

// The header that opens every file, each line ended by CR LF. K1202 joins the sensor type and the
// serial with one blank.
const QByteArray kPartLines = "K0100 29\r\n"
                              "K1001 P-100\r\n"
                              "K1002 Cover\r\n"
                              "K1900 Line 2\r\n"
                              "K1021 \r\n"
                              "K1022 Acme\r\n"
                              "K1202 QX-20 SN0000000042\r\n";

class Qdas : public ::testing::Test {
protected:
    // Three rows, yet each export below writes only two value lines: the first and third rows
    // (results 1 and 23) are written, and the second, made with false, is left out.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        table.append_row(sample_result_row(1));
        table.append_row(sample_result_row(2, 1, false));
        table.append_row(sample_result_row(3, 23));
    }
    // format 0 writes one .DFQ, 1 splits it into .DFD and .DFX, and -1 writes only a .DFD. A
    // nonzero comment puts the file into a subfolder named by the part number.
    qdas_settings settings(const qs_config_t &config, int format = 0, int comment = 0) const
    {
        qdas_settings s;
        s.config = config;
        s.qs_path = dir.path();
        s.qs_format = format;
        s.qs_comment = comment;
        return s;
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
    result_table_model table;
};

TEST_F(Qdas, TotalTorqueAndAngleOnlyByteForByte)
{
    const qdas_outcome o = export_qdas(settings(only({kTorque0, kAngle0})), sources(), table);
    ASSERT_EQ(o.status, qdas_outcome::Exported) << o.error.toStdString();
    EXPECT_EQ(o.file_name, QStringLiteral("00000001.DFQ"));
    // The K2 lines are numbered by the characteristic's place in this export (1, 2), not by its
    // field index 2 or 11. Each exported row then gives one value line joined by 0x0F, with 3
    // decimals for torque taken from "10.125" and 1 for the angle.
    const QByteArray expected = kPartLines + "K2001/1 1\r\n"
                                             "K2002/1 Total Torque\r\n"
                                             "K2022/1 3\r\n"
                                             "K2142/1 N\xB7m\r\n"
                                             "K2001/2 2\r\n"
                                             "K2002/2 Total Angle\r\n"
                                             "K2022/2 1\r\n"
                                             "K2142/2 \xB0\r\n"
                                             "10.125\x0F"
                                             "91.0\r\n"
                                             "10.375\x0F"
                                             "93.0\r\n";
    EXPECT_EQ(readFileBytes(path("00000001.DFQ")), expected);
}

TEST_F(Qdas, ResultRecordCarriesDateTimeAndBatch)
{
    const qdas_outcome o = export_qdas(settings(only({kResult, kTime8})), sources(), table);
    ASSERT_EQ(o.status, qdas_outcome::Exported);
    // The Result characteristic writes no K2142 line. Its value is a group joined by 0x14: the
    // row's result (1, then 23), 0, the date and time as yyyy-MM-dd/hh:mm:ss, 0 again, then '#'
    // and the batch.
    const QByteArray expected = kPartLines + "K2001/1 1\r\n"
                                             "K2002/1 Result\r\n"
                                             "K2022/1 0\r\n"
                                             "K2001/2 2\r\n"
                                             "K2002/2 Time Step 8\r\n"
                                             "K2022/2 1\r\n"
                                             "K2142/2 s\r\n"
                                             "1\x14"
                                             "0\x14"
                                             "2024-05-17/09:30:01\x14"
                                             "0\x14#B7\x0F"
                                             "0.8\r\n"
                                             "23\x14"
                                             "0\x14"
                                             "2024-05-17/09:30:01\x14"
                                             "0\x14#B7\x0F"
                                             "0.8\r\n";
    EXPECT_EQ(readFileBytes(path("00000001.DFQ")), expected);

    // Without the result characteristic no record carries those fields.
    ASSERT_EQ(export_qdas(settings(only({kTime8})), sources(), table).status, qdas_outcome::Exported);
    // The first file still lies in the folder, so this export takes the next running number, 2.
    const QByteArray second = readFileBytes(path("00000002.DFQ"));
    EXPECT_FALSE(second.contains('\x14'));
    EXPECT_TRUE(second.endsWith("0.8\r\n0.8\r\n"));
}

TEST_F(Qdas, AllCharacteristicsOn)
{
    ASSERT_EQ(export_qdas(settings(all_on()), sources(), table).status, qdas_outcome::Exported);
    const QByteArray file = readFileBytes(path("00000001.DFQ"));
    ASSERT_TRUE(file.startsWith(kPartLines));
    // Splitting on '\n' leaves each line ending in '\r'. Lines starting with K2 are counted as
    // descriptions, and any other non-K, non-empty line is counted as a value line.
    const QList<QByteArray> lines = file.split('\n');
    int k2 = 0, values = 0;
    for (const QByteArray &l : lines) {
        if (l.startsWith("K2"))
            ++k2;
        else if (!l.startsWith("K") && !l.isEmpty())
            ++values;
    }
    // 29 characteristics: two of them carry three K2 lines with no K2142 unit line, and the other
    // 27 carry four, which gives 114.
    EXPECT_EQ(k2, 2 * 3 + 27 * 4);
    EXPECT_EQ(values, 2);
    EXPECT_TRUE(file.contains("K2002/29 Time Step 8\r\nK2022/29 1\r\nK2142/29 s\r\n"));
    EXPECT_TRUE(file.contains("K2002/6 Torque Step 1\r\nK2022/6 3\r\n"));
    // The 7 part lines plus 114 description lines put the first value line at index 121. It holds
    // 29 values, so it has 28 separators and starts with the Result group.
    const QByteArray firstValues = lines[7 + 114];
    EXPECT_EQ(firstValues.count('\x0F'), 28);
    EXPECT_TRUE(firstValues.endsWith("\r"));
    EXPECT_TRUE(firstValues.startsWith("1\x14"));
}

TEST_F(Qdas, FileKindsAndNoSwitchOn)
{
    // With format 1 the descriptions go to the .DFD and the values alone go to a .DFX with the
    // same running number.
    ASSERT_EQ(export_qdas(settings(only({kTorque0}), 1), sources(), table).status, qdas_outcome::Exported);
    EXPECT_TRUE(readFileBytes(path("00000001.DFD")).endsWith("K2142/1 N\xB7m\r\n"));
    EXPECT_EQ(readFileBytes(path("00000001.DFX")), QByteArray("10.125\r\n10.375\r\n"));

    // With format -1 the values follow the descriptions inside the .DFD, and no .DFX is written.
    const qdas_outcome alone = export_qdas(settings(only({kTorque0}), -1), sources(), table);
    EXPECT_EQ(alone.file_name, QStringLiteral("00000002.DFD"));
    EXPECT_TRUE(readFileBytes(path("00000002.DFD")).endsWith("K2142/1 N\xB7m\r\n10.125\r\n10.375\r\n"));
    EXPECT_FALSE(QFileInfo::exists(path("00000002.DFX")));

    // No characteristic switched on still writes a file: the header alone, under the next number,
    // 3.
    ASSERT_EQ(export_qdas(settings(qs_config_t{}), sources(), table).status, qdas_outcome::Exported);
    EXPECT_EQ(readFileBytes(path("00000003.DFQ")), kPartLines) << "the header only";
}

TEST_F(Qdas, TorqueDecimalsFromTheFirstRow)
{
    const struct {
        const char *text;
        int decimals;
    } cases[] = {{"12.345", 3}, {"12", 0}, {" 12,5 ", 1}, {"", 0}, {"1.2.3", 3}};
    for (const auto &c : cases)
        EXPECT_EQ(qdas_torque_decimals(QString::fromLatin1(c.text)), c.decimals) << c.text;
    // Every comma becomes a dot, a trailing one too.
    EXPECT_EQ(replace_comma(QStringLiteral("1,5,")), QStringLiteral("1.5."));
}

TEST_F(Qdas, RunningNumberFromEveryEntryOfTheFolder)
{
    // An empty folder yields 0, so the first export is numbered 1.
    EXPECT_EQ(search_filename(dir.path()), 0);
    // The highest digit run in any entry name counts, whatever its extension and even in a hidden
    // name: 7, 12, 12 and 5 give 12.
    for (const char *name : {"00000007.DFQ", "00000007.DFD", "report12.txt", "x12y.txt", ".hidden5"})
        QFile(path(QLatin1String(name))).open(QIODevice::WriteOnly);
    EXPECT_EQ(search_filename(dir.path()), 12);
    // The next export takes 12 + 1, written as eight digits.
    ASSERT_EQ(export_qdas(settings(only({kTorque0})), sources(), table).status, qdas_outcome::Exported);
    EXPECT_TRUE(QFileInfo::exists(path("00000013.DFQ")));

    // A folder's name counts as well. 99999999 + 1 needs nine digits, so the name grows past eight
    // rather than wrapping.
    QDir().mkdir(path("99999999"));
    const qdas_outcome nine = export_qdas(settings(only({kTorque0})), sources(), table);
    EXPECT_EQ(nine.file_name, QStringLiteral("100000000.DFQ"));

    // Past 32 bits the number still counts; past 64 bits it does not.
    QFile(path("n4294967296.txt")).open(QIODevice::WriteOnly);
    // Twenty digits do not fit in 64 bits and are ignored, so 4294967296 is the highest number,
    // above 99999999.
    QFile(path("n99999999999999999999.txt")).open(QIODevice::WriteOnly);
    EXPECT_EQ(search_filename(dir.path()), 4294967296LL);
    // The largest 64-bit number leaves no next number, so the export fails instead of wrapping
    // around.
    QFile(path("n9223372036854775807.txt")).open(QIODevice::WriteOnly);
    const qdas_outcome full = export_qdas(settings(only({kTorque0})), sources(), table);
    EXPECT_EQ(full.status, qdas_outcome::Failed) << "no number is left";
}

TEST_F(Qdas, PartNumberNamesOnePlainSubfolder)
{
    const struct {
        const char *partno;
        bool ok;
    } cases[] = {{"P-100", true}, {"A*7", false}, {"../x", false}, {"..", false},   {".", false},
                 {"a\\b", false}, {"a$", false},  {"", false},     {"a\tb", false}, {"Ä 1", true}};
    for (const auto &c : cases) {
        qdas_sources s = sources();
        s.partno = QString::fromUtf8(c.partno);
        // comment 1 puts the file into the part-number subfolder. Each accepted case gets its own
        // folder, so each starts again at 00000001.
        const qdas_outcome o = export_qdas(settings(only({kTorque0}), 0, 1), s, table);
        EXPECT_EQ(o.status, c.ok ? qdas_outcome::Exported : qdas_outcome::InvalidPartNo) << c.partno;
        if (c.ok) {
            EXPECT_TRUE(QFileInfo::exists(path(s.partno + QStringLiteral("/00000001.DFQ")))) << c.partno;
        }
    }
    EXPECT_FALSE(QFileInfo::exists(path("../x/00000001.DFQ"))) << "nothing escaped the output folder";
    // Without the subfolder any part number is only a text of the header.
    qdas_sources s = sources();
    // Without the subfolder, the same text that was refused above is accepted.
    s.partno = QStringLiteral("A*7");
    EXPECT_EQ(export_qdas(settings(only({kTorque0})), s, table).status, qdas_outcome::Exported);
}

TEST_F(Qdas, ControlCharactersNeverBreakARecord)
{
    qdas_sources s = sources();
    // CR, LF, 0x0F and 0x14 would each end a line, a value or a field, so they are dropped from
    // the header texts and the batch: "P\r\n1" becomes "P1".
    s.partno = QStringLiteral("P\r\n1");
    s.partname = QStringLiteral("Co\x0Fver");
    s.comment = QStringLiteral("Li\x14ne");
    s.batch = QStringLiteral("B\r7");
    ASSERT_EQ(export_qdas(settings(only({kResult})), s, table).status, qdas_outcome::Exported);
    const QByteArray file = readFileBytes(path("00000001.DFQ"));
    EXPECT_TRUE(file.startsWith("K0100 29\r\nK1001 P1\r\nK1002 Cover\r\nK1900 Line\r\n"));
    // With the Result characteristic alone, the value line ends in its group with no 0x0F before
    // the CR LF.
    EXPECT_TRUE(file.endsWith("\x14#B7\r\n"));
}

TEST_F(Qdas, MissingFoldersAreMadeUnmakeableOneFails)
{
    qdas_settings s = settings(only({kTorque0}));
    // Two missing levels of folder are both made before the file is written.
    s.qs_path = path("missing/deeper");
    EXPECT_EQ(export_qdas(s, sources(), table).status, qdas_outcome::Exported);
    EXPECT_TRUE(QFileInfo::exists(path("missing/deeper/00000001.DFQ")));
    s.qs_path = path("other/deeper");
    // The part-number subfolder is made below the newly made folders as well.
    s.qs_comment = 1;
    EXPECT_EQ(export_qdas(s, sources(), table).status, qdas_outcome::Exported);
    EXPECT_TRUE(QFileInfo::exists(path("other/deeper/") + sources().partno + "/00000001.DFQ"));
    // This path runs below an existing file, so the folder cannot be made and the export reports
    // Failed with that message.
    s.qs_path = path("missing/deeper/00000001.DFQ/below");
    const qdas_outcome o = export_qdas(s, sources(), table);
    EXPECT_EQ(o.status, qdas_outcome::Failed);
    EXPECT_TRUE(o.error.contains(QLatin1String("cannot be created"))) << o.error.toStdString();
}

// An empty or blank output folder is the documents folder, the default of
// the setting: nothing goes to the root folder or the working folder.
TEST_F(Qdas, EmptyFolderSettingIsTheDocumentsFolder)
{
    const QString documents = paths::documentsFolder();
    // Any earlier run's folder is removed so that the running number starts again at 1.
    QDir(documents + u'/' + sources().partno).removeRecursively();
    const QDir working = QDir::current();
    // The working folder is moved to the temporary folder, so anything written relative to it
    // would show up in the check at the end.
    QDir::setCurrent(dir.path());
    int number = 0;
    // A setting of blanks only is treated like an empty one. Both exports land in the same folder,
    // so they take numbers 1 and 2.
    for (const char *empty : {"", "  "}) {
        qdas_settings s = settings(only({kTorque0}), 0, 1);
        s.qs_path = QLatin1String(empty);
        const qdas_outcome o = export_qdas(s, sources(), table);
        ASSERT_EQ(o.status, qdas_outcome::Exported) << '"' << empty << "\" " << o.error.toStdString();
        EXPECT_TRUE(QFileInfo::exists(documents + u'/' + sources().partno + u'/' + o.file_name));
        EXPECT_EQ(o.file_name, QStringLiteral("%1.DFQ").arg(++number, 8, 10, QLatin1Char('0')));
    }
    // The working folder is restored before the checks, so a failed expectation cannot leave it
    // changed.
    QDir::setCurrent(working.path());
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/") + sources().partno));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

} // namespace
