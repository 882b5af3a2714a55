// The firmware update through the real main window: a simulated sensor on a
// pseudo-terminal registered as a USB sensor, a stand-in boot-loader tool in
// a temporary program folder, and the parameter files' backup and restore
// recorded.
#include "app/access_rules.h"
#include "app/ui/unit_main.h"
#include "app/ui/unit_progress.h"
#include "app/ui/windows.h"
#include "app/unwired.h"
#include "link/frames.h"
#include "platform/ini_file.h"

#include "support/boot_tool.h"
#include "support/modal_closer.h"
#include "support/sim_controller.h"
#include "support/sim_params.h"
#include "support/wait.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The parameter files, recorded: the backup is written as a small file,
// the restore only noted.
struct ParamFilesRecorder : Unwired {
    // When false, save_params still records the name but reports failure without opening the file,
    // as a backup that could not be written.
    bool backup_ok = true;
    // Every file name a backup was asked for, in call order, including the ones whose write
    // failed.
    QStringList saved;
    // One entry per read_params call: file name, then read_calib, ask_update and dialog as digits,
    // then load_program. So "spindora_update.sdp 100 0" means calibration read, no question, no
    // dialog, program 0.
    QStringList restored;

    bool save_params(const QString &filename) override
    {
        // The name is recorded before the write so that a failed backup still shows up in saved.
        saved << filename;
        QFile f(filename);
        return backup_ok && f.open(QIODevice::WriteOnly) && f.write("[backup]\r\n") > 0;
    }
    bool read_params(const QString &filename, bool read_calib, bool ask_update, bool dialog,
                     int load_program) override
    {
        // Nothing reaches the sensor from here, so the restore's parameter writes that the test
        // checks come from the program itself.
        restored << QStringLiteral("%1 %2%3%4 %5")
                        .arg(QFileInfo(filename).fileName())
                        .arg(int(read_calib))
                        .arg(int(ask_update))
                        .arg(int(dialog))
                        .arg(load_program);
        return true;
    }
};

// A sensor with its own pseudo-terminal and parameters.
struct Sensor {
    SimController sim;
    SimParams store{2, 2};
    QString pty;
    explicit Sensor(const QByteArray &serial, bool controller)
    {
        // Parameter commands are answered from store, so values written to the sensor are read
        // back as written.
        sim.answer_hook = [this](const QByteArray &cmd) { return store.answer(cmd); };
        sim.sensor_serial = serial;
        sim.sensor_version = "V2.15.00"; // recent: no update recommended at the load's end
        sim.controller_version = "V2.15.00";
        // Without a controller the controller version stays empty. The case table expects one tool
        // run then, and two runs with a controller.
        if (!controller)
            sim.controller_version.clear();
        // The pseudo-terminal path is what gets registered in the device list as the USB sensor.
        pty = sim.openPty();
    }
};

// Lets the boot tool make a second sensor appear after the flash. It registers the device in a
// throwaway file and returns the written line, read before the temporary folder goes.
QByteArray deviceLine(const QString &serial, const QString &pty)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("line");
    SimController::registerDevice(file, serial, pty);
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A scenario's inputs and its expected outcome. The defaults describe a single named sensor whose
// backup is written and that stays connected; the expected fields default to a backup but no
// restore and no connection afterwards.
struct Case {
    const char *what = "";
    bool controller = false;        // the sensor works with a controller: two runs
    QList<int> exit_codes;          // of the tool's runs
    bool second_sensor = false;     // another sensor attached throughout
    bool other_sensor_back = false; // another sensor comes back after the update
    bool backup_ok = true;          // the backup is written
    bool lost_on_reload = false;    // the sensor falls silent during the reconnect's load
    bool blank_serial = false;      // the sensor answers its serial blank
    // Expected.
    QStringList runs;      // "<folder>|<arguments>"
    QStringList messages;  // shown, in order
    bool backed_up = true; // the backup was written
    bool restored = false; // the backup went back and the saves were sent
    bool connected_after = false;
};

} // namespace

