/*
 * Tests the language files: fixed-column lines that rename controls in live windows by their
 * object names, set message-table texts and store step-group headers for each step type. Each test
 * first builds a Windows set so that the named windows and controls exist when the lines are
 * applied. applyLanguageLines stops at the first line it cannot apply and reports it. A
 * sensor-kind mark chooses which lines apply for a given unit type. The other direction is covered
 * too: readLanguageFile handles byte-order marks and the ANSI code page, masterLanguageLines and
 * writeLanguageFile produce the master file, and readReferenceKeys filters a difference file.
 */
#include "app/language_file.h"
#include "app/messages.h"
#include "app/ui/language_ui.h"
#include "app/ui/radio_group.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

namespace {

// A line at the fixed columns.
QString line(const char *kind, const char *window, const char *mark, const char *component,
             const QString &text)
{
    // The columns are: kind in 0–1, window in 2–31, mark in 32–33, component in 34–63, and text
    // from 64 onward. That is why ColumnsAndSkipRules finds the mark with mid(32, 2).
    // leftJustified only pads, so a longer name would shift every later column.
    return QString::fromLatin1(kind).leftJustified(2, u' ') +
           QString::fromLatin1(window).leftJustified(30, u' ') +
           QString::fromLatin1(mark).leftJustified(2, u' ') +
           QString::fromLatin1(component).leftJustified(30, u' ') + text;
}

// Two small windows with one control of every kind a language file names.
struct Windows {
    // The two top-level windows are owned through unique_ptr; every other control belongs to them
    // through its Qt parent. The raw pointers therefore stay valid exactly as long as this struct
    // lives, and each test or case builds a fresh set.
    std::unique_ptr<QMainWindow> main{new QMainWindow};
    std::unique_ptr<QWidget> settings{new QWidget};
    QLabel *label, *xlabel, *unitLabel, *settingsLabel;
    QPushButton *button;
    QGroupBox *group, *stepGroup;
    RadioGroup *radio;
    QComboBox *combo;
    QListWidget *checkList;
    QCheckBox *check;
    QTabWidget *tabs;
    QMenu *menu;
    QAction *action;

    Windows()
    {
        main->setObjectName("Form1");
        main->setWindowTitle("spindora QX");
        auto *central = new QWidget(main.get());
        auto *lay = new QVBoxLayout(central);
        main->setCentralWidget(central);
        // Every control gets an object name, because language lines reach controls only by window
        // name and object name.
        auto add = [&](auto *w, const char *name) {
            w->setObjectName(name);
            lay->addWidget(w);
            return w;
        };
        label = add(new QLabel("Torque"), "Label1");
        // xLabel2, lu_pp_08, cb_enabled and clb_items are names the master file leaves out, as
        // ColumnsAndSkipRules checks, even though lines naming cb_enabled and clb_items are still
        // applied.
        xlabel = add(new QLabel("serial"), "xLabel2");
        unitLabel = add(new QLabel("Nm"), "lu_pp_08");
        button = add(new QPushButton("Connect"), "BtnConnect");
        group = add(new QGroupBox("Options"), "GroupBox1");
        // The last four characters of a gb_sp_ name are read as a hexadecimal column of GbHeaders,
        // so this group is column 4.
        stepGroup = add(new QGroupBox("Torque"), "gb_sp_0004");
        radio = add(new RadioGroup, "rg_mode");
        radio->setTitle("Mode");
        radio->setItems({"a", "b", "c"});
        combo = add(new QComboBox, "cb_unit");
        combo->addItems({"Nm", "Ncm", "kgcm"});
        checkList = add(new QListWidget, "clb_items");
        checkList->addItems({"one", "two"});
        check = add(new QCheckBox("Enabled"), "cb_enabled");
        tabs = add(new QTabWidget, "PageControl1");
        auto *page = new QWidget;
        page->setObjectName("TabSheet1");
        tabs->addTab(page, "Graph");
        menu = main->menuBar()->addMenu("Extras");
        menu->setObjectName("Extras1");
        action = menu->addAction("Normal");
        action->setObjectName("Normal1");
        // A parentless-looking popup menu: its action Delete1 gets a master line, but the menu
        // PopupMenu1 itself does not.
        auto *popup = new QMenu(main.get());
        popup->setObjectName("PopupMenu1");
        popup->addAction("Delete")->setObjectName("Delete1");

        settings->setObjectName("form_settings");
        settings->setWindowTitle("Settings");
        settingsLabel = new QLabel("Port", settings.get());
        settingsLabel->setObjectName("Label5");
    }
};

// Applies the lines to the real widgets. When application stops, failed receives the line that
// could not be applied.
bool apply(const QStringList &lines, int unit_type, MessageTable &m, GbHeaders &g, QString *failed = nullptr)
{
    WidgetLanguageTarget target;
    return applyLanguageLines(lines, unit_type, m, g, target, failed);
}

} // namespace

