/*
 * Tests the settings layer apart from the running program. setStartValues fills a Settings with
 * start values, readSettings takes an IniFile into it with env() supplying the program and
 * documents folders, and writeSettings puts the fields back into an IniFile. chooseSettingsFiles
 * picks which file is read and which is written. Each round trip reads before it writes, so what
 * comes out shows what the read kept, dropped or replaced. Window clamping, safe start and
 * language detection are checked against fixed tables of inputs and answers.
 */
#include "app/settings.h"
#include "platform/ini_file.h"
#include "support/cpu_share.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <limits>
#include <sys/stat.h>

namespace {

// Parent folders are made first, so a path several levels deep under a temporary root takes one
// call; with no content the file is left empty.
void touch(const QString &path, const QByteArray &content = QByteArray())
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
}

// The program folder and documents folder that path defaults derive from, e.g. play_not_ok_file
// becomes /opt/prog/no.wav and auto_save_graph_path becomes /home/u/Documents. Neither path has to
// exist.
SettingsEnvironment env()
{
    return {QStringLiteral("/opt/prog"), QStringLiteral("/home/u/Documents")};
}

} // namespace

// Start values, then a read of an empty IniFile, so every key takes its fallback; the write then
// shows what a first run puts on disk.
TEST(Settings, FreshStartWritesTheDefaults)
{
    Settings s;
    setStartValues(s, env());
    readSettings(IniFile(), s, env());
    IniFile out;
    writeSettings(out, s);

    struct Case {
        const char *section, *key, *value;
    };
    // A sample of keys across every section, each with the value a first run must write.
    const Case cases[] = {{"connection", "connect_type", "0"},
                          {"connection", "usb_serial", "*"},
                          {"connection", "lan_graph_port", "9000"},
                          {"connection", "lan_results_port", "9001"},
                          {"connection", "ip1", "192"},
                          {"connection", "ip4", "250"},
                          {"connection", "port", "10001"},
                          {"program", "language", "-"},
                          {"program", "unit_selected", "3"},
                          {"program", "transmit_digital_in", "1"},
                          {"Security", "disable_set", "0"},
                          {"export", "template_num", "0"},
                          {"export", "template_graph_num", "0"},
                          {"options", "auto_graph", "1"},
                          {"options", "auto_results", "1"},
                          {"options", "auto_save_2nd_template", "/opt/prog/Convert_Templates/export.xlsx"},
                          {"options", "rot_speed_samples", "100"},
                          {"options", "auto_save_graph_path", "/home/u/Documents"},
                          {"options", "visible_items_main", "31"},
                          {"options", "visible_items_values", "16352"},
                          {"options", "visible_torque_units", "255"},
                          {"options", "play_ok_sound", "0"},
                          {"options", "play_not_ok_file", "/opt/prog/no.wav"},
                          {"barcode", "enabled", "0"},
                          {"barcode", "prefix", "\"\""},
                          {"barcode", "parameter", "1"},
                          {"barcode", "clear", "1"},
                          {"barcode", "unfound", "0"},
                          {"option", "Param_Read_Partno", "1"},
                          {"option", "Param_Read_Batch", "0"},
                          {"option", "Param_Clear_Values", "1"},
                          {"option", "footswitch", "-"},
                          {"option", "footswitch_mode", "0"},
                          {"option", "param_password", "6047"},
                          {"sequencer", "Enabled", "0"},
                          {"sequencer", "path", "/home/u/Documents"},
                          {"sequencer", "log_scan4", "1"},
                          {"sequencer", "bitbox_serial", "-"},
                          {"zorvo", "ip1", "127"},
                          {"zorvo", "ip4", "1"},
                          {"zorvo", "port", "9003"},
                          {"ortela", "unit_t", "0"},
                          {"QS", "Commentpath", "1"},
                          {"QS", "Format", "0"},
                          {"QS", "item_result", "1"},
                          {"QS", "item_time_8", "1"},
                          {"QR", "type", "1"},
                          {"QR", "delimiter", ";"},
                          {"QR", "fields", "1"},
                          {"QR", "length20", "1"},
                          {"QR", "mask7", "*"},
                          {"QR", "func1", "1"},
                          {"QR", "func2", "0"},
                          {"QR", "func20", "0"},
                          {"window", "left", "0"},
                          {"window", "width", "1024"},
                          {"window", "height", "550"},
                          {"window", "values_top", "0"}};
    // Each line is matched with CRLF on both sides, so a whole line must match:
    // "\r\nport=10001\r\n" cannot be met inside "lan_graph_port=9000". The lower-cased spelling is
    // accepted as well, so "Param_Read_Partno" passes whichever of the two spellings the file
    // holds.
    for (const Case &c : cases) {
        ASSERT_TRUE(out.valueExists(c.section, c.key)) << c.section << "/" << c.key;
        // Raw value as written (the prefix keeps its quotes on disk).
        const QByteArray bytes = out.toBytes();
        EXPECT_TRUE(bytes.contains(QByteArray("\r\n") + c.key + "=" + c.value + "\r\n") ||
                    bytes.contains(QByteArray("\r\n") + QByteArray(c.key).toLower() + "=" + c.value + "\r\n"))
            << c.section << "/" << c.key;
    }
    // Read-only keys are never written; section and key case as the program writes them.
    EXPECT_FALSE(out.valueExists("Security", "allow_supervisor"));
    // date_time_format is read-only like allow_supervisor: it is read, but even a default never
    // goes to the file.
    EXPECT_FALSE(out.valueExists("barcode", "date_time_format"));
    EXPECT_EQ(out.sections(),
              QStringList({"connection", "program", "Security", "export", "options", "barcode", "option",
                           "sequencer", "zorvo", "ortela", "QS", "QR", "window"}));
    // The three keys Path, Commentpath and Format, plus 29 item keys: item_result, item_step and
    // nine each (0 to 8) for torque, angle and time.
    EXPECT_EQ(out.keys("QS").size(), 3 + 29);
    // Keys in the order of the key table: all lengths, then masks, then functions.
    QStringList qr{"type", "delimiter", "fields"};
    // Expected QR order: type, delimiter, fields, then length1..20, mask1..20 and func1..20, 63
    // keys in all.
    for (const char *key : {"length", "mask", "func"})
        for (int i = 1; i <= 20; ++i)
            qr << key + QString::number(i);
    EXPECT_EQ(out.keys("QR").join(u' ').toStdString(), qr.join(u' ').toStdString());
    // Indices run from 0 to 8, giving the 27 item keys counted in the 29 above.
    QStringList qs{"Path", "Commentpath", "Format", "item_result", "item_step"};
    for (const char *key : {"item_torque_", "item_angle_", "item_time_"})
        for (int i = 0; i <= 8; ++i)
            qs << key + QString::number(i);
    EXPECT_EQ(out.keys("QS").join(u' ').toStdString(), qs.join(u' ').toStdString());
}

