// The settings dialog under the offscreen platform: what each show fills in,
// what OK takes over and refuses, the lists of devices, languages and
// values, and the LAN sensor search against a simulated sensor.
#include "app/messages.h"
#include "app/settings.h"
#include "app/settings_dialog_rules.h"
#include "app/ui/radio_group.h"
#include "app/ui/unit_ip_sensors.h"
#include "app/ui/unit_settings.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "results/qs_config.h"
#include "support/lan_settings.h"
#include "support/modal_closer.h"
#include "support/sim_controller.h"
#include "support/sim_lan_sensor.h"
#include "support/wait.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The main window's side of the dialog: its settings and messages.
struct Host : SettingsDialogHost {
    // The dialog reads and writes this copy through settings(), so whatever OK takes lands here
    // for the test to inspect.
    Settings s;
    MessageTable m;
    QStringList loaded_languages;

    Host()
    {
        m.setDefaults();
        // Reads from an IniFile built with no arguments, so each Host starts from what
        // readSettings makes of an empty file. ShownSettingsComeBackWhole relies on this when it
        // resets the fields to `Host().s`.
        readSettings(IniFile(), s, {paths::programFolder(), paths::documentsFolder()});
        s.program_language = "English";
    }
    Settings &settings() override { return s; }
    QString message_text(int index) const override { return m[index]; }
    // Records each requested language instead of loading it, so tests can check that OK asked for
    // exactly one language, or none when it refused.
    void loadlanguage(const QString &language) override { loaded_languages << language; }
};

// The settings as the settings file would hold them.
QByteArray fileOf(const Settings &s)
{
    // Turning both sides into file bytes compares every field writeSettings writes in one
    // EXPECT_EQ; a field it does not write is not compared.
    IniFile ini;
    writeSettings(ini, s);
    return ini.toBytes();
}

void pick(RadioGroup *group, int item)
{
    // The item counts buttons in findChildren order; click() rather than setChecked so the group's
    // click handling runs as for a user.
    group->findChildren<QRadioButton *>().at(item)->click();
}

// Member order matters: dir is built before devices reads its path, and form is destroyed first,
// before the host it points to.
struct Dialog {
    QTemporaryDir dir;
    QString devices = dir.filePath("devices");
    Host host;
    ModalCloser modals;
    Tform_settings form;

    Dialog()
    {
        // Points the device registry at the empty temporary folder, so the device lists hold only
        // what a test registers there.
        qputenv("SPINDORA_DEVICES", devices.toLocal8Bit());
        form.setHost(&host);
        form.setProperty("modal_closer_seen", true); // its own buttons close it
    }
    ~Dialog() { qunsetenv("SPINDORA_DEVICES"); }
    void show()
    {
        // Closing first makes every show refill the controls from the host's settings, even while
        // the dialog is still open after a refused OK.
        form.close();
        form.show();
    }
    // OK; true when the dialog closed.
    bool ok()
    {
        form.Button1->click();
        QCoreApplication::processEvents();
        // A refused OK leaves the dialog open, so visibility after the click's events tells
        // accepted from refused.
        return !form.isVisible();
    }
};

} // namespace