TEST(FirmwareUpdate, RunsTheToolAndPutsTheParametersBack)
{
    // The work folder is only known inside the loop, so each expected run holds "%1" and is filled
    // by r.arg(work) further down.
    const QString w = QStringLiteral("%1"); // the working folder, filled in below
    // Starts from the defaults so each case sets only what differs.
    auto with = [](const char *what, auto edit) {
        Case c;
        c.what = what;
        edit(c);
        return c;
    };
    const Case cases[] = {
        with("sensor alone",
             [&](Case &c) {
                 c.runs = {w + "|-a update.sq2"};
                 c.messages = {"Update successful!"};
                 c.restored = true;
             }),
        with("sensor with a controller",
             [&](Case &c) {
                 c.controller = true;
                 // With a controller the tool runs twice, first "-t update.sq2" and then "-a
                 // ctrl_update.sq2", at least 1000 ms apart as checked below.
                 c.runs = {w + "|-t update.sq2", w + "|-a ctrl_update.sq2"};
                 c.messages = {"Update successful!"};
                 c.restored = true;
             }),
        with("first run fails",
             [&](Case &c) {
                 c.controller = true;
                 // A failing first run ends the update: no second run, no message, no restore,
                 // though the backup was still taken.
                 c.exit_codes = {1};
                 c.runs = {w + "|-t update.sq2"};
             }),
        with("only run fails",
             [&](Case &c) {
                 c.exit_codes = {2};
                 c.runs = {w + "|-a update.sq2"};
             }),
        with("two sensors",
             [&](Case &c) {
                 // Two sensors are refused before any backup or tool run, and the existing
                 // connection stays.
                 c.second_sensor = true;
                 c.messages = {"More than one sensor found! Only one sensor may be attached while updating!"};
                 c.backed_up = false;
                 c.connected_after = true;
             }),
        with("another sensor comes back",
             [&](Case &c) {
                 c.other_sensor_back = true;
                 c.runs = {w + "|-a update.sq2"};
                 c.messages = {"Error on updating Sensor!"};
             }),
        with("link lost during the reconnect's load",
             [&](Case &c) {
                 c.lost_on_reload = true;
                 c.runs = {w + "|-a update.sq2"};
                 c.messages = {"Connection to Sensor lost!", "Error on updating Sensor!"};
             }),
        with("blank serial: the backup could not be matched, so nothing is flashed",
             [&](Case &c) {
                 c.blank_serial = true;
                 c.messages = {"Error on updating Sensor!"};
                 c.backed_up = false;
                 c.connected_after = true;
             }),
        with("backup not written",
             [&](Case &c) {
                 // The save is attempted, so backed_up keeps its default true, but nothing is
                 // flashed and the connection stays.
                 c.backup_ok = false;
                 c.messages = {"Error on updating Sensor!"};
                 c.connected_after = true;
             }),
    };

    // Each case gets fresh folders and its own device list through SPINDORA_DEVICES, which is
    // unset at the end so the next case starts from nothing.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString devices = dir.filePath("devices");
        const QString tools = dir.filePath("program"), work = dir.filePath("work"),
                      docs = dir.filePath("docs");
        for (const QString &folder : {tools, work, docs})
            QDir().mkpath(folder);
        qputenv("SPINDORA_DEVICES", devices.toLocal8Bit());

        Sensor sensor(c.blank_serial ? "" : "SENSOR000001", c.controller);
        // The other sensor always exists but is listed only when second_sensor is set, or by the
        // tool after the flash when other_sensor_back is set.
        Sensor other("SENSOR000002", false);
        ASSERT_TRUE(SimController::registerDevice(devices, "SN_0001", sensor.pty));
        if (c.second_sensor) {
            ASSERT_TRUE(SimController::registerDevice(devices, "SN_0002", other.pty));
        }
        BootTool tool;
        tool.folder = tools;
        tool.exit_codes = c.exit_codes;
        tool.devices = devices;
        if (c.other_sensor_back)
            tool.back = deviceLine("SN_0002", other.pty);
        ASSERT_TRUE(tool.write());

        // Records the text of each modal message, compared in order with c.messages.
        ModalCloser modals;
        ParamFilesRecorder files;
        files.backup_ok = c.backup_ok;
        TForm1 *f = createWindows({});
        // Routes the backup and restore to the recorder instead of real parameter files.
        f->parts().param_files = &files;
        f->show();
        Settings &s = f->settings();
        s.connect_type = 0;
        // Checked unchanged after the update, as are auto_graph and auto_results.
        s.connect_usb_serial = "SN 0001";
        s.footswitch = "-";
        s.auto_graph = 2;
        s.auto_results = 1;
        FirmwareUpdateConfig &config = f->update_config();
        config.tool_folder = tools;
        config.working_folder = work;
        config.backup_folder = docs;
        // Far beyond what a case takes (a few seconds), also on a loaded
        // machine; a case that waited one out would show it in its time.
        config.sensor_wait_ms = 60000;
        config.link_wait_ms = 120000;

        // The extended-view code opens the update once the sensor is loaded.
        f->password_access().enter_password("5083");
        f->shell_ui().BtnConnect->click();
        QAction *update = f->link_ui().Update1;
        ASSERT_TRUE(waitFor([&] { return update->isEnabled(); }, 20000));
        // Marks where the update's traffic starts, so the commands collected below exclude the
        // first connect-time load.
        const qsizetype frames_before = sensor.sim.received.size();
        // Hooked only now, after the first load has finished, so the next "SG" the sensor receives
        // silences it.
        if (c.lost_on_reload) // the load asks for the serial number again
            QObject::connect(&sensor.sim, &SimController::frameReceived, [&](const QByteArray &frame) {
                // The command letters follow the frame's first byte.
                if (frame.mid(1, 2) == "SG")
                    sensor.sim.setMode(SimController::Mode::Silent);
            });
        QElapsedTimer took;
        took.start();
        // trigger returns only when the update has ended, since the checks follow straight after
        // it; took therefore spans the whole update.
        update->trigger();
        // No outcome waits out the link's limit: a lost link ends the wait.
        EXPECT_LT(took.elapsed(), config.link_wait_ms);

        QStringList runs;
        for (const QByteArray &r : tool.runs())
            runs << QString::fromLocal8Bit(r);
        QStringList expected_runs;
        for (const QString &r : c.runs)
            expected_runs << r.arg(work);
        EXPECT_EQ(runs.join(" ; ").toStdString(), expected_runs.join(" ; ").toStdString());
        if (c.controller && c.runs.size() == 2) {
            const QList<qint64> times = tool.run_times();
            ASSERT_EQ(times.size(), 2);
            EXPECT_GE(times[1] - times[0], 1000);
        }
        EXPECT_EQ(modals.texts.join(" | ").toStdString(), c.messages.join(" | ").toStdString());

        // The backup only from a single sensor that named itself.
        EXPECT_EQ(files.saved, c.backed_up ? QStringList{docs + "/spindora_update.sdp"} : QStringList());
        // Only "100 0" is accepted: calibration read, no question, no dialog, program 0.
        EXPECT_EQ(files.restored, c.restored ? QStringList{"spindora_update.sdp 100 0"} : QStringList());
        QList<QByteArray> commands;
        for (qsizetype i = frames_before; i < sensor.sim.received.size(); ++i)
            commands << sensor.sim.received[i].frame.mid(1, 2);
        // The restore counts as complete only if all three commands were sent; none of them may be
        // sent when there is no restore.
        for (const QByteArray save : {"PW", "BW", "CW"})
            EXPECT_EQ(commands.contains(save), c.restored) << save.constData();
        if (c.other_sensor_back) { // reconnected and loaded, then left alone
            EXPECT_TRUE(other.sim.commands().contains("SG"));
            EXPECT_FALSE(other.sim.commands().contains("CW"));
        }

        // Every outcome leaves the window as it was.
        EXPECT_EQ(!f->shell_ui().BtnConnect->isEnabled(), c.connected_after);
        EXPECT_EQ(f->link_ui().Settings1->isEnabled(), !c.connected_after); // settings while disconnected
        EXPECT_EQ(s.connect_usb_serial, "SN 0001");
        EXPECT_EQ(s.auto_graph, 2);
        EXPECT_EQ(s.auto_results, 1);
        EXPECT_FALSE(f->results().auto_errorclear);
        EXPECT_TRUE(f->centralWidget()->isEnabled());
        EXPECT_TRUE(f->menuBar()->isEnabled());
        EXPECT_FALSE(form_progress->isVisible());

        // Disconnects before destroyWindows so the next case starts without a live link.
        if (f->shell_ui().BtnDisconnect->isEnabled())
            f->BtnDisconnectClick();
        destroyWindows();
        // Clearing SPINDORA_DEVICES here keeps the next case from seeing this case's device list.
        qunsetenv("SPINDORA_DEVICES");
    }
}