// A file holding every key with a value of its own: whatever is read into the
// wrong field, read with the wrong type or not written at all shows up as a
// difference in the file written back.
TEST(Settings, EveryKeyComesBackAsItWasRead)
{
    // The template files must exist, since a template naming no file is dropped on reading, as the
    // restart test below shows for gone.xlsx.
    QTemporaryDir dir;
    for (const char *name : {"/a.xlsx", "/b.xlsx", "/c.xlsx"})
        touch(dir.path() + name);

    // input is the file to read; written is what must come back. Both get every line except the
    // read-only ones, which go into input alone.
    QByteArray input, written;
    // Each number() or text() call raises this first, so values start at 11 and no two keys share
    // one.
    int next = 10;
    auto section = [&](const char *name) {
        input += QByteArray("[") + name + "]\r\n";
        written += QByteArray("[") + name + "]\r\n";
    };
    auto line = [&](const QString &key, const QString &value) {
        const QByteArray l = (key + u'=' + value + QStringLiteral("\r\n")).toUtf8();
        input += l;
        written += l;
    };
    auto readOnly = [&](const char *key, const char *value) {
        input += QByteArray(key) + "=" + value + "\r\n";
    };
    auto number = [&](const QString &key) { line(key, QString::number(++next)); };
    auto text = [&](const QString &key) { line(key, QStringLiteral("text%1").arg(++next)); };
    // Switches take turns unevenly, so that most pairs of them differ.
    auto onoff = [&](const QString &key) { line(key, (++next % 3 == 0) ? "0" : "1"); };

    section("connection");
    number("connect_type");
    text("usb_serial");
    for (const char *k : {"lan_graph", "lan_results", "lan_graph_port", "lan_results_port", "ip1", "ip2",
                          "ip3", "ip4", "port"})
        number(k);
    section("program");
    text("language");
    number("unit_selected");
    // Set to 0 rather than a counter value, so it differs from the fresh default of 1 and a read
    // that fell back would show.
    line("transmit_digital_in", "0");
    section("Security");
    readOnly("allow_supervisor", "1");
    number("disable_set");
    section("export");
    // The counts match the template lines that follow, and all three files exist, so none of them
    // is dropped.
    line("template_num", "2");
    line("template1", dir.path() + "/a.xlsx");
    line("template2", dir.path() + "/b.xlsx");
    line("template_graph_num", "1");
    line("graph_template1", dir.path() + "/c.xlsx");
    section("options");
    for (const char *k : {"auto_connect", "auto_graph", "auto_results", "auto_save_graph",
                          "auto_save_results", "auto_save_2nd"})
        number(k);
    text("auto_save_2nd_template");
    number("rot_speed_samples");
    for (const char *k : {"auto_save_graph_path", "auto_save_results_path", "auto_save_2nd_path"})
        text(k);
    // Both values lie outside the int range, one of each sign, so a field or conversion narrower
    // than 64 bits would change them in the written file.
    line("visible_items_main", "1099511627807");
    line("visible_items_values", "-1099511627808");
    for (const char *k :
         {"visible_torque_units", "visible_force_units", "play_ok_sound", "play_not_ok_sound"})
        number(k);
    text("play_ok_file");
    text("play_not_ok_file");
    section("barcode");
    onoff("enabled");
    text("port");
    // Quotes around a prefix with spaces at both ends: the spaces must survive the read and the
    // write.
    line("prefix", "\" p \"");
    number("program_to_load");
    for (const char *k : {"parameter_path", "template_path", "excel_path"})
        text(k);
    for (const char *k : {"parameter", "template", "excel", "unfound", "clear", "show_debug"})
        onoff(k);
    readOnly("date_time_format", "DD.MM.YY");
    section("option");
    for (const char *k : {"Param_Read_Partno", "Param_Read_Partname", "Param_Read_Batch",
                          "Param_Read_Comment", "Param_Clear_Values"})
        number(k);
    text("footswitch");
    for (const char *k : {"footswitch_mode", "enable_param_password", "enable_set_password"})
        number(k);
    text("param_password");
    section("sequencer");
    onoff("Enabled");
    text("path");
    text("log_path");
    for (const char *k : {"log_filename", "log_scan1", "log_scan2", "log_scan3", "log_scan4"})
        onoff(k);
    text("bitbox_serial");
    section("zorvo");
    onoff("enabled");
    for (const char *k : {"ip1", "ip2", "ip3", "ip4", "port"})
        number(k);
    section("ortela");
    number("unit_f");
    number("unit_t");
    section("QS");
    text("Path");
    number("Commentpath");
    number("Format");
    // The item keys come from the same field table the code uses, in its order, so the written
    // order must match.
    for (int n = 0; n < qs_config_field_count; ++n)
        number(QStringLiteral("item_") + qs_config_field_name(n));
    section("QR");
    number("type");
    text("delimiter");
    number("fields");
    for (int i = 1; i <= 20; ++i)
        number(QStringLiteral("length%1").arg(i));
    for (int i = 1; i <= 20; ++i)
        text(QStringLiteral("mask%1").arg(i));
    for (int i = 1; i <= 20; ++i)
        number(QStringLiteral("func%1").arg(i));
    section("window");
    for (const char *k : {"left", "top", "width", "height", "maximized", "cursor_left", "cursor_top",
                          "values_left", "values_top"})
        number(k);

    IniFile in;
    in.fromBytes(input);
    Settings s;
    readSettings(in, s, env());
    // allow_supervisor fills allow_7416, yet its line went only into input, so the comparison
    // below also checks that it is not written back.
    EXPECT_EQ(s.allow_7416, 1);
    EXPECT_EQ(s.date_time_format, "DD.MM.YY");
    IniFile out;
    writeSettings(out, s);
    // One byte-for-byte comparison covers section order, key order, key spelling and every value
    // at once.
    EXPECT_EQ(out.toBytes().toStdString(), written.toStdString());
}