TEST(SettingsDialog, ShownSettingsComeBackWhole)
{
    Dialog d;
    Settings &s = d.host.s;
    // Every field gets a value other than the default, so a field the dialog fails to fill or take
    // back shows up as a file difference.
    s.connect_type = 1;
    s.ip1 = 10, s.ip2 = 1, s.ip3 = 2, s.ip4 = 3, s.port = 4001;
    s.connect_lan_graph = 1, s.connect_graph_port = 7000, s.connect_results_port = -3;
    s.auto_save_results = 1, s.auto_save_results_path = "/data/results", s.auto_save_2nd = 1;
    s.auto_save_2nd_template = "/data/t.xlsx", s.auto_save_graph_path = "/data/graph";
    s.program_language = "ENGLISH";
    s.rot_speed_samples = 10;
    s.barcode_prefix = " X ", s.bc_unfound = true, s.bc_excel_path = "/data/excel";
    s.visible_values_main = 0x3000000101, s.visible_values_values = 0, s.visible_torque_units = 0x81;
    s.play_ok_sound = 0, s.play_not_ok_file = "/sounds/no.mp3", s.disable_set_button = 1;
    s.extern_unit_f_selected = 5, s.extern_unit_t_selected = 2;
    s.qs_path = "/qs", s.qs_comment = 0, s.qs_format = 1;
    s.qs_config.result = 0, s.qs_config.time[8] = 0;
    s.config_read_batch = 1, s.config_clear_values = 0;
    s.footswitch = "sq-PEDAL", s.footswitch_mode = 4;
    s.sequencer_enabled = true, s.sequencer_log_scan3 = false, s.sequencer_path = "/seq";
    s.enable_param_password = 1, s.enable_set_password = 1, s.param_password = "secret";
    s.zorvo = true, s.zorvo_ip1 = 192, s.zorvo_port = 9100;
    const QByteArray shown = fileOf(s);

    // After show, the fields are reset to fresh defaults, so only the controls can bring the shown
    // values back on OK.
    d.show();
    // Whatever OK takes comes from the controls, not from the fields.
    s = Host().s;
    EXPECT_EQ(d.form.ed_password->echoMode(), QLineEdit::Password); // never shown in the clear
    // Ten pages, one for each case in EachPageTakesItsControls.
    EXPECT_EQ(d.form.AdvPageControl1->count(), 10);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(fileOf(s), shown);
    // OK asks for the chosen language once, in the spelling it was shown in.
    EXPECT_EQ(d.host.loaded_languages, QStringList{"ENGLISH"});
    // A full valid set passes every check, so no message box appears.
    EXPECT_TRUE(d.modals.texts.isEmpty());
}

TEST(SettingsDialog, EachPageTakesItsControls)
{
    struct Case {
        const char *page;
        std::function<void(Tform_settings &)> edit;
        std::function<bool(const Settings &)> taken;
    };
    const Case cases[] = {
        {"Connection",
         [](Tform_settings &f) {
             pick(f.rg_connection, 1);
             // Hexadecimal is accepted in either form: "$0A" gives 10 and "0x2711" gives 10001.
             // The graph port takes -5 unchecked.
             f.ed_ip4->setText("$0A");
             f.ed_port->setText("0x2711");
             f.ed_graph_port->setText("-5");
             f.cb_results->setChecked(true);
         },
         [](const Settings &s) {
             // `connect_lan_results` follows cb_results.
             return s.connect_type == 1 && s.ip4 == 10 && s.port == 10001 && s.connect_graph_port == -5 &&
                    s.connect_lan_results == 1;
         }},
        {"Program settings",
         [](Tform_settings &f) {
             f.cb_save_graph->setChecked(true);
             f.cb_auto_connect->setChecked(true);
             f.cb_digital_in->setChecked(false);
             // The last footswitch item stands for "sq-PEDAL", foot mode index 5 gives mode 5, and
             // speed-samples index 1 gives 10 samples.
             f.cb_footswitch->setCurrentIndex(f.cb_footswitch->count() - 1);
             f.cb_foot_mode->setCurrentIndex(5);
             f.cb_speed_samples->setCurrentIndex(1);
             f.cb_sound_not_ok->setChecked(false);
         },
         [](const Settings &s) {
             return s.auto_save_graph == 1 && s.auto_connect == 1 && !s.transmit_digital_in &&
                    s.footswitch == "sq-PEDAL" && s.footswitch_mode == 5 && s.rot_speed_samples == 10 &&
                    s.play_not_ok_sound == 0;
         }},
        {"Visible Results",
         [](Tform_settings &f) {
             // Item 41 sets bit 41 of the main mask, added to the default bits 0 to 4 (31).
             // Unchecking unit 0 leaves 254, that is 0xFE: bit 0 off and bits 1 to 7 on.
             f.CheckListBox1->item(41)->setCheckState(Qt::Checked);
             f.CheckListBox3->item(0)->setCheckState(Qt::Unchecked);
             f.cb_disable_set->setChecked(true);
         },
         [](const Settings &s) {
             return s.visible_values_main == (31 | (int64_t(1) << 41)) && s.visible_torque_units == 254 &&
                    s.disable_set_button == 1;
         }},
        {"Barcode option",
         [](Tform_settings &f) {
             f.cb_barcode->setChecked(true);
             f.ed_barcode_prefix->setText("P-");
             f.cb_bc_clear->setChecked(false);
         },
         [](const Settings &s) { return s.barcode_enable && s.barcode_prefix == "P-" && !s.bc_clear; }},
        {"varenta mode", [](Tform_settings &f) { pick(f.rg_extern_torque, 3); },
         [](const Settings &s) { return s.extern_unit_t_selected == 3; }},
        {"QS-Output",
         [](Tform_settings &f) {
             // `time[7]` staying 1 shows that unchecking time 8 touches no neighbouring bit.
             f.GroupBox8->findChild<QCheckBox *>("cb_qs_time_8")->setChecked(false);
             f.GroupBox8->findChild<QCheckBox *>("cb_qs_result")->setChecked(false);
             pick(f.rg_qsformat, 1);
         },
         [](const Settings &s) {
             return s.qs_config.time[8] == 0 && s.qs_config.result == 0 && s.qs_config.time[7] == 1 &&
                    s.qs_format == 1;
         }},
        {"Parameter File Read", [](Tform_settings &f) { f.cb_read_batch->setChecked(true); },
         [](const Settings &s) { return s.config_read_batch == 1; }},
        {"Sequencer",
         [](Tform_settings &f) {
             f.cb_sequencer->setChecked(true);
             f.cb_seq_result_scan2->setChecked(false);
         },
         [](const Settings &s) {
             // `sequencer_log_scan1` stays on, so only the unchecked scan is cleared.
             return s.sequencer_enabled && !s.sequencer_log_scan2 && s.sequencer_log_scan1;
         }},
        {"Security",
         [](Tform_settings &f) {
             // Blanks around the password are trimmed before it is stored.
             f.ed_password->setText("  1234 ");
             f.cb_set_password->setChecked(true);
         },
         [](const Settings &s) { return s.param_password == "1234" && s.enable_set_password == 1; }},
        {"zorvo",
         [](Tform_settings &f) {
             f.cb_zorvo->setChecked(true);
             f.ed_zorvo_ip4->setText("7");
             // 65535 is the top of the accepted port range.
             f.ed_zorvo_port->setText("65535");
         },
         [](const Settings &s) { return s.zorvo && s.zorvo_ip4 == 7 && s.zorvo_port == 65535; }},
    };
    for (const Case &c : cases) {
        // A fresh dialog for each case, so only that page's edits differ from the defaults.
        Dialog d;
        d.show();
        c.edit(d.form);
        ASSERT_TRUE(d.ok()) << c.page;
        EXPECT_TRUE(c.taken(d.host.s)) << c.page;
    }
}

