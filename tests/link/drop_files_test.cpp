// Drop-file exchange in the documents folder, automatic curve saving and
// the data-drop alarm decision.
#include "link/drop_files.h"
#include "link/ui/unit_debug.h"
#include "platform/paths.h"

#include "support/connected_window.h"
#include "support/modal_closer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

void put(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// While it lives, opens a named pipe for writing every few seconds: an open
// for reading that waits for a writer (the fault these tests look for) then
// ends, and the test fails (the polls crawl) instead of hanging.
class PipeUnblocker {
public:
    explicit PipeUnblocker(const QString &pipe) : path_(QFile::encodeName(pipe)), thread_([this] { run(); })
    {
    }
    ~PipeUnblocker()
    {
        done_ = true;
        thread_.join();
    }

private:
    void run()
    {
        for (int step = 1; !done_; ++step) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (step % 300 != 0)
                continue;
            const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    }
    QByteArray path_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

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

// Anything else under a drop file's name: a named pipe (whose open would
// wait for a writer), a folder, a link to a device, a file larger than
// 64 KiB. Each is skipped as if absent, said once, and read again once it is
// a regular file.
TEST(DropFiles, OnlyRegularFilesOfSaneSizeAreRead)
{
    const QByteArray huge = "1\r\n" + QByteArray(64 * 1024, 'x');
    struct Kind {
        const char *what;
        std::function<void(const QString &)> make;
        const char *note;
    } kinds[] = {
        {"pipe", [](const QString &p) { ASSERT_EQ(mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
         "not a regular file"},
        {"folder", [](const QString &p) { ASSERT_TRUE(QDir().mkdir(p)); }, "not a regular file"},
        {"link to a device", [](const QString &p) { ASSERT_TRUE(QFile::link("/dev/null", p)); },
         "not a regular file"},
        {"huge file", [&](const QString &p) { put(p, huge); }, "larger than 65536 bytes"},
    };
    for (const char *name : {"sp_scan.str", "sp_din_trig.str", "sp_param.spa"}) {
        for (const Kind &k : kinds) {
            SCOPED_TRACE(std::string(name) + " as " + k.what);
            QTemporaryDir dir;
            const QDir d(dir.path());
            const QString path = d.filePath(name);
            k.make(path);
            const PipeUnblocker unblock(path);
            if (QLatin1String(name) == "sp_param.spa")
                put(d.filePath("sp_din_trig.str"), "3");
            DropFileIo io;
            QStringList scans;
            for (int round = 0; round < 2; ++round)
                exchange_drop_files(dir.path(), io, [&](const QString &s) { scans << s; });
            EXPECT_EQ(io.notes, QStringList{QLatin1String(name) + " skipped: " + k.note}); // once
            EXPECT_TRUE(scans.isEmpty());
            EXPECT_EQ(io.digital_in_changed, QLatin1String(name) == "sp_param.spa" ? 3 : 0);
            EXPECT_FALSE(io.refresh_required);
            EXPECT_EQ(QFile::exists(d.filePath("sp_dout_trig.str")), QLatin1String(name) == "sp_param.spa");
            EXPECT_TRUE(QFileInfo(path).exists() || QFileInfo(path).isSymLink()); // left alone

            // Once it is a regular file again, it is read; a later fault is said again.
            io.notes.clear();
            QFile::remove(path);
            QDir(path).removeRecursively();
            put(path, "7\r\n");
            put(d.filePath("sp_din_trig.str"), "7");
            exchange_drop_files(dir.path(), io, [&](const QString &s) { scans << s; });
            EXPECT_TRUE(io.notes.isEmpty());
            EXPECT_EQ(io.digital_in_changed, 7);
            EXPECT_TRUE(io.skipped_told.isEmpty());
        }
    }
    // Exactly 64 KiB is still read.
    QTemporaryDir dir;
    put(QDir(dir.path()).filePath("sp_din_trig.str"), "5\r\n" + QByteArray(64 * 1024 - 3, 'x'));
    DropFileIo io;
    exchange_drop_files(dir.path(), io, {});
    EXPECT_EQ(io.digital_in_changed, 5);
    EXPECT_TRUE(io.notes.isEmpty());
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
    QString fails; // the reason a save gives, empty: it writes
    auto save = [&](const QString &name, QString *error) {
        saved << name;
        *error = fails;
        return fails.isEmpty();
    };
    AutoSaveContext ctx;
    ctx.auto_save_graph_path = "/data/curves";
    ctx.serial = "  SN123 ";
    ctx.now = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));

    AutoSaveFlags f;
    EXPECT_FALSE(auto_save_curve(f, ctx, save).tried);
    EXPECT_TRUE(f.seq_graph_saved); // nothing asked for
    EXPECT_TRUE(saved.isEmpty());

    for (const char *folder : {"/data/curves", "/data/curves/"}) { // one '/' either way
        saved.clear();
        ctx.auto_save_graph_path = QLatin1String(folder);
        f = {true, false, false};
        auto_save_curve(f, ctx, save);
        EXPECT_EQ(saved, QStringList{"/data/curves/SN123_2026-03-04_05-06-07.spg"}) << folder;
        EXPECT_FALSE(f.save_graph_required);
        EXPECT_TRUE(f.graph_on);
    }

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

    // A curve that cannot be written is told, asked for no more, and holds
    // neither the recording nor the sequence.
    fails = "Not a directory";
    f = {true, false, false};
    const AutoSaved out = auto_save_curve(f, ctx, save);
    EXPECT_TRUE(out.tried);
    EXPECT_EQ(out.folder, "/data/curves/");
    EXPECT_EQ(out.error, "Not a directory");
    EXPECT_FALSE(f.save_graph_required);
    EXPECT_TRUE(f.seq_graph_saved);
    EXPECT_TRUE(f.graph_on);
    // An empty folder setting is told as the documents folder it stands for.
    ctx.auto_save_graph_path.clear();
    f = {true, false, false};
    EXPECT_EQ(auto_save_curve(f, ctx, save).folder.toStdString(), paths::documentsFolder().toStdString());
}

// The notice of failed automatic saves: once per cause, counting the curves
// lost to it; a curve written in between makes the next failure news.
TEST(DropFiles, CurveSaveFailuresAreToldOncePerCause)
{
    using Tell = CurveSaveFailures::Tell;
    CurveSaveFailures failures;
    const struct {
        const char *folder, *error;
        Tell tell;
        int count;
    } steps[] = {
        {"/c", "", Tell::nothing, 0},
        {"/c", "Not a directory", Tell::show, 1},
        {"/c", "Not a directory", Tell::count, 2},
        {"/c", "Not a directory", Tell::count, 3},
        {"/c", "No space left on device", Tell::show, 1}, // another reason
        {"/d", "No space left on device", Tell::show, 1}, // another folder
        {"/d", "", Tell::nothing, 0},
        {"/d", "No space left on device", Tell::show, 1}, // after a curve was written
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(std::string(s.folder) + " " + s.error);
        EXPECT_EQ(failures.saved(s.folder, s.error), s.tell);
        EXPECT_EQ(failures.count(), s.count);
    }
    EXPECT_EQ(failures.text(), "1 curve could not be saved to /d:\nNo space left on device");
    failures.saved("/d", "No space left on device");
    EXPECT_EQ(failures.text(), "2 curves could not be saved to /d:\nNo space left on device");
}

TEST(DropFiles, DataDropAlarm)
{
    EXPECT_FALSE(datadrop_alarm_due(9, true, false));
    EXPECT_TRUE(datadrop_alarm_due(10, true, false));
    EXPECT_FALSE(datadrop_alarm_due(10, false, false));
    EXPECT_FALSE(datadrop_alarm_due(10, true, true));
}

} // namespace

// A named pipe as each drop file, made while the link polls the simulated
// controller: the protocol monitor says once that it is skipped, and the
// polls go on.
TEST(DropFilesWhileConnected, NamedPipeAsEachDropFileNeverStopsThePolls)
{
    const QDir docs(paths::documentsFolder());
    for (const char *name : {"sp_scan.str", "sp_din_trig.str", "sp_param.spa", "sp_dout_trig.str"}) {
        SCOPED_TRACE(name);
        ModalCloser modals;
        ConnectedWindow w(2, 2);
        ASSERT_TRUE(w.loaded());
        form_debug->show();

        const QString pipe = docs.filePath(name);
        const bool read = QLatin1String(name) != "sp_dout_trig.str"; // that one is only written
        if (QLatin1String(name) == "sp_param.spa" || !read)          // both come after the input file
            put(docs.filePath("sp_din_trig.str"), "1");
        ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        std::optional<PipeUnblocker> unblock(std::in_place, pipe);
        auto polls = [&] { return w.sim.commands().count("RR"); };
        auto notes = [&] { return form_debug->Memo1->toPlainText().count(QLatin1String(name) + " skipped"); };
        const bool said = !read || waitFor([&] { return notes() > 0; });
        const qsizetype before = polls();
        const bool polling = waitFor([&] { return polls() >= before + 20; }, 10000);
        unblock.reset();
        EXPECT_TRUE(said);
        EXPECT_TRUE(polling);
        EXPECT_LE(notes(), 1); // said once, though the exchange came again and again
        form_debug->hide();
        for (const char *f : {"sp_scan.str", "sp_din_trig.str", "sp_param.spa", "sp_dout_trig.str"})
            QFile::remove(docs.filePath(f));
    }
}

// A dropped scan that has something to say (no parameter file of its name;
// in sequencer mode, no sequence of its name) says it in the scan notice,
// which does not wait: the tick reads the drop file, and the polls go on
// while the notice is open.
TEST(DropFilesWhileConnected, AScanThatNamesNoFileIsToldWithoutHoldingThePolls)
{
    const QDir docs(paths::documentsFolder());
    const struct {
        const char *what;
        bool sequencer;
        const char *text;
    } cases[] = {
        {"parameter file", false, "Parameter file not found!"},
        {"sequence", true, "Unable to open sequencer file!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ModalCloser modals; // records any box that waits, and answers it
        ConnectedWindow w(2, 2);
        ASSERT_TRUE(w.loaded());
        Settings &s = w.form->settings();
        s.sequencer_enabled = c.sequencer;
        s.sequencer_path = w.dir.path();
        s.bc_parameter = true;
        s.bc_unfound = false;
        s.bc_parameter_path = w.dir.path();

        put(docs.filePath("sp_scan.str"), "NOPE\r\n");
        auto notice = [&] { return w.form->findChild<QMessageBox *>("scan_notice"); };
        ASSERT_TRUE(waitFor([&] { return notice() && notice()->isVisible(); }, 10000));
        EXPECT_FALSE(notice()->isModal());
        EXPECT_EQ(notice()->text(), c.text);
        const qsizetype before = w.sim.commands().count("RR");
        EXPECT_TRUE(waitFor([&] { return w.sim.commands().count("RR") >= before + 20; }, 10000));
        EXPECT_TRUE(notice()->isVisible());
        EXPECT_EQ(modals.texts, QStringList());
        EXPECT_FALSE(QFile::exists(docs.filePath("sp_scan.str")));
    }
}