TEST(LanguageFile, LinesOfEveryKindReachTheNamedControls)
{
    Windows w;
    MessageTable m;
    m.setDefaults();
    GbHeaders g;
    // The S lines take their number from the component column. "12" is decimal, "0x2B" is 43,
    // "901" lies beyond the table yet does not fail, and an empty number means entry 0. The
    // unknown kind "Q", the line cut to 20 characters, the comment and the empty line are all
    // passed over without failing.
    const QStringList lines = {
        line("F", "form_settings", "X", "form_settings", "Einstellungen"),
        line("F", "Form1", "X", "", "Haupt"),
        line("L", "Form1", "X", "Label1", "Drehmoment"),
        line("B", "Form1", "X", "BtnConnect", "Verbinden"),
        line("G", "Form1", "X", "GroupBox1", "Optionen"),
        line("T", "Form1", "X", "TabSheet1", "Kurve"),
        line("X", "Form1", "X", "cb_enabled", "Aktiv"),
        line("M", "Form1", "X", "Extras1", "Extras!"),
        line("M", "Form1", "X", "Normal1", "Normal!"),
        line("R", "Form1", "X", "rg_mode", "Modus;A;B"),
        line("C", "Form1", "X", "cb_unit", "x;y"),
        line("Y", "Form1", "X", "clb_items", "eins"),
        line("S", "", "X", "12", "Meine IP"),
        line("S", "", "X", "0x2B", "Winkel"),
        line("S", "", "X", "901", "never"),
        line("S", "", "X", "", "entry zero"),
        line("Q", "nowhere", "X", "nothing", "unknown kinds do nothing"),
        line("L", "Form1", "X", "Label1", "").left(20), // too short for a mark
        "; a comment line",
        "",
    };
    QString failed;
    ASSERT_TRUE(apply(lines, 0, m, g, &failed)) << failed.toStdString();
    EXPECT_EQ(w.settings->windowTitle(), "Einstellungen");
    EXPECT_EQ(w.main->windowTitle(), "Haupt");
    EXPECT_EQ(w.label->text(), "Drehmoment");
    EXPECT_EQ(w.button->text(), "Verbinden");
    EXPECT_EQ(w.group->title(), "Optionen");
    EXPECT_EQ(w.tabs->tabText(0), "Kurve");
    EXPECT_EQ(w.check->text(), "Aktiv");
    EXPECT_EQ(w.menu->title(), "Extras!");
    EXPECT_EQ(w.action->text(), "Normal!");
    EXPECT_EQ(w.radio->title(), "Modus");
    // The first field of an R text is the title; the rest replace items in order, so the third
    // item keeps "c".
    EXPECT_EQ(w.radio->items(), QStringList({"A", "B", "c"}));
    // Unlike the radio group, a C text replaces the whole item list, so three items become two.
    EXPECT_EQ(w.combo->count(), 2);
    EXPECT_EQ(w.combo->itemText(1), "y");
    // A Y text replaces items from the top only; the second item keeps "two".
    EXPECT_EQ(w.checkList->item(0)->text(), "eins");
    EXPECT_EQ(w.checkList->item(1)->text(), "two");
    EXPECT_EQ(m[12], "Meine IP");
    EXPECT_EQ(m[43], "Winkel");
    EXPECT_EQ(m[0], "entry zero");
}