TEST(SettingsDialog, AddressesOutOfRangeAreRefused)
{
    struct Case {
        const char *edit, *text;
        bool ethernet, accepted;
    };
    // The table gives the rules. Octets must be numbers from 0 to 255 and not empty. Ports run
    // from 1 to 65535. LAN octets are checked only with Ethernet chosen, but zorvo fields are
    // checked either way. The results port must be a number but has no upper limit.
    const Case cases[] = {
        {"ed_ip1", "256", true, false},
        {"ed_ip1", "-1", true, false},
        {"ed_ip1", "1x", true, false},
        {"ed_ip1", "", true, false},
        {"ed_ip1", "256", false, true},
        {"ed_port", "0", true, false},
        {"ed_port", "65536", true, false},
        {"ed_port", "1", true, true},
        {"ed_port", "65535", true, true},
        {"ed_zorvo_port", "0", true, false},
        {"ed_zorvo_ip2", "300", false, false},
        {"ed_results_port", "x", true, false},
        {"ed_results_port", "70000", true, true},
    };
    for (const Case &c : cases) {
        Dialog d;
        d.host.s.connect_type = c.ethernet ? 1 : 0;
        d.show();
        d.form.findChild<QLineEdit *>(c.edit)->setText(c.text);
        EXPECT_EQ(d.ok(), c.accepted) << c.edit << " " << c.text;
        // Every refusal, whatever the field, shows the same single message.
        EXPECT_EQ(d.modals.texts, c.accepted ? QStringList() : QStringList{"IP Adress Format not correct"})
            << c.edit << " " << c.text;
    }

    // With USB chosen the LAN fields are neither checked nor taken.
    Dialog d;
    d.show();
    d.form.ed_ip1->setText("256");
    d.form.ed_ip2->setText("5");
    // Under USB the typed 256 and 5 are ignored, and the default octets 192 and 168 stay.
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.host.s.ip1, 192);
    EXPECT_EQ(d.host.s.ip2, 168);
}