TEST(Settings, FileChoice)
{
    struct Case {
        const char *name;
        bool global;
        const char *instance;
        QStringList existing; // relative to the temporary root
        const char *read, *write;
    };
    // Each case gives the instance suffix, the files present beforehand, and the read path
    // expected (empty when none) and the write path expected. A user root and an etc root sit
    // under one temporary root, and "prg" is the program name.
    const Case cases[] = {
        {"nothing", false, "", {}, "", "user/prg/prg.ini"},
        {"nothing, instance", false, "line2", {}, "", "user/prg/prgline2.ini"},
        {"base file for a new instance",
         false,
         "line2",
         {"user/prg/prg.ini"},
         "user/prg/prg.ini",
         "user/prg/prgline2.ini"},
        {"instance file first",
         false,
         "line2",
         {"user/prg/prg.ini", "user/prg/prgline2.ini"},
         "user/prg/prgline2.ini",
         "user/prg/prgline2.ini"},
        {"global ignored without the switch", false, "", {"etc/prg/prg.ini"}, "", "user/prg/prg.ini"},
        {"global falls back to the user file",
         true,
         "",
         {"user/prg/prg.ini"},
         "user/prg/prg.ini",
         "etc/prg/prg.ini"},
        {"global base before user instance",
         true,
         "a",
         {"etc/prg/prg.ini", "user/prg/prga.ini"},
         "etc/prg/prg.ini",
         "etc/prg/prga.ini"},
        {"global instance first",
         true,
         "a",
         {"etc/prg/prg.ini", "etc/prg/prga.ini"},
         "etc/prg/prga.ini",
         "etc/prg/prga.ini"},
    };
    // A new temporary root for each case, so files from one case never meet the next.
    for (const Case &c : cases) {
        QTemporaryDir root;
        for (const QString &rel : c.existing)
            touch(root.path() + "/" + rel);
        const SettingsFiles f =
            chooseSettingsFiles(c.global, c.instance, "prg", root.path() + "/user", root.path() + "/etc");
        const QString read = QString::fromLatin1(c.read);
        EXPECT_EQ(f.readPath, read.isEmpty() ? QString() : root.path() + "/" + read) << c.name;
        EXPECT_EQ(f.writePath, root.path() + "/" + c.write) << c.name;
        // Every folder looked into exists afterwards.
        if (c.existing.filter("user").isEmpty()) {
            EXPECT_EQ(QFileInfo(root.path() + "/user/prg").isDir(), !read.startsWith("etc")) << c.name;
        }
        // The etc folder exists if the global switch is on or a file was put there beforehand.
        EXPECT_EQ(QFileInfo(root.path() + "/etc/prg").isDir(),
                  c.global || !c.existing.filter("etc").isEmpty())
            << c.name;
    }
}