TEST(LanguageFile, MarksFollowTheSensorKind)
{
    Windows w;
    MessageTable m;
    GbHeaders g;
    const QStringList lines = {
        line("L", "Form1", "T", "Label1", "Drehmoment"), line("B", "Form1", "F", "BtnConnect", "Kraft"),
        line("G", "Form1", "t", "GroupBox1", "lower-case mark"),
        line("G", "Form1", "XX", "GroupBox1", "two letters"), line("S", "", "F", "5", "force only")};
    // With unit type 0, lines marked "X" and "T" apply while "F" lines are skipped. The lower-case
    // "t" and the two-letter "XX" match no mark, so the group keeps "Options".
    ASSERT_TRUE(apply(lines, 0, m, g));
    EXPECT_EQ(w.label->text(), "Drehmoment");
    EXPECT_EQ(w.button->text(), "Connect");
    EXPECT_EQ(w.group->title(), "Options");
    EXPECT_TRUE(m[5].isEmpty());
    // A force sensor then gets the "F" lines on top; the torque wording stays.
    ASSERT_TRUE(apply(lines, 1, m, g));
    EXPECT_EQ(w.label->text(), "Drehmoment");
    EXPECT_EQ(w.button->text(), "Kraft");
    EXPECT_EQ(m[5], "force only");
}

TEST(LanguageFile, StepGroupCaptionsPerStepType)
{
    Windows w;
    MessageTable m;
    GbHeaders g;
    // With three texts, step type 0 gets the first, type 1 the second, and types 2 to 8 the last.
    // The control then shows the text of type 8.
    ASSERT_TRUE(apply({line("G", "Form1", "X", "gb_sp_0004", "Zero;One;Rest")}, 0, m, g));
    EXPECT_EQ(g.at(0, 4), "Zero");
    EXPECT_EQ(g.at(1, 4), "One");
    for (int t = 2; t <= 8; ++t)
        EXPECT_EQ(g.at(t, 4), "Rest") << t;
    EXPECT_EQ(w.stepGroup->title(), "Rest");
    // A single text fills every step type from 0 to 8.
    ASSERT_TRUE(apply({line("G", "Form1", "X", "gb_sp_0004", "Whole")}, 0, m, g));
    for (int t = 0; t <= 8; ++t)
        EXPECT_EQ(g.at(t, 4), "Whole") << t;
    EXPECT_EQ(w.stepGroup->title(), "Whole");

    // Another window's group named alike is only that group.
    auto *speed = new QGroupBox("Speed measurement", w.settings.get());
    speed->setObjectName("gb_speed_samples");
    ASSERT_TRUE(apply({line("G", "form_settings", "X", "gb_speed_samples", "Drehzahl")}, 0, m, g));
    EXPECT_EQ(speed->title(), "Drehzahl");
    EXPECT_EQ(g.at(0, 0), "");

    GbHeaders direct;
    // "000A" is column 10. The 11 texts go to step types in order, and type 8, the last one kept,
    // gets "9", which is also the text returned for the control.
    EXPECT_EQ(applyStepGroupHeader(direct, "gb_sp_000A", "1;2;3;4;5;6;7;8;9;10;11"), "9");
    EXPECT_EQ(direct.at(8, 10), "9");
    // A column that is not hexadecimal falls back to column 0, and a single text reaches every
    // type there, for example type 3.
    applyStepGroupHeader(direct, "gb_sp_00zz", "bad hex");
    EXPECT_EQ(direct.at(3, 0), "bad hex");
}