TEST(SettingsDialog, FailingForwardingAddressKeepsWhatWasTakenBefore)
{
    // OK applies its steps in order. What comes before the failing zorvo check is kept, while the
    // zorvo address and port keep their old values (127, 9003) and no language is loaded.
    Dialog d;
    d.show();
    d.form.cb_auto_connect->setChecked(true);
    d.form.cb_zorvo->setChecked(true);
    d.form.ed_zorvo_ip1->setText("10");
    d.form.ed_zorvo_port->setText("0");
    EXPECT_FALSE(d.ok());
    EXPECT_EQ(d.modals.texts, QStringList{"IP Adress Format not correct"});
    EXPECT_TRUE(d.form.isVisible());
    d.form.Button2->click();
    EXPECT_FALSE(d.form.isVisible());
    // Taken before the failing step, kept through Cancel.
    EXPECT_EQ(d.host.s.auto_connect, 1);
    EXPECT_TRUE(d.host.s.zorvo);
    EXPECT_EQ(d.host.s.zorvo_ip1, 127);
    EXPECT_EQ(d.host.s.zorvo_port, 9003);
    EXPECT_TRUE(d.host.loaded_languages.isEmpty());

    // A bad LAN address copies nothing at all.
    d.host.s.connect_type = 1;
    d.show();
    d.form.cb_auto_graph->setChecked(false);
    d.form.ed_ip3->setText("999");
    EXPECT_FALSE(d.ok());
    d.form.Button2->click();
    EXPECT_EQ(d.host.s.auto_graph, 1);

    // Cancel keeps nothing, and the next show fills the controls anew.
    d.show();
    d.form.cb_auto_graph->setChecked(false);
    d.form.Button2->click();
    EXPECT_EQ(d.host.s.auto_graph, 1);
    // The control shows the stored value again, not the unchecked state left before Cancel.
    d.show();
    EXPECT_TRUE(d.form.cb_auto_graph->isChecked());
}

TEST(SettingsDialog, AtMostTenValuesChecked)
{
    Dialog d;
    // Nine main values checked, so checking one more reaches the limit of ten.
    d.host.s.visible_values_main = 0x1FF;   // nine
    d.host.s.visible_values_values = 0xFFF; // twelve: all shown, the rest locked
    d.show();
    QListWidget *main = d.form.CheckListBox1;
    auto enabled = [](QListWidget *list, int i) { return bool(list->item(i)->flags() & Qt::ItemIsEnabled); };
    EXPECT_TRUE(enabled(main, 20));
    main->item(9)->setCheckState(Qt::Checked); // the tenth
    // At ten, unchecked items are disabled while checked ones stay enabled so they can still be
    // unchecked.
    EXPECT_FALSE(enabled(main, 20));
    EXPECT_TRUE(enabled(main, 9));
    main->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(enabled(main, 20));

    QListWidget *values = d.form.CheckListBox2;
    // Twelve stored values are all shown checked even beyond ten, with the unchecked rest locked.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(values->item(i)->checkState(), Qt::Checked) << i;
    EXPECT_FALSE(enabled(values, 12));
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.host.s.visible_values_values, 0xFFF);
    // After unchecking item 0 and checking item 9, the main mask holds bits 1 to 9: 0x3FE.
    EXPECT_EQ(d.host.s.visible_values_main, 0x3FE);
}

TEST(SettingsDialog, LanguageFilesOfTheProgramFolder)
{
    QTemporaryDir dir;
    // Kept are names ending ".lan" in any case, without a "~" and with a name before the
    // extension. They are listed in upper case.
    for (const char *name : {"Deutsch.lan", "english.LAN", "Francais~.lan", "~old.lan", "notes.txt", ".lan"})
        QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
    EXPECT_EQ(settings_dialog::language_items(dir.path()), QStringList({"DEUTSCH", "ENGLISH"}));

    // The dialog lists the program folder's files and takes the upper-case name.
    Dialog d;
    // A stored name in lower case still selects its upper-case item, and OK stores the item's
    // spelling.
    d.host.s.program_language = "english";
    d.show();
    EXPECT_EQ(d.form.xcb_language->currentText(), "ENGLISH");
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.host.s.program_language, "ENGLISH");

    // A language without a file selects nothing, and OK refuses.
    d.host.s.program_language = "Klingon";
    d.show();
    EXPECT_EQ(d.form.xcb_language->currentIndex(), -1);
    // With no language selected OK refuses, showing the same address message as the address
    // checks.
    EXPECT_FALSE(d.ok());
    EXPECT_EQ(d.modals.texts, QStringList{"IP Adress Format not correct"});
}

