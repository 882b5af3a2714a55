// Saving and loading parameter files against the simulated controller,
// the link driven tick by tick.
#include "link/param_file_transfer.h"
#include "link/param_loader.h"
#include "link/param_refresh.h"
#include "support/file_bytes.h"
#include "support/sync_link.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The windows' side of a transfer, recording what was asked and shown.
struct Host : ParamFileHost {
    // The bench that each pump call ticks.
    SyncLink &b;
    QStringList events;
    ResultHeader header;
    QString fields[4];
    bool ask_answer = true;
    QList<bool> confirm_answers; // answered in turn; Yes when none left
    LoadChoice choice;
    QStringList file_entries, controller_entries;
    int refreshes = 0;
    bool progress_visible = false;
    // Runs after every tick, so a test can change the bench partway through a transfer, for
    // example by stopping its answers.
    std::function<void()> on_pump;

    explicit Host(SyncLink &bench) : b(bench) {}
    // Each call advances the simulated link by one tick before running the test's hook.
    void pump() override
    {
        b.tick();
        if (on_pump)
            on_pump();
    }
    ResultHeader result_header() const override { return header; }
    void set_result_field(int field, const QString &text) override { fields[field] = text; }
    void select_edit_program(int p) override { choose_edit_program(b.link, b.params, p); }
    // Counts refreshes and applies correct_step_values for the link's step count, as a real window
    // would. The save test expects one refresh per program.
    void refresh_values() override
    {
        ++refreshes;
        correct_step_values(b.params, b.link.num_of_steps);
    }
    bool ask(const QString &q) override
    {
        events << "ask: " + q;
        return ask_answer;
    }
    bool confirm(const QString &l1, const QString &l2) override
    {
        events << "confirm: " + l1 + " / " + l2;
        return confirm_answers.isEmpty() || confirm_answers.takeFirst();
    }
    // Keeps both lists for the test to compare and returns the preset choice.
    LoadChoice choose_load(const QStringList &f, const QStringList &c) override
    {
        file_entries = f;
        controller_entries = c;
        return choice;
    }
    void clear_results_for_load() override { events << "clear results"; }
    void progress(bool visible, int, int) override { progress_visible = visible; }
    void show_message(const QString &text) override { events << "message: " + text; }
};

struct Station {
    SyncLink b{2, 2};
    Host host{b};
    MessageTable messages;
    ParamFileState files;
    QTemporaryDir dir;

    // Every test starts with default message texts and a connected controller whose tables are
    // already loaded.
    Station()
    {
        messages.setDefaults();
        b.connect_and_load();
    }
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
    void write(const char *name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    FileOutcome load(const char *name, const ParamLoadRequest &r, const ParamLoadSettings &s = {})
    {
        // Clearing the sent log here leaves writes() with only this load's commands.
        b.sent.clear();
        return read_params(b.link, b.params, files, host, messages, path(name), r, s);
    }
    // What the load wrote before the reload (which starts with "PG0000FFFFFFFF").
    QList<QByteArray> writes() const
    {
        QList<QByteArray> out;
        // Commands up to the first VG are kept; the poll commands are already filtered out by
        // sent_without_poll.
        for (const QByteArray &c : b.sent_without_poll()) {
            if (c == "VG")
                break;
            out << c;
        }
        return out;
    }
};

// Parameter files use CR LF line ends.
QByteArray crlf(const char *text)
{
    return QByteArray(text).replace("\n", "\r\n");
}

// Program name texts in PS writes are padded to 24 characters.
QByteArray text24(const char *t)
{
    return QByteArray(t).leftJustified(24, ' ');
}

// The file mixes forms the loader must accept. It has the lower-case section [p00] and key p_0x02,
// the hex values $3E80 and 0x10, the non-number abc (written as 0), a tab in a name and a control
// character in a calibration text. The [P02] section is program 3 in one-based terms. The SNR
// carries trailing blanks.
const QByteArray kFile = crlf("[PartData]\n"
                              "PartNo=A-100\n"
                              "PartName=Housing\n"
                              "PartBatch=B7\n"
                              "[Device]\n"
                              "SNR=SENSOR000001   \n"
                              "[p00]\n"
                              "P_0x00=1\n"
                              "P_0x01=12\n"
                              "p_0x02=-5\n"
                              "P_0xF0=Name A\n"
                              "S_0x0000=1\n"
                              "S_0x0003=$3E80\n"
                              "S_0x0107=abc\n"
                              "[P02]\n"
                              "P_0x01=7\n"
                              "P_0xF0=A name of thirty\tcharacters..\n"
                              "S_0x0103=0x10\n"
                              "[BASIC]\n"
                              "P_0x02=4\n"
                              "P_0x03=1\n"
                              "[CALIB]\n"
                              "P_0x05=20\n"
                              "P_0x06=128\n"
                              "P_0x00=32000\n"
                              "P_0xF1=NEW\x01SERIAL\n");

} // namespace