TEST(LanguageFile, LoadingStopsAtTheFirstLineThatCannotBeApplied)
{
    struct Case {
        const char *name;
        QString bad;
    };
    // Four ways a line fails: an unknown window, an unknown component, four radio items for a
    // group of three, and three check-list items for a list of two. The line before the failure
    // stays applied and the line after it is never reached.
    const Case cases[] = {
        {"missing window", line("L", "form_nowhere", "X", "Label1", "x")},
        {"missing component", line("L", "Form1", "X", "NoSuchLabel", "x")},
        {"radio items beyond the group", line("R", "Form1", "X", "rg_mode", "Modus;A;B;C;D")},
        {"check list items beyond the list", line("Y", "Form1", "X", "clb_items", "1;2;3")},
    };
    for (const Case &c : cases) {
        Windows w;
        MessageTable m;
        GbHeaders g;
        QString failed;
        const QStringList lines = {line("L", "Form1", "X", "Label1", "before"), c.bad,
                                   line("B", "Form1", "X", "BtnConnect", "after")};
        EXPECT_FALSE(apply(lines, 0, m, g, &failed)) << c.name;
        EXPECT_EQ(failed, c.bad) << c.name;
        EXPECT_EQ(w.label->text(), "before") << c.name;
        EXPECT_EQ(w.button->text(), "Connect") << c.name;
    }
    // A line of another mark never fails, whatever it names.
    Windows w;
    MessageTable m;
    GbHeaders g;
    // A line whose mark does not fit the unit type is dropped before its window is looked up, so
    // it cannot fail.
    EXPECT_TRUE(apply({line("L", "form_nowhere", "F", "Label1", "x")}, 0, m, g));
    // A missing file is a failure with no line.
    QString failed = "x";
    // A file that cannot be read fails too, and failed is cleared to empty because no line is to
    // blame.
    EXPECT_FALSE(applyLanguageFile("/nonexistent/English.lan", 0, m, g, &failed));
    EXPECT_TRUE(failed.isEmpty());
}

TEST(LanguageFile, ReadsByteOrderMarksAndTheAnsiCodePage)
{
    QTemporaryDir dir;
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const QString expected = QString::fromUtf8("S Form1 \xc3\xa4\xe2\x82\xac");
    // Without a byte-order mark the bytes are read as Windows-1252, where E4 is ä and 80 is €.
    // CRLF and LF both end lines, and a final newline adds no empty line. In the UTF-16 case
    // "\r\nnext" is 6 code units, so the byte length is (size + 6) × 2.
    const Case cases[] = {
        {"ansi", QByteArray("S Form1 \xe4\x80\r\nnext")},
        {"utf8", QByteArray("\xEF\xBB\xBFS Form1 \xc3\xa4\xe2\x82\xac\nnext\n")},
        {"utf16le", QByteArray("\xFF\xFE", 2) +
                        QByteArray(reinterpret_cast<const char *>((expected + "\r\nnext").utf16()),
                                   (expected.size() + 6) * 2)},
    };
    for (const Case &c : cases) {
        const QString path = dir.path() + "/" + c.name + ".lan";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(c.bytes);
        f.close();
        QStringList lines;
        ASSERT_TRUE(readLanguageFile(path, &lines)) << c.name;
        EXPECT_EQ(lines, QStringList({expected, "next"})) << c.name;
    }
}

