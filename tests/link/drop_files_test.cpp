// Drop-file exchange in the documents folder, automatic curve saving and
// the data-drop alarm decision.
#include "link/drop_files.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void put(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray get(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(DropFiles, ExchangeInDocumentsFolder)
{
    // The test main points HOME at a temporary folder with a Documents folder.
    const QString docs = paths::documentsFolder();
    ASSERT_TRUE(QDir(docs).exists());
    const QDir d(docs);
    put(d.filePath("sp_scan.str"), "PART-4711\r\nsecond line\r\n");
    put(d.filePath("sp_din_trig.str"), "255\r\n");
    put(d.filePath("sp_param.spa"), "         1         5\r\n");

    DropFileIo io;
    io.digital_in_changed = 0x300;
    io.digital_out = 0xA5;
    QStringList scans;
    exchange_drop_files(docs, io, [&](const QString &s) { scans << s; });

    EXPECT_EQ(scans, QStringList{"PART-4711"});
    EXPECT_FALSE(QFile::exists(d.filePath("sp_scan.str")));
    EXPECT_EQ(io.digital_in_changed, 0x3FF);
    EXPECT_TRUE(QFile::exists(d.filePath("sp_din_trig.str")));
    EXPECT_EQ(get(d.filePath("sp_dout_trig.str")), QByteArray("0x00A5\r\n"));
    EXPECT_FALSE(QFile::exists(d.filePath("sp_param.spa")));
    EXPECT_TRUE(io.refresh_required);

    // Next exchange: the input file applies again, the output is rewritten.
    put(d.filePath("sp_din_trig.str"), "$0F");
    io.digital_out = 0x1234;
    exchange_drop_files(docs, io, [&](const QString &s) { scans << s; });
    EXPECT_EQ(scans.size(), 1);
    EXPECT_EQ(io.digital_in_changed, 0x30F);
    EXPECT_EQ(get(d.filePath("sp_dout_trig.str")), QByteArray("0x1234\r\n"));
    for (const char *f : {"sp_din_trig.str", "sp_dout_trig.str"})
        QFile::remove(d.filePath(f));

    // No folder: nothing happens.
    exchange_drop_files(QString(), io, {});
    exchange_drop_files(docs + "/missing", io, {});
}

TEST(DropFiles, ScanFileThatCannotBeDeletedComesAgain)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root deletes from a read-only folder";
    QTemporaryDir dir;
    put(dir.filePath("sp_scan.str"), "ABC");
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    DropFileIo io;
    int calls = 0;
    exchange_drop_files(dir.path(), io, [&](const QString &) { ++calls; });
    exchange_drop_files(dir.path(), io, [&](const QString &) { ++calls; });
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(calls, 2);
}

TEST(DropFiles, InputNumbers)
{
    const struct {
        const char *text;
        int value;
    } cases[] = {{"255", 255},
                 {"0x1F", 31},
                 {"$ff", 255},
                 {"12abc", 12},
                 {"abc", 0},
                 {"", 0},
                 {"  7", 7},
                 // the lowest 32-bit number and patterns beyond it
                 {"-2147483648", int(0x80000000)},
                 {"-5", -5},
                 {"0x1FFFFFFFF", -1}};
    for (const auto &c : cases)
        EXPECT_EQ(dropFileNumber(c.text), c.value) << c.text;
}

TEST(DropFiles, AutomaticCurveSave)
{
    QStringList saved;
    auto save = [&](const QString &name) {
        saved << name;
        return true;
    };
    AutoSaveContext ctx;
    ctx.auto_save_graph_path = "/data/curves";
    ctx.serial = "  SN123 ";
    ctx.now = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));

    AutoSaveFlags f;
    auto_save_curve(f, ctx, save);
    EXPECT_TRUE(f.seq_graph_saved); // nothing asked for
    EXPECT_TRUE(saved.isEmpty());

    f = {true, false, false};
    auto_save_curve(f, ctx, save);
    EXPECT_EQ(saved, QStringList{"/data/curves/SN123_2026-03-04_05-06-07.spg"});
    EXPECT_FALSE(f.save_graph_required);
    EXPECT_TRUE(f.graph_on);

    // During a sequence: only after the step's result frame.
    saved.clear();
    ctx.seq_started = true;
    ctx.first_id = "ID/../x";
    ctx.screwdriver_serial = "SD9";
    ctx.seq_step = 3;
    ctx.step_time = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58));
    f = {true, false, false};
    auto_save_curve(f, ctx, save);
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_TRUE(f.save_graph_required);
    ctx.seq_result_received = true;
    auto_save_curve(f, ctx, save);
    // A scanned identifier cannot leave the curve folder.
    EXPECT_EQ(saved, QStringList{"/data/curves/ID_.._x_SD9_STEP3_2026-12-31_23-59-58.spg"});
    EXPECT_TRUE(f.seq_graph_saved);
    EXPECT_TRUE(f.graph_on);
}

TEST(DropFiles, DataDropAlarm)
{
    EXPECT_FALSE(datadrop_alarm_due(9, true, false));
    EXPECT_TRUE(datadrop_alarm_due(10, true, false));
    EXPECT_FALSE(datadrop_alarm_due(10, false, false));
    EXPECT_FALSE(datadrop_alarm_due(10, true, true));
}

} // namespace