// In the expected file, S_0x0103 means step 1, number 3. The [Device] serial is trimmed, while the
// calibration texts keep their trailing blanks.
TEST(ParamFileSave, WritesEveryProgramKeyByKeyAfterItsLoadAndRefresh)
{
    Station st;
    // Program 2's first step is of type 0 with a torque above a fifth of its
    // maximum: the refresh lowers it, and the file and the controller get it.
    st.b.store.step[1][0][0].value = 0;
    st.host.header = {QStringLiteral("A-1"), QStringLiteral("Gear"), QString(), QStringLiteral("x")};
    st.b.sent.clear();
    const QString file = st.path("all.sdp");
    ASSERT_EQ(save_params(st.b.link, st.b.params, st.files, st.host, st.messages, file), FileOutcome::done);

    EXPECT_EQ(readFileBytes(file), crlf("[PartData]\nPartNo=A-1\nPartName=Gear\nPartBatch=\nPartComment=x\n"
                                        "[Device]\nSNR=SENSOR000001\n"
                                        "[P00]\nP_0x00=1\nP_0x01=10\nP_0x04=8000\nP_0xF0=Program 1\n"
                                        "S_0x0000=1\nS_0x0003=16000\nS_0x0007=3600\n"
                                        "S_0x0100=1\nS_0x0103=16001\nS_0x0107=3600\n"
                                        "[P01]\nP_0x00=1\nP_0x01=11\nP_0x04=8001\nP_0xF0=Program 2\n"
                                        "S_0x0000=0\nS_0x0003=6400\nS_0x0007=3600\n"
                                        "S_0x0100=1\nS_0x0103=16101\nS_0x0107=3600\n"
                                        "[BASIC]\nP_0x02=3\nP_0x06=1\n"
                                        "[CALIB]\nP_0x00=32768\nP_0x05=20\nP_0x06=128\nP_0x07=0\nP_0x17=1\n"
                                        "P_0x1A=50\nP_0xF0=SENSOR TYPE 20  \nP_0xF1=SN000001        \n"));
    // One refresh for each of the two programs.
    EXPECT_EQ(st.host.refreshes, 2);
    // The edited program is reloaded afterwards.
    EXPECT_EQ(st.b.link.act_edit_program, 0);
    EXPECT_TRUE(st.b.params.loader.get_params_request);
    // Runs enough ticks for the reload of the edited program to finish.
    for (int i = 0; i < 100; ++i)
        st.b.tick();
    // The correction went to the controller before program 1 was reloaded.
    const QList<QByteArray> sent = st.b.sent_without_poll();
    // The correction writes program 1, step 0, number 3 with value 0x1900, which is 6400.
    const qsizetype fix = sent.indexOf("PS00010000000300001900");
    const qsizetype last_step = sent.indexOf("PG00010001FFFE");
    // Expected order: program 2's last step load, then the correction, then the list request that
    // starts the reload.
    EXPECT_LT(last_step, fix);
    EXPECT_LT(fix, sent.indexOf("PG0000FFFFFFFF", last_step));
    EXPECT_EQ(st.b.store.step[1][0][3].value, 6400);
}