TEST(MasterLanguageFile, ColumnsAndSkipRules)
{
    Windows w;
    MessageTable m;
    m.setDefaults();
    m.set(700, "sequencer text");
    // Entry 700 is set, yet no line is written for it: the table lines end at 0407.
    const QStringList lines = masterLanguageLines(m);

    // Exact columns, checked against literal lines.
    EXPECT_TRUE(lines.contains("L Form1                         X Label1                        Torque"));
    EXPECT_TRUE(lines.contains("F form_settings                 X form_settings                 Settings"));
    EXPECT_TRUE(
        lines.contains("S Form1                         X 0012                          My IP-Adress"));
    EXPECT_TRUE(lines.contains("R Form1                         X rg_mode                       Mode;a;b;c"));
    EXPECT_TRUE(
        lines.contains("C Form1                         X cb_unit                       Nm;Ncm;kgcm"));
    EXPECT_TRUE(lines.contains("G Form1                         X gb_sp_0004                    Torque"));
    EXPECT_TRUE(lines.contains("T Form1                         X TabSheet1                     Graph"));
    EXPECT_TRUE(lines.contains("M Form1                         X Extras1                       Extras"));
    EXPECT_TRUE(lines.contains("M Form1                         X Normal1                       Normal"));
    EXPECT_TRUE(lines.contains("B Form1                         X BtnConnect                    Connect"));
    EXPECT_TRUE(lines.contains("M Form1                         X Delete1                       Delete"));

    const QString all = lines.join('\n');
    // Besides the listed components, neither Qt's internal "qt_" objects nor a title line for the
    // main window appear in the master file.
    for (const char *never :
         {"xLabel2", "lu_pp_08", "cb_enabled", "clb_items", "F Form1", "0700", "qt_", "PopupMenu1"})
        EXPECT_FALSE(all.contains(never)) << never;
    // Windows in creation order, the main window's components first; table last, in rising order.
    EXPECT_LT(all.indexOf("Label1"), all.indexOf("form_settings"));
    EXPECT_LT(all.indexOf("X 0000"), all.indexOf("X 0001"));
    EXPECT_TRUE(lines.last().startsWith("S Form1                         X 0407"));
    // Every master line carries the neutral mark "X" in columns 32–33.
    for (const QString &l : lines)
        EXPECT_EQ(l.mid(32, 2), "X ") << l.toStdString();
}

TEST(MasterLanguageFile, WrittenFileLoadsBackWithoutChange)
{
    Windows w;
    MessageTable m;
    m.setDefaults();
    m.set(43, QString::fromUtf8("Angle [\xc2\xb0]"));
    QTemporaryDir dir;
    const QString path = dir.path() + "/master.lan";
    QString error;
    const QStringList before = masterLanguageLines(m);
    // Passing no key set writes every line.
    ASSERT_TRUE(writeLanguageFile(path, before, nullptr, &error)) << error.toStdString();

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Each line ends in CRLF, the last one included, so the number of CRLFs equals the number of
    // lines.
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), before.size());
    EXPECT_TRUE(bytes.contains("Angle [\xb0]\r\n")); // Windows-1252

    // Every line names something that exists, and applying it changes nothing.
    GbHeaders g;
    QString failed;
    // Applying the master file must succeed for every line, and reading the table back must give
    // the same lines: the file is a complete, loss-free round trip.
    ASSERT_TRUE(applyLanguageFile(path, 0, m, g, &failed)) << failed.toStdString();
    EXPECT_EQ(masterLanguageLines(m), before);
}

TEST(MasterLanguageFile, DifferenceHoldsOnlyKeysTheReferenceLacks)
{
    Windows w;
    MessageTable m;
    m.setDefaults();
    QTemporaryDir dir;
    const QString ref = dir.path() + "/english.lan";
    {
        QFile f(ref);
        f.open(QIODevice::WriteOnly);
        // Same keys with other texts and another case; the text plays no part.
        f.write("l form1                         x label1                        Anything\r\n"
                "S Form1                         X 0012                          Other text\r\n");
    }
    // Keys are compared on kind, window, mark and component without regard to case; the text
    // column plays no part. Both reference lines therefore remove their master lines, leaving the
    // count two lower.
    const QSet<QString> keys = readReferenceKeys(ref);
    const QString diff = dir.path() + "/masterdiff.lan";
    ASSERT_TRUE(writeLanguageFile(diff, masterLanguageLines(m), &keys, nullptr));
    QStringList lines;
    ASSERT_TRUE(readLanguageFile(diff, &lines));
    EXPECT_EQ(lines.size(), masterLanguageLines(m).size() - 2);
    EXPECT_FALSE(lines.join('\n').contains(" Label1 "));
    EXPECT_FALSE(lines.join('\n').contains("X 0012"));
    EXPECT_TRUE(lines.join('\n').contains("X 0011"));
    // Without a reference everything is written.
    EXPECT_TRUE(readReferenceKeys(dir.path() + "/missing.lan").isEmpty());
}