TEST(FirmwareUpdate, SensorThatDoesNotComeBack)
{
    QTemporaryDir dir;
    const QString devices = dir.filePath("devices");
    qputenv("SPINDORA_DEVICES", devices.toLocal8Bit());
    Sensor sensor("SENSOR000001", false);
    ASSERT_TRUE(SimController::registerDevice(devices, "SN_0001", sensor.pty));
    BootTool tool;
    tool.folder = dir.path();
    tool.devices = devices;
    // The tool keeps the sensor away for 60000 ms, far beyond the 1500 ms sensor wait, so the
    // update gives up.
    tool.away_ms = 60000;
    ASSERT_TRUE(tool.write());

    ModalCloser modals;
    ParamFilesRecorder files;
    TForm1 *f = createWindows({});
    f->parts().param_files = &files;
    f->show();
    f->settings().connect_type = 0;
    f->settings().footswitch = "-";
    f->update_config().tool_folder = dir.path();
    f->update_config().backup_folder = dir.path();
    f->update_config().sensor_wait_ms = 1500;
    f->password_access().enter_password("5083");
    f->shell_ui().BtnConnect->click();
    ASSERT_TRUE(waitFor([&] { return f->link_ui().Update1->isEnabled(); }, 20000));

    // The progress bar advances once per look for the sensor.
    double highest = 0;
    // The update runs inside trigger, so the progress bar can only be sampled by this timer, which
    // fires while the update processes events.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout,
                     [&] { highest = std::max(highest, form_progress->Progressbar1->Position()); });
    watch.start(20);
    f->link_ui().Update1->trigger();
    EXPECT_EQ(modals.texts.join(" | ").toStdString(), "Error on updating Sensor!");
    EXPECT_GE(highest, 15);
    // With a 1500 ms wait the upper bound works out to 10 + 15 + 2 = 27.
    EXPECT_LE(highest, 10 + 1500 / 100 + 2);
    EXPECT_TRUE(f->shell_ui().BtnConnect->isEnabled());
    // After the failure the backup file stays in the backup folder.
    EXPECT_TRUE(QFile::exists(dir.filePath("spindora_update.sdp"))); // kept for a manual load
    destroyWindows();
    qunsetenv("SPINDORA_DEVICES");
}