// If the link is lost partway through the save, the existing file must stay as it was. The user
// gets a single message and transfer_running is cleared.
TEST(ParamFileSave, LostLinkOrUnwritableFolderKeepsTheOldFile)
{
    Station st;
    const QString file = st.path("keep.sdp");
    st.write("keep.sdp", "old");
    // The controller stops answering during the second program's load.
    st.host.on_pump = [&] {
        if (st.b.link.act_edit_program == 1)
            st.b.answering = false;
    };
    EXPECT_EQ(save_params(st.b.link, st.b.params, st.files, st.host, st.messages, file),
              FileOutcome::link_lost);
    EXPECT_EQ(readFileBytes(file), QByteArray("old"));
    EXPECT_EQ(st.host.events, QStringList{"message: Cannot save file!"});
    EXPECT_FALSE(st.files.transfer_running);

    Station again;
    // A plain file named "no" makes creating the folder path fail, so the save must report
    // write_failed and leave no file behind.
    again.write("no", "a file where a folder would be made");
    const QString missing = again.path("no/such/folder/x.sdp");
    EXPECT_EQ(save_params(again.b.link, again.b.params, again.files, again.host, again.messages, missing),
              FileOutcome::write_failed);
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(ParamFile, TextsAreWindows1252BothWays)
{
    // Saved: the header texts byte for byte in the ANSI code page.
    Station st;
    // In Windows-1252, ü is byte FC, ä is E4 and € is 80.
    st.host.header = {QString::fromUtf8("Prüf-Nr"), {}, {}, QString::fromUtf8("ä;€")};
    const QString file = st.path("w.sdp");
    ASSERT_EQ(save_params(st.b.link, st.b.params, st.files, st.host, st.messages, file), FileOutcome::done);
    const QByteArray saved = readFileBytes(file);
    EXPECT_TRUE(saved.startsWith("[PartData]\r\nPartNo=Pr\xFC"
                                 "f-Nr\r\nPartName=\r\nPartBatch=\r\nPartComment=\xE4;\x80\r\n"));

    // Loaded: the same bytes go out in the texts, padded, control
    // characters blanked.
    st.write("l.sdp", crlf("[P00]\nP_0xF0=Gr\xFC\xDF"
                           "e\n[CALIB]\nP_0x05=20\nP_0x06=128\nP_0xF1=\xE9t\xE9\x01x\n"));
    // The calibration text is written only when its number is marked as implemented. The test at
    // the sensor-serial question below sets the same flag.
    st.b.params.calib_params[0xF1].implemented = true;
    ASSERT_EQ(st.load("l.sdp", {true, false, false, 0}), FileOutcome::done);
    const QList<QByteArray> w = st.writes();
    EXPECT_TRUE(w.contains("PS0000FFFFFFFF00F0" + text24("Gr\xFC\xDF"
                                                         "e")));
    // The control byte 01 becomes a blank, é stays as byte E9, and the text is padded to 16
    // characters.
    EXPECT_TRUE(w.contains(QByteArray("CS00F1\xE9t\xE9 x           ")));
}

TEST(ParamFileLoad, EachOptionSendsItsBulkWrites)
{
    // Program record layout is a 4-hex number followed by an 8-hex value. For example, FFFFFFFB is
    // -5 taken from the lower-case p_0x02 key.
    const QByteArray p0 = "PS0000FFFFFFFF"
                          "000000000001"
                          "00010000000C"
                          "0002FFFFFFFB"
                          "00F0" +
                          text24("Name A");
    // Step 0 gets number 3 from $3E80, and step 1 gets number 7 from abc, read as 0.
    const QByteArray s00 = "PS00000000FFFF"
                           "000000000001"
                           "000300003E80";
    const QByteArray s01 = "PS00000001FFFF"
                           "000700000000";
    // Of the [BASIC] keys, only number 2 appears in the expected write.
    const QByteArray basic = "BSFFFF"
                             "000200000004";
    struct Case {
        const char *name;
        ParamLoadRequest request;
        LoadChoice choice;
        QList<QByteArray> writes;
    };
    // Each case's choice and request decide which sections are sent. The test names give the
    // intent, and the writes list is the exact outcome.
    const Case cases[] = {
        {"all programs", {false, true, true, 0}, {0, -1, -1}, {p0, s00, s01}},
        {"with basic", {false, true, true, 0}, {1, 0, 0}, {basic, p0, s00, s01}},
        // The second file entry is program 3's section, loaded into program 2.
        {"one program",
         {false, true, true, 0},
         {2, 1, 1},
         {"PS0001FFFFFFFF"
          "000100000007"
          "00F0" +
              text24("A name of thirty charact"),
          "PS00010000FFFF",
          "PS00010001FFFF"
          "000300000010"}},
        {"none chosen", {false, true, true, 0}, {2, -1, 0}, {}},
        {"deferred program 1", {false, true, false, 1}, {}, {p0, s00, s01}},
        {"calibration",
         {true, true, false, 0},
         {},
         {basic, p0, s00, s01, "CS000000007D00", "CS000500000014", "CS000600000080",
          "CS00F1NEW SERIAL      "}},
    };
    // A fresh station is used for each case, so no state carries over between cases.
    for (const Case &c : cases) {
        Station st;
        st.write("f.sdp", kFile);
        st.host.choice = c.choice;
        EXPECT_EQ(st.load("f.sdp", c.request), FileOutcome::done) << c.name;
        EXPECT_EQ(st.writes(), c.writes) << c.name;
        // The reload ran to its end and the poll is back.
        EXPECT_FALSE(st.b.params.loader.get_params_request) << c.name;
        EXPECT_TRUE(st.b.sent.contains("PG0000FFFFFFFF")) << c.name;
        EXPECT_FALSE(st.b.params.generator.restore_running) << c.name;
    }
    // The dialog lists the file's sections and the controller's programs.
    Station st;
    st.write("f.sdp", kFile);
    st.load("f.sdp", {false, true, true, 0});
    // File sections are listed one-based by their section number, with the tab kept. The
    // controller's programs are listed as "number: name".
    EXPECT_EQ(st.host.file_entries, QStringList({"1: Name A", "3: A name of thirty\tcharacters.."}));
    EXPECT_EQ(st.host.controller_entries, QStringList({"1: Program 1", "2: Program 2"}));
}

TEST(ParamFileLoad, QuestionsAndResultHeader)
{
    // Another sensor's nominal: No sends nothing and skips the reload.
    {
        Station st;
        // Changing calibration number 5 from 20 to 50 makes the file look like another sensor
        // type, which brings up the ask question.
        st.write("f.sdp", QByteArray(kFile).replace("P_0x05=20", "P_0x05=50"));
        st.host.ask_answer = false;
        EXPECT_EQ(st.load("f.sdp", {true, true, false, 0}), FileOutcome::declined);
        EXPECT_TRUE(st.b.sent_without_poll().isEmpty());
        EXPECT_EQ(st.host.events.last(),
                  "ask: Parameter file belongs to a differen Sensor type! Continue anyway?");
        EXPECT_FALSE(st.b.params.generator.restore_running);
        // The firmware update does not ask.
        st.host.events.clear();
        // The request tuple used by the firmware update loads the same file without any question.
        EXPECT_EQ(st.load("f.sdp", {true, false, false, 0}), FileOutcome::done);
        EXPECT_FALSE(st.host.events.join(' ').contains("ask:"));
    }
    // The calibration questions: the serial differs only by trailing blanks,
    // so only the overwrite question comes; No skips only the calibration.
    {
        Station st;
        st.write("f.sdp", kFile);
        // The single No answers the overwrite question, so the calibration writes are skipped
        // while the rest of the load goes on.
        st.host.confirm_answers = {false};
        ParamLoadSettings cfg;
        cfg.config_read_batch = 1;
        ASSERT_EQ(st.load("f.sdp", {true, true, false, 0}, cfg), FileOutcome::done);
        EXPECT_EQ(st.host.events,
                  QStringList({"clear results", "confirm: The calibration data will be overwritten!!!!!! / "
                                                "Continue anyway="}));
        EXPECT_FALSE(st.writes().join(' ').contains("CS"));
        EXPECT_EQ(st.host.fields[0], QStringLiteral("A-100"));
        EXPECT_EQ(st.host.fields[1], QStringLiteral("Housing"));
        EXPECT_EQ(st.host.fields[2], QStringLiteral("B7"));
        EXPECT_EQ(st.host.fields[3], QString()); // its setting is off and the key missing
    }
    // Another sensor's serial: a second question naming it; the calibration
    // texts lose their control characters.
    {
        Station st;
        // The default confirm answers are Yes, so both calibration questions pass and the texts
        // are written.
        st.write("f.sdp", QByteArray(kFile).replace("SENSOR000001", "SENSOR000002"));
        st.b.params.calib_params[0xF1].implemented = true;
        ParamLoadSettings cfg;
        cfg.config_clear_values = 0;
        ASSERT_EQ(st.load("f.sdp", {true, true, false, 0}, cfg), FileOutcome::done);
        EXPECT_EQ(st.host.events.last(), "confirm: The calibration data was saved from a different Sensor "
                                         "(SENSOR000002)! / Continue anyway?");
        EXPECT_TRUE(st.writes().contains("CS00F1NEW SERIAL      "));
    }
}

// A No to the sensor question or a load called off in the option dialog
// sends nothing and leaves the result table and the header fields alone.
TEST(ParamFileLoad, DeclinedOrCalledOffChangesNothing)
{
    struct Case {
        const char *name;
        bool other_sensor;
        FileOutcome outcome;
    };
    const Case cases[] = {{"sensor question No", true, FileOutcome::declined},
                          {"option dialog called off", false, FileOutcome::cancelled}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Station st;
        st.write("f.sdp", c.other_sensor ? QByteArray(kFile).replace("P_0x05=20", "P_0x05=50") : kFile);
        st.host.ask_answer = false;
        // Both the ask and the dialog answers are negative, so each case stops at its own exit
        // point. With the matching sensor, the ask question never comes.
        st.host.choice.cancelled = true;
        EXPECT_EQ(st.load("f.sdp", {false, true, true, 0}), c.outcome);
        EXPECT_FALSE(st.host.events.contains("clear results"));
        EXPECT_EQ(st.host.fields[0], QString());
        EXPECT_FALSE(st.host.progress_visible);
        EXPECT_FALSE(st.b.params.generator.restore_running);
        // Extra ticks show that nothing was queued to be sent later.
        for (int i = 0; i < 20; ++i)
            st.b.tick();
        EXPECT_TRUE(st.b.sent_without_poll().isEmpty());
    }
}

TEST(ParamFileLoad, MissingUnreadableOrReadOnlyFiles)
{
    Station st;
    st.b.sent.clear();
    EXPECT_EQ(st.load("missing.sdp", {false, true, true, 0}), FileOutcome::no_file);
    EXPECT_FALSE(QFile::exists(st.path("missing.sdp")));
    EXPECT_EQ(st.host.events, QStringList{"message: Parameter file not found!"});
    EXPECT_TRUE(st.b.sent_without_poll().isEmpty());
    EXPECT_FALSE(st.b.params.generator.restore_running);

    // A read-only file loads and stays as it was, byte for byte.
    st.write("ro.sdp", kFile);
    // The file is made owner-read-only, so loading must not need write access and must not change
    // it.
    QFile::setPermissions(st.path("ro.sdp"), QFileDevice::ReadOwner);
    st.host.choice = {0, -1, -1};
    EXPECT_EQ(st.load("ro.sdp", {false, true, true, 0}), FileOutcome::done);
    EXPECT_EQ(readFileBytes(st.path("ro.sdp")), kFile);
}

// The controller stops answering as soon as the program's step 0 write has been sent.
TEST(ParamFileLoad, DisconnectMidLoadEndsTheWaits)
{
    Station st;
    st.write("f.sdp", kFile);
    st.host.on_pump = [&] {
        if (st.b.sent.contains("PS00000000FFFF"
                               "000000000001"
                               "000300003E80"))
            st.b.answering = false;
    };
    EXPECT_EQ(st.load("f.sdp", {false, true, false, 0}), FileOutcome::link_lost);
    EXPECT_FALSE(st.b.params.generator.restore_running);
    EXPECT_FALSE(st.files.transfer_running);
    EXPECT_FALSE(st.host.progress_visible);
    // The unanswered step write was the last: no reload followed.
    EXPECT_EQ(st.b.sent_without_poll().last(), QByteArray("PS00000001FFFF"
                                                          "000700000000"));

    // With the link down a load ends at once: nothing cleared, asked or sent.
    st.host.events.clear();
    st.b.sent.clear();
    EXPECT_EQ(st.load("f.sdp", {true, true, true, 0}), FileOutcome::link_lost);
    EXPECT_TRUE(st.host.events.isEmpty());
    EXPECT_TRUE(st.b.sent.isEmpty());
}

// serve_param_file_request loads the pending file once and clears the request flag.
TEST(ParamFileLoad, DeferredRequestIsServedOnceAndCleared)
{
    Station st;
    st.write("f.sdp", kFile);
    st.files.read_params_request = true;
    st.files.read_params_request_filename = st.path("f.sdp");
    st.b.sent.clear();
    // Passing 3 takes file program 3 (section [P02]) for a program this controller does not have,
    // so nothing is written. The reload still runs.
    serve_param_file_request(st.b.link, st.b.params, st.files, st.host, st.messages, 3, {});
    EXPECT_FALSE(st.files.read_params_request);
    // File program 3 into controller program 3, which this controller lacks.
    EXPECT_TRUE(st.writes().isEmpty());
    EXPECT_TRUE(st.b.sent.contains("PG0000FFFFFFFF"));

    // A request during another transfer waits for the next turn.
    st.files.read_params_request = true;
    st.files.transfer_running = true;
    serve_param_file_request(st.b.link, st.b.params, st.files, st.host, st.messages, 0, {});
    EXPECT_TRUE(st.files.read_params_request);
}
