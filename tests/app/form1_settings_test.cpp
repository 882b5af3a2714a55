// The settings file as the running main window reads and writes it, in the
// test's own home folder.
#include "app/ui/key_state.h"
#include "app/ui/unit_main.h"
#include "app/ui/windows.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "results/ui/unit_export.h"
#include "results/ui/unit_graph_export.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

namespace {

// The per-user settings folder: the user app-data folder plus the program base name. The settings
// files checked below are named after the base name, with an instance name added when one is
// given, and sit inside it.
QString userDir()
{
    return paths::userAppDataFolder() + "/" + paths::programBaseName();
}

// The all-users counterpart of userDir, built the same way from the global app-data folder.
QString globalDir()
{
    return paths::globalAppDataFolder() + "/" + paths::programBaseName();
}

// Deletes both folders so that each test, and each case of a loop, starts with no settings file at
// all; otherwise a file written by an earlier run would be read instead of the defaults.
void resetFolders()
{
    QDir(userDir()).removeRecursively();
    QDir(globalDir()).removeRecursively();
}

void writeFile(const QString &path, const QByteArray &content)
{
    // The parent folder has to be made first, because resetFolders has just removed it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // An ASSERT in a void helper leaves only this helper, so the calling test carries on after a
    // failed open.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Starts the main window with the arguments and closes it again.
void runOnce(const QStringList &args, const std::function<void(TForm1 &)> &whileOpen = {})
{
    // The form lives only inside this call, so every file the tests read after runOnce returns was
    // written by the time the window was closed and destroyed.
    TForm1 form(args);
    form.show();
    if (whileOpen)
        whileOpen(form);
    form.close();
}

} // namespace

// With no file in either folder, the window runs on its defaults and writes them to the per-user
// file only; the all-users folder stays empty and no Security section is written.
TEST(Form1Settings, FreshStartWritesTheDefaultsToThePerUserFile)
{
    resetFolders();
    runOnce({}, [](TForm1 &form) {
        EXPECT_EQ(form.panelText(1), "USB (*)");
        EXPECT_EQ(form.settings().program_language, "English");
        EXPECT_EQ(form.settings().auto_graph, 1);
        EXPECT_EQ(form.settings().rot_speed_samples, 100);
        EXPECT_EQ(form.settings().auto_save_results_path, paths::documentsFolder());
    });
    // Without "/i:" the file name is just the base name plus ".ini".
    const QString file = userDir() + "/" + paths::programBaseName() + ".ini";
    ASSERT_TRUE(QFileInfo::exists(file));
    IniFile ini(file);
    // The next test writes "[Connection]" and reads it back as "connection", so these lookups rely
    // on section names being matched without regard to case.
    EXPECT_EQ(ini.readInteger("connection", "port", 0), 10001);
    EXPECT_EQ(ini.readString("program", "language", ""), "English");
    EXPECT_EQ(ini.readInteger("options", "visible_items_values", 0), 16352);
    EXPECT_EQ(ini.readString("barcode", "prefix", "x"), "");
    EXPECT_EQ(ini.readInteger("QS", "item_angle_3", 0), 1);
    EXPECT_EQ(ini.readString("QR", "mask20", ""), "*");
    EXPECT_TRUE(ini.valueExists("window", "width"));
    EXPECT_FALSE(ini.valueExists("Security", "allow_supervisor"));
    EXPECT_FALSE(QFileInfo::exists(globalDir() + "/" + paths::programBaseName() + ".ini"));
}

TEST(Form1Settings, InstanceAndGlobalFileChoice)
{
    const QString base = paths::programBaseName();
    struct Case {
        const char *name;
        QStringList args;
        QString existing;
        const char *panel1;
        QString written;
    };
    // Each case gives the arguments, the file that exists before the start, the panel text it must
    // lead to, and the file expected after the close. For example, "/i:line2" reads base.ini but
    // writes baseline2.ini, so the instance starts from the base file's values.
    const Case cases[] = {
        {"new instance starts from the base file",
         {"/i:line2"},
         userDir() + "/" + base + ".ini",
         "LAN (10.0.0.7:10002)",
         userDir() + "/" + base + "line2.ini"},
        {"global without its file reads the per-user file",
         {"/global"},
         userDir() + "/" + base + ".ini",
         "LAN (10.0.0.7:10002)",
         globalDir() + "/" + base + ".ini"},
        {"global instance",
         {"/global", "/i:a"},
         globalDir() + "/" + base + "a.ini",
         "LAN (10.0.0.7:10002)",
         globalDir() + "/" + base + "a.ini"},
    };
    for (const Case &c : cases) {
        resetFolders();
        writeFile(c.existing,
                  "[Connection]\r\nConnect_Type=1\r\nip1=10\r\nip2=0\r\nip3=0\r\nip4=7\r\nport=10002\r\n"
                  "[Security]\r\nallow_supervisor=1\r\n");
        runOnce(c.args, [&](TForm1 &form) { EXPECT_EQ(form.panelText(1), c.panel1) << c.name; });
        ASSERT_TRUE(QFileInfo::exists(c.written)) << c.name;
        IniFile written(c.written);
        EXPECT_EQ(written.readInteger("connection", "port", 0), 10002) << c.name;
        // The file read stays as it was unless it is the one written.
        if (c.written != c.existing)
            EXPECT_EQ(IniFile(c.existing).keys("connection").size(), 6) << c.name;
        else
            EXPECT_EQ(written.readInteger("Security", "allow_supervisor", 0), 1) << c.name;
    }
}

TEST(Form1Settings, SafeStartIgnoresTheFileAndWritesItsValuesAtTheClose)
{
    resetFolders();
    const QString file = userDir() + "/" + paths::programBaseName() + ".ini";
    writeFile(file,
              "[connection]\r\nconnect_type=1\r\nport=1\r\n[options]\r\nauto_graph=1\r\nauto_results=1\r\n"
              "[Security]\r\nallow_supervisor=1\r\n[program]\r\nlanguage=Klingon\r\n");
    // The modifiers are forced before the window is built, because the safe start is decided while
    // the form starts up. They are cleared inside the callback so that nothing after the start
    // sees them.
    overrideKeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier);
    runOnce({}, [](TForm1 &form) {
        overrideKeyboardModifiers(std::nullopt);
        EXPECT_EQ(form.panelText(1), "USB (*)");
        EXPECT_EQ(form.settings().auto_graph, 0);
        EXPECT_EQ(form.settings().auto_results, 0);
        EXPECT_EQ(form.settings().play_ok_sound, 1);
        EXPECT_EQ(form.settings().program_language, "English");
        EXPECT_TRUE(form.settings().auto_save_results_path.isEmpty());
        EXPECT_EQ(form.x(), 0);
        EXPECT_EQ(form.y(), 0);
    });
    // At the close the safe-start defaults replace the file's values (connect_type 0, port 10001,
    // auto_graph 0), yet allow_supervisor stays as it was written.
    IniFile ini(file);
    EXPECT_EQ(ini.readInteger("connection", "connect_type", -1), 0);
    EXPECT_EQ(ini.readInteger("connection", "port", 0), 10001);
    EXPECT_EQ(ini.readInteger("options", "auto_graph", -1), 0);
    EXPECT_EQ(ini.readInteger("Security", "allow_supervisor", 0), 1);
}