TEST(FirmwareUpdate, BackupIsAParameterFileThatGoesBackAfterTheFlash)
{
    QTemporaryDir dir;
    const QString devices = dir.filePath("devices");
    qputenv("SPINDORA_DEVICES", devices.toLocal8Bit());
    Sensor sensor("SENSOR000001", false);
    // Matches the store's two programs and two steps, so every program the backup reads exists.
    sensor.sim.programs = sensor.sim.steps = 2; // as many as its store holds
    ASSERT_TRUE(SimController::registerDevice(devices, "SN_0001", sensor.pty));
    BootTool tool;
    tool.folder = dir.path();
    tool.devices = devices;
    ASSERT_TRUE(tool.write());

    ModalCloser modals;
    TForm1 *f = createWindows({});
    f->show();
    f->settings().connect_type = 0;
    f->settings().footswitch = "-";
    f->update_config().tool_folder = dir.path();
    f->update_config().backup_folder = dir.path();
    f->update_config().sensor_wait_ms = 10000;
    f->password_access().enter_password("5083");
    f->shell_ui().BtnConnect->click();
    ASSERT_TRUE(waitFor([&] { return f->link_ui().Update1->isEnabled(); }, 20000));

    // The new firmware starts with other values.
    QTimer flashed;
    // Polls every 5 ms. After the tool's first run it zeroes one value of each kind, once, so only
    // the restore can bring them back.
    QObject::connect(&flashed, &QTimer::timeout, [&] {
        if (tool.runs().isEmpty())
            return;
        flashed.stop();
        sensor.store.program[1][0x01].value = 0;
        sensor.store.step[0][1][0x03].value = 0;
        sensor.store.basic[0x02].value = 0;
        sensor.store.calib[0x1A].value = 0;
    });
    flashed.start(5);
    f->link_ui().Update1->trigger();
    EXPECT_EQ(modals.texts.join(" | ").toStdString(), "Update successful!");

    // The backup holds every program, the basic and calibration parameters.
    IniFile backup;
    ASSERT_TRUE(backup.load(dir.filePath("spindora_update.sdp")));
    // The sections in the expected order: part data, device, the two programs, then basic and
    // calibration.
    EXPECT_EQ(backup.sections(), QStringList({"PartData", "Device", "P00", "P01", "BASIC", "CALIB"}));
    EXPECT_EQ(backup.readString("Device", "SNR", {}), "SENSOR000001");
    // 11 and 50 are the values read before the flash; the same values must be back in the store
    // below.
    EXPECT_EQ(backup.readString("P01", "P_0x01", {}), "11");
    EXPECT_EQ(backup.readString("CALIB", "P_0x1A", {}), "50");
    // ... and went back without a question, then stored.
    EXPECT_EQ(sensor.store.program[1][0x01].value, 11);
    EXPECT_EQ(sensor.store.step[0][1][0x03].value, 16001);
    EXPECT_EQ(sensor.store.basic[0x02].value, 3);
    EXPECT_EQ(sensor.store.calib[0x1A].value, 50);
    const QList<QByteArray> commands = sensor.sim.commands();
    // lastIndexOf finds the restore's command, which comes after the connect-time load.
    // "CS001A00000032" carries parameter 0x1A with 0x32, which is 50, and it and "CW" must follow
    // that command.
    const qsizetype restore = commands.lastIndexOf("BSFFFF000200000003000600000001");
    ASSERT_GE(restore, 0);
    EXPECT_TRUE(commands.indexOf("CS001A00000032", restore) > restore);
    EXPECT_TRUE(commands.indexOf("CW", restore) > restore);
    EXPECT_TRUE(f->shell_ui().BtnConnect->isEnabled());
    destroyWindows();
    qunsetenv("SPINDORA_DEVICES");
}