// Something at a settings file's name that is not a file is not opened: it
// is moved aside once, with a word, and the next candidate is read.
TEST(Settings, NoFileAtASettingsNameIsSetAside)
{
    struct Case {
        const char *kind;
        std::function<bool(const QString &)> make;
    };
    // Three kinds of non-file; the device one is a symbolic link to /dev/zero rather than a device
    // node.
    const Case cases[] = {
        {"a named pipe",
         [](const QString &p) { return ::mkfifo(QFile::encodeName(p).constData(), 0644) == 0; }},
        {"a folder", [](const QString &p) { return QDir().mkpath(p + "/inside"); }},
        {"a device", [](const QString &p) { return QFile::link("/dev/zero", p); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        QTemporaryDir root;
        const QString user = root.path() + "/user";
        const QString instanceFile = user + "/prg/prgline2.ini";
        // The base file exists while the instance name holds a non-file, so the read falls back to
        // the base and the write still goes to the instance name.
        touch(user + "/prg/prg.ini", "[a]\r\n");
        ASSERT_TRUE(c.make(instanceFile));

        const SettingsFiles f = chooseSettingsFiles(false, "line2", "prg", user, root.path() + "/etc");
        EXPECT_EQ(f.readPath, user + "/prg/prg.ini");
        EXPECT_EQ(f.writePath, instanceFile);
        ASSERT_EQ(f.set_aside.size(), 1);
        EXPECT_TRUE(f.set_aside[0].contains(QString(c.kind) + " and was not read"))
            << f.set_aside[0].toStdString();
        EXPECT_TRUE(f.set_aside[0].contains(instanceFile + ".not-a-file")) << f.set_aside[0].toStdString();
        // isSymLink is checked too, since a link at the name also means the name is not free.
        EXPECT_FALSE(QFileInfo::exists(instanceFile) || QFileInfo(instanceFile).isSymLink());
        EXPECT_TRUE(QFileInfo::exists(instanceFile + ".not-a-file"));

        // Told once: the next start finds nothing at the name.
        EXPECT_TRUE(
            chooseSettingsFiles(false, "line2", "prg", user, root.path() + "/etc").set_aside.isEmpty());
    }
}

TEST(Settings, CloseAndRestartKeepsWhatTheProgramDoesNotOwn)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/prg.ini";
    touch(dir.path() + "/t1.xlsx");
    touch(dir.path() + "/t3.xlsx");
    // template_num is 5, but template2 names a missing file and template4 and template5 point
    // outside the folder; the Option section and FootSwitch_Mode differ in case from the names the
    // program writes.
    touch(path, ("[Security]\r\nallow_supervisor=1\r\n[export]\r\ntemplate_num=5\r\n"
                 "template1=" +
                 dir.path() + "/t1.xlsx\r\ntemplate2=" + dir.path() +
                 "/gone.xlsx\r\n"
                 "template3=" +
                 dir.path() +
                 "/t3.xlsx\r\ntemplate4=/x4\r\ntemplate5=/x5\r\n"
                 "[barcode]\r\ndate_time_format=YYMMDD\r\n[options]\r\nvisible_items_main=1099511627807\r\n"
                 "rot_speed_samples=abc\r\n[Option]\r\nFootSwitch_Mode=3\r\n")
                    .toUtf8());
    Settings s;
    IniFile ini(path);
    readSettings(ini, s, env());
    EXPECT_EQ(s.allow_7416, 1);
    EXPECT_EQ(s.date_time_format, "YYMMDD");
    // Only entries naming files that exist are kept, so 5 entries become 2.
    EXPECT_EQ(s.export_templates, QStringList({dir.path() + "/t1.xlsx", dir.path() + "/t3.xlsx"}));
    EXPECT_EQ(s.visible_values_main, 1099511627807LL);
    // "abc" is not a number, so the fallback of 100 is taken, the same value a fresh start writes.
    EXPECT_EQ(s.rot_speed_samples, 100);
    // Found despite the different case of section and key.
    EXPECT_EQ(s.footswitch_mode, 3);

    // Three changes to check on the way back: a prefix with outer spaces, a cleared read-only
    // field and a third template.
    s.barcode_prefix = " X ";
    s.allow_7416 = 0;
    s.export_templates << dir.path() + "/t9.xlsx";
    writeSettings(ini, s);
    ASSERT_TRUE(ini.save());

    IniFile back(path);
    // Still 1 although allow_7416 was set to 0: the read-only key is left as it stands in the
    // file.
    EXPECT_EQ(back.readInteger("Security", "allow_supervisor", 0), 1);
    // Written as 3 with t9 at entry 3, while template4 and template5, now past the count, stay as
    // the file had them.
    EXPECT_EQ(back.readInteger("export", "template_num", 0), 3);
    EXPECT_EQ(back.readString("export", "template3", ""), dir.path() + "/t9.xlsx");
    EXPECT_EQ(back.readString("export", "template4", ""), "/x4");
    EXPECT_EQ(back.readString("export", "template5", ""), "/x5");
    EXPECT_EQ(back.readString("barcode", "date_time_format", ""), "YYMMDD");
    // Exactly one footswitch_mode key in any case: the write replaced the FootSwitch_Mode entry
    // rather than adding a second spelling beside it.
    EXPECT_EQ(back.keys("option").filter("footswitch_mode", Qt::CaseInsensitive).size(), 1);
    Settings again;
    readSettings(back, again, env());
    EXPECT_EQ(again.barcode_prefix, " X ");
    EXPECT_EQ(again.footswitch_mode, 3);
}

// Counts and sizes from a hand-edited file at the ends of the int range:
// read at once, the entries that are there in their order, nothing wraps.
TEST(Settings, HugeCountsAndSizesFromTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/prg.ini";
    touch(dir.path() + "/t1.xlsx");
    touch(dir.path() + "/t2.xlsx");
    // template02 and Template2 are other spellings of entry 2, and the graph count is the smallest
    // int, though graph_template1 exists.
    touch(path, ("[export]\r\ntemplate_num=2147483647\r\ntemplate2147483647=" + dir.path() +
                 "/t1.xlsx\r\ntemplate02=" + dir.path() + "/t2.xlsx\r\nTemplate2=" + dir.path() +
                 "/t2.xlsx\r\ntemplate_graph_num=-2147483648\r\ngraph_template1=" + dir.path() +
                 "/t1.xlsx\r\n[window]\r\nleft=2147483647\r\nwidth=-2147483648\r\n")
                    .toUtf8());
    Settings s;
    IniFile ini(path);
    // The CPU time it takes, which a loaded machine does not stretch: going
    // through the counts one by one would take minutes.
    const double cpu = processCpuSeconds();
    readSettings(ini, s, env());
    EXPECT_LT(processCpuSeconds() - cpu, 5.0);
    // Entry 2 first, then the entry numbered 2147483647; t2.xlsx comes only once although three
    // keys could name it.
    EXPECT_EQ(s.export_templates, QStringList({dir.path() + "/t2.xlsx", dir.path() + "/t1.xlsx"}));
    // A negative graph count gives no graph templates, even with graph_template1 present.
    EXPECT_TRUE(s.graph_export_templates.isEmpty());
    // Left at the largest int with the smallest int as width comes back unchanged, so no sum
    // wrapped into a small or negative position.
    EXPECT_EQ(clampWindowPosition(s.window_left, 1920, s.window_width), std::numeric_limits<int>::max());
}

TEST(Settings, SafeStartResetsOnlyLinkLanguageAndWindow)
{
    // Start values followed by the safe start, with no file read in between.
    Settings s;
    setStartValues(s, env());
    applySafeStart(s);
    EXPECT_EQ(linkStatusText(s), "USB (*)");
    EXPECT_EQ(s.program_language, "-");
    EXPECT_EQ(s.unit_selected, 3);
    EXPECT_EQ(s.window_width, 1024);
    EXPECT_EQ(s.window_height, 550);
    // These keep their start values, which differ from the fallbacks a read of an empty file
    // gives, e.g. rot_speed_samples is 2 here and 100 there.
    EXPECT_EQ(s.play_ok_sound, 1);
    EXPECT_EQ(s.play_ok_file, "/opt/prog/okay.wav");
    EXPECT_EQ(s.rot_speed_samples, 2);
    EXPECT_EQ(s.auto_graph, 0);
    EXPECT_EQ(s.auto_results, 0);
    EXPECT_TRUE(s.auto_save_results_path.isEmpty());
    EXPECT_TRUE(s.transmit_digital_in);
    s.connect_type = 1;
    // Address and port come from start values that match the written defaults ip1 192, ip4 250 and
    // port 10001.
    EXPECT_EQ(linkStatusText(s), "LAN (192.168.1.250:10001)");
}

TEST(Settings, WindowClampAndLanguageDetection)
{
    // 5000 on a 1920 screen with width 1024 gives 896, which is 1920 − 1024; 1920 itself and a
    // negative position come back unchanged.
    EXPECT_EQ(clampWindowPosition(5000, 1920, 1024), 896);
    EXPECT_EQ(clampWindowPosition(1920, 1920, 1024), 1920);
    EXPECT_EQ(clampWindowPosition(-50, 1080, 550), -50);

    struct Lang {
        const char *locale;
        int id;
        const char *language;
    };
    // Each locale maps to an id and each id to a language; fr_RE and fr_HT give English although
    // they are French locales, and ja_JP gives id 0, which also maps to English.
    const Lang langs[] = {{"de_DE", 1031, "Deutsch"},  {"de_AT", 3079, "Deutsch"},
                          {"de_CH", 2055, "Deutsch"},  {"fr_FR", 1036, "Francais"},
                          {"fr_CA", 3084, "Francais"}, {"fr_MA", 14348, "Francais"},
                          {"fr_RE", 8204, "English"},  {"fr_HT", 15372, "English"},
                          {"en_US", 1033, "English"},  {"ja_JP", 0, "English"}};
    for (const Lang &l : langs) {
        EXPECT_EQ(windowsUiLanguageId(l.locale), l.id) << l.locale;
        EXPECT_EQ(languageForUiId(l.id), l.language) << l.locale;
    }
    // An id with no locale in the table above still maps to Francais.
    EXPECT_EQ(languageForUiId(7180), "Francais");

    QTemporaryDir prog;
    // "-" asks for detection, and 3084 leads to Francais only once francais.lan is in the program
    // folder; before that the answer is English.
    EXPECT_EQ(resolveProgramLanguage("-", 3084, prog.path()), "English");
    touch(prog.path() + "/francais.lan");
    EXPECT_EQ(resolveProgramLanguage("-", 3084, prog.path()), "Francais");
    // 8204 stays English even with the language file present.
    EXPECT_EQ(resolveProgramLanguage("-", 8204, prog.path()), "English");
    // A stored name is taken as it stands, file or not.
    EXPECT_EQ(resolveProgramLanguage("Klingon", 3084, prog.path()), "Klingon");
}