TEST(Form1Settings, WindowPositionBeyondTheDesktopMovesBack)
{
    resetFolders();
    const QSize desk = QGuiApplication::primaryScreen()->virtualSize();
    writeFile(userDir() + "/" + paths::programBaseName() + ".ini",
              QStringLiteral("[window]\r\nleft=%1\r\ntop=%2\r\nwidth=1400\r\nheight=720\r\n")
                  .arg(desk.width() + 500)
                  .arg(desk.height())
                  .toLatin1());
    runOnce({}, [&](TForm1 &form) {
        // left = desk width + 500 lies beyond the desktop, so the window moves back until its
        // 1400-pixel width ends at the right edge. top = desk height is equal to the height, not
        // beyond it, and stays.
        EXPECT_EQ(form.x(), desk.width() - 1400);
        EXPECT_EQ(form.y(), desk.height()); // equal is not beyond
    });
}

TEST(Form1Settings, TemplateListsOfBothExportWindows)
{
    resetFolders();
    QTemporaryDir dir;
    for (const char *name : {"a.xlsx", "b.xlsx", "g.xlsx"})
        writeFile(dir.path() + "/" + name, "x");
    const QString file = userDir() + "/" + paths::programBaseName() + ".ini";
    // Five template entries: a.xlsx exists, template2 is empty, gone.xlsx is missing, b.xlsx
    // exists and template5 is "/unread". Only a and b end up in the list, so the count is 2 and
    // the current text is b.
    writeFile(file, ("[export]\r\ntemplate_num=5\r\ntemplate1=" + dir.path() +
                     "/a.xlsx\r\ntemplate2=\r\n"
                     "template3=" +
                     dir.path() + "/gone.xlsx\r\ntemplate4=" + dir.path() +
                     "/b.xlsx\r\n"
                     "template5=/unread\r\ntemplate_graph_num=1\r\ngraph_template1=" +
                     dir.path() + "/g.xlsx\r\n")
                        .toUtf8());
    // Builds the program's windows (Form1, form_export, form_graph_export) with no arguments.
    // destroyWindows at the end tears them down before the file is read back.
    createWindows({});
    // The export windows' template lists (added here while those windows lack them).
    auto listOf = [](QWidget *window, QComboBox *&slot) {
        if (!slot) {
            slot = new QComboBox(window);
            slot->setObjectName("xComboBoxTemplate");
        }
        return slot;
    };
    QComboBox *results = listOf(form_export, form_export->xComboBoxTemplate);
    QComboBox *curves = listOf(form_graph_export, form_graph_export->xComboBoxTemplate);
    // The lists are counted only after show, so they are filled by the time the window is shown.
    Form1->show();
    EXPECT_EQ(results->count(), 2);
    EXPECT_EQ(results->currentText(), dir.path() + "/b.xlsx"); // the last one added
    EXPECT_EQ(curves->count(), 1);
    // Added after loading, so at the close the list holds a, b and new, which are written as
    // template1 to template3.
    results->addItem(dir.path() + "/new.xlsx");
    Form1->close();
    destroyWindows();

    IniFile ini(file);
    // template_num drops to 3. template5 keeps "/unread" because only the first three entries are
    // rewritten.
    EXPECT_EQ(ini.readInteger("export", "template_num", 0), 3);
    EXPECT_EQ(ini.readString("export", "template2", ""), dir.path() + "/b.xlsx");
    EXPECT_EQ(ini.readString("export", "template3", ""), dir.path() + "/new.xlsx");
    EXPECT_EQ(ini.readString("export", "template5", ""), "/unread");
    EXPECT_EQ(ini.readInteger("export", "template_graph_num", 0), 1);
}