TEST(SettingsDialog, DevicesFoundAreListed)
{
    Dialog d;
    d.show();
    // With nothing registered the USB list holds only the "*" wildcard, which OK stores as is.
    EXPECT_EQ(d.form.xcombobox_usb->count(), 1); // only "*"
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.host.s.connect_usb_serial, "*");

    ASSERT_TRUE(SimController::registerDevice(d.devices, "SENSOR_A", "/dev/pts/91"));
    ASSERT_TRUE(SimController::registerDevice(d.devices, "SENSOR_B", "/dev/pts/92"));
    // The device with the extra "sq-IO" arguments goes to the bit-check list, not the sensor list,
    // which holds "*" and the two sensors.
    ASSERT_TRUE(SimController::registerDevice(d.devices, "BOX_1", "/dev/pts/93", true, "sq-IO"));
    d.host.s.connect_usb_serial = "SENSOR B";
    d.host.s.bitbox_usb_serial = " BOX 1 ";
    d.host.s.barcode_port = "/dev/ttyGONE";
    d.show();
    const QComboBox *usb = d.form.xcombobox_usb;
    ASSERT_EQ(usb->count(), 3);
    EXPECT_EQ(usb->itemText(0), "*");
    EXPECT_EQ(usb->currentIndex(), 2);
    // Underscores in registered names are shown as blanks, and the item ends with the device's
    // port in brackets.
    EXPECT_TRUE(usb->itemText(2).startsWith("SENSOR B ("));
    EXPECT_TRUE(usb->itemText(2).endsWith(",/dev/pts/92)"));
    EXPECT_EQ(d.form.xcb_bitcheck->count(), 2);
    EXPECT_EQ(d.form.xcb_bitcheck->currentIndex(), 1); // matched without the blanks
    // The scanner ports: every port found, and the chosen one though absent.
    const QComboBox *ports = d.form.cb_barcode_comport;
    EXPECT_GE(ports->findText("/dev/pts/93", Qt::MatchStartsWith), 0);
    // A stored scanner port that is no longer present is still shown and selected.
    EXPECT_EQ(ports->currentText(), "/dev/ttyGONE");

    d.form.xcombobox_usb->setCurrentIndex(1);
    d.form.xcb_bitcheck->setCurrentIndex(0);
    d.form.cb_barcode_comport->setCurrentIndex(ports->findText("/dev/pts/91", Qt::MatchStartsWith));
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.host.s.connect_usb_serial, "SENSOR A");
    // Bit-check item 0 stores "-".
    EXPECT_EQ(d.host.s.bitbox_usb_serial, "-");
    EXPECT_EQ(d.host.s.barcode_port, "/dev/pts/91");
}

TEST(SettingsDialog, ConnectionChoiceEnablesItsGroups)
{
    Dialog d;
    d.show();
    // USB is the default, enabling its list and disabling the LAN fields and the graph option.
    EXPECT_TRUE(d.form.xcombobox_usb->isEnabled());
    EXPECT_FALSE(d.form.ed_ip1->isEnabled());
    EXPECT_FALSE(d.form.cb_graph->isEnabled());
    pick(d.form.rg_connection, 1);
    EXPECT_FALSE(d.form.xcombobox_usb->isEnabled());
    EXPECT_TRUE(d.form.ed_ip1->isEnabled());
    EXPECT_TRUE(d.form.ed_results_port->isEnabled());

    d.form.cb_save_results->setChecked(false);
    // setChecked emits no clicked signal, so the handler is called directly here; the later
    // click() goes through the signal.
    d.form.cb_save_resultsClick();
    EXPECT_FALSE(d.form.Button12->isEnabled());
    EXPECT_FALSE(d.form.cb_save_2nd->isEnabled());
    d.form.cb_save_results->click();
    EXPECT_TRUE(d.form.Button12->isEnabled());
    EXPECT_TRUE(d.form.lb_save_2nd_template->isEnabled());
}

namespace {

// Answers the LAN sensor list: picks a row and presses OK.
struct ListAnswer {
    int row;
    QStringList shown; // "ip|port|type|serial" per row
    QStringList header;
    QPoint centre; // the list's centre less the settings dialog's
    QTimer timer;
    // Clicking Button3 opens the list modally and blocks the test, so this timer, running inside
    // that event loop, answers it.
    ListAnswer(int r, const QWidget *settings) : row(r)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, settings] {
            // The timer keeps firing after the list closes; it acts only while the list is the
            // active modal window.
            if (QApplication::activeModalWidget() != form_ip_sensors)
                return;
            // Centre offset, headers and rows are taken before OK closes the list.
            centre = form_ip_sensors->geometry().center() - settings->geometry().center();
            QTableWidget *grid = form_ip_sensors->StringGrid1;
            for (int c = 0; c < 4; ++c)
                header << grid->horizontalHeaderItem(c)->text();
            for (int r = 0; r < grid->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < 4; ++c)
                    cells << grid->item(r, c)->text();
                shown << cells.join('|');
            }
            grid->selectRow(row);
            form_ip_sensors->Button1->click();
        });
        timer.start(10);
    }
};

} // namespace

TEST(SettingsDialog, LanSearchFillsAddressAndPort)
{
    Dialog d;
    // The list's parent is a separate main window, centred at (650, 350). Moving the settings
    // dialog to (240, 130) shows the list centres over the dialog, not over its parent.
    QWidget main_window; // the list belongs to the main window, wherever that is
    main_window.setGeometry(0, 0, 1300, 700);
    Tform_ip_sensors list(&main_window);
    form_ip_sensors = &list;
    list.setProperty("modal_closer_seen", true); // answered below
    SimLanSensor sensor;
    ASSERT_TRUE(sensor.listen());
    // Port 0x2712 is 10002, the port expected in the list and in ed_port.
    sensor.answer = SimLanSensor::reply(QHostAddress("192.168.1.77"), 0x2712, "sq-TORQUE", "SN0000000042");
    sensor.extra = {SimLanSensor::reply(QHostAddress("10.0.0.9"), 10001, "sq-FORCE", "SN0000000007"),
                    "sqDA10.0.0.9zz?garbage"}; // not hexadecimal: not shown
    // The search runs against the local simulated sensor only, answering on a free port and
    // collecting replies for 300 ms.
    d.form.lan_search_config.target = QHostAddress::LocalHost;
    d.form.lan_search_config.request_port = sensor.port();
    d.form.lan_search_config.reply_port = freeUdpPort();
    d.form.lan_search_config.local_addresses = QStringList{"127.0.0.1"};
    d.form.lan_search_config.collect_ms = 300;
    d.show();
    d.form.move(240, 130);
    pick(d.form.rg_connection, 1); // the search belongs to the LAN settings

    {
        ListAnswer answer(1, &d.form);
        d.form.Button3->click();
        EXPECT_EQ(answer.header, QStringList({"IP", "Port", "Type", "Serial No."}));
        EXPECT_LE(answer.centre.manhattanLength(), 1); // centred over the settings dialog
        // Types are padded to sixteen characters: "sq-TORQUE" (nine) gets seven blanks.
        EXPECT_EQ(answer.shown, QStringList({"10.0.0.9|10001|sq-FORCE        |SN0000000007",
                                             "192.168.1.77|10002|sq-TORQUE       |SN0000000042"}));
    }
    // Three entries per sensor shown; the garbage reply adds none.
    EXPECT_EQ(d.form.found_sensors.size(), 2 * 3);
    EXPECT_EQ(d.form.ed_ip1->text(), "192");
    EXPECT_EQ(d.form.ed_ip4->text(), "77");
    EXPECT_EQ(d.form.ed_port->text(), "10002");
    // The pages and the search button are enabled again once the search ends.
    EXPECT_TRUE(d.form.AdvPageControl1->isEnabled());
    EXPECT_TRUE(d.form.Button3->isEnabled());
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.host.s.ip4, 77);
    EXPECT_EQ(d.host.s.port, 10002);

    // Nothing answers.
    sensor.silent = true;
    d.show();
    d.form.Button3->click();
    EXPECT_EQ(d.modals.texts, QStringList{"No Sensor found in LAN!"});
    EXPECT_EQ(d.form.ed_ip1->text(), "192");
    // The global points at the list destroyed with this test, so it is cleared before returning.
    form_ip_sensors = nullptr;
}
