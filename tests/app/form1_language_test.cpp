// Language files in the running program: every window created as at start,
// lines applied to them by name, and the master file written from them.
#include "app/language_file.h"
#include "app/step_tab_order.h"
#include "app/ui/language_ui.h"
#include "app/ui/unit_dio.h"
#include "app/ui/unit_error.h"
#include "app/ui/unit_main.h"
#include "app/ui/windows.h"
#include "link/param_page_design.h"
#include "link/ui/param_pages.h"
#include "link/ui/param_step_button.h"
#include "platform/paths.h"
#include "results/result_table_model.h"
#include "results/ui/chart_view.h"
#include "results/ui/curve_controls.h"
#include "results/ui/result_controls.h"
#include "results/ui/unit_values.h"
#include "sequencer/ui/colour_picker.h"
#include "sequencer/ui/unit_seq_edit.h"
#include "support/connected_window.h"
#include "support/desktop_opener.h"
#include "support/modal_closer.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>

namespace {

QString line(const char *kind, const char *window, const char *component, const QString &text)
{
    return QString::fromLatin1(kind).leftJustified(2, u' ') +
           QString::fromLatin1(window).leftJustified(30, u' ') + QStringLiteral("X ") +
           QString::fromLatin1(component).leftJustified(30, u' ') + text;
}

// A language file of its own in the program folder (shared by test
// processes running at the same time, hence the unique name).
struct ProgramFolderLanguage {
    QString name = QStringLiteral("test_lang_%1").arg(QCoreApplication::applicationPid());
    QString path = paths::programFolder() + "/" + name + ".lan";
    explicit ProgramFolderLanguage(const QStringList &lines)
    {
        QString error;
        EXPECT_TRUE(writeLanguageFile(path, lines, nullptr, &error)) << error.toStdString();
    }
    ~ProgramFolderLanguage() { QFile::remove(path); }
};

// Answers the next modal message box with OK and returns its text.
QString answerNextMessageBox(const std::function<void()> &action)
{
    QString text;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    poll.start(5);
    action();
    return text;
}

// Stands in for the desktop services' own way of opening files: Qt hands
// it every URL that QDesktopServices::openUrl would open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

struct AllWindows {
    AllWindows()
    {
        createWindows({});
        Form1->show();
    }
    ~AllWindows()
    {
        Form1->close();
        destroyWindows();
    }
};

} // namespace

TEST(Form1Language, LinesReachEveryWindowAndPanelFiveFollowsTheTable)
{
    AllWindows windows;
    ProgramFolderLanguage lan({line("S", "", "12", "Meine IP"),
                               line("F", "form_dio", "form_dio", "Digitale E/A"),
                               line("B", "form_error", "btnclear", QString::fromUtf8("L\xc3\xb6schen")),
                               line("M", "Form1", "About1",
                                    QString::fromUtf8("\xc3\x9c"
                                                      "ber spindora")),
                               line("S", "", "80", "Drehmoment / Zeit")});
    Form1->loadlanguage(lan.name);
    // The table's text, a blank and this PC's address.
    EXPECT_TRUE(QRegularExpression(R"(^Meine IP \d+\.\d+\.\d+\.\d+$)").match(Form1->panelText(5)).hasMatch())
        << Form1->panelText(5).toStdString();
    EXPECT_EQ(form_dio->windowTitle(), "Digitale E/A");
    EXPECT_EQ(form_error->btnclear->text(), QString::fromUtf8("L\xc3\xb6schen"));
    EXPECT_EQ(Form1->shell_ui().About1->text(), QString::fromUtf8("\xc3\x9c"
                                                                  "ber spindora"));
    EXPECT_EQ(Form1->message_text(80), "Drehmoment / Zeit");
}

TEST(Form1Language, FailureStopsTheLoadWithAMessageAndPanelFiveIsStillSet)
{
    AllWindows windows;
    ProgramFolderLanguage lan({line("S", "", "12", "Meine IP"), line("L", "Form1", "NoSuchLabel", "x"),
                               line("F", "form_dio", "form_dio", "never")});
    const QString text = answerNextMessageBox([&] { Form1->loadlanguage(lan.name); });
    EXPECT_EQ(text, "Language file not found!");
    EXPECT_EQ(form_dio->windowTitle(), "Digital I/O");
    EXPECT_TRUE(Form1->panelText(5).startsWith("Meine IP "));

    const QString missing = answerNextMessageBox([&] { Form1->loadlanguage("no_such_language"); });
    EXPECT_EQ(missing, "Language file not found!");
}

// Guards the naming contract: the shipped English file still fits the
// windows (checked before the main window loads it at its show, where a
// misfit would stop at a message box), and every line of the master file
// names something that exists, so loading it back changes nothing.
TEST(Form1Language, EnglishFileFitsAndTheMasterFileLoadsBackUnchanged)
{
    createWindows({});
    QString failed;
    const QString english = paths::findInProgramFolder("English.lan");
    const bool englishFits = applyLanguageFile(english, 0, Form1->Messages(), Form1->gb_headers(), &failed);
    if (!englishFits) {
        destroyWindows();
        FAIL() << "English.lan no longer fits the windows at: " << failed.toStdString();
    }
    Form1->show();

    const QStringList before = masterLanguageLines(Form1->Messages());
    QTemporaryDir dir;
    const QString master = dir.path() + "/master.lan";
    ASSERT_TRUE(writeLanguageFile(master, before, nullptr, nullptr));
    EXPECT_TRUE(applyLanguageFile(master, 0, Form1->Messages(), Form1->gb_headers(), &failed))
        << failed.toStdString();
    EXPECT_EQ(masterLanguageLines(Form1->Messages()), before);
    // Both kinds of window line: the main window has none, the others one each.
    EXPECT_FALSE(before.join('\n').contains("F Form1 "));
    EXPECT_TRUE(before.contains(line("F", "form_about", "form_about", "About")));
    EXPECT_TRUE(before.contains(line("B", "form_error", "btnok", "OK")));

    // The English file holds the whole message table: a text added to the
    // program without its English line would be missing from every file
    // drawn from the English one.
    QStringList englishLines;
    ASSERT_TRUE(readLanguageFile(english, &englishLines));
    QSet<QString> englishKeys;
    for (const QString &l : englishLines)
        englishKeys.insert(l.left(64).toUpper());
    for (const QString &l : before) {
        if (l.startsWith(u'S')) {
            EXPECT_TRUE(englishKeys.contains(l.left(64).toUpper())) << l.toStdString();
        }
    }

    // SPINDORA_WRITE_ENGLISH_LAN=<path> writes this master file, from which
    // the shipped English file is drawn (README, "Languages").
    const QString regenerate = qEnvironmentVariable("SPINDORA_WRITE_ENGLISH_LAN");
    if (!regenerate.isEmpty()) {
        EXPECT_TRUE(writeLanguageFile(regenerate, before, nullptr, nullptr));
    }
    Form1->close();
    destroyWindows();
}

// The shipped English file names each value box of the main window and the
// values window after what the status answers write into its label.
TEST(Form1Language, ValueBoxesCaptionedByWhatTheyShow)
{
    AllWindows windows;
    ASSERT_EQ(Form1->settings().program_language, "English");
    const std::pair<int, const char *> boxes[] = {
        {0, "Program"},       {1, "Status"},          {2, "Torque"},         {3, "Angle"},
        {4, "Speed"},         {5, "Total Torque"},    {6, "Total Angle"},    {7, "Total Time"},
        {8, "Torque Step 1"}, {9, "Angle Step 1"},    {10, "Time Step 1"},   {31, "Time Step 8"},
        {32, "Channel 2"},    {33, "Channel 2 Max."}, {34, "Depth Angle 1"}, {41, "Depth Angle 8"},
    };
    for (QWidget *window : {static_cast<QWidget *>(Form1), static_cast<QWidget *>(form_values)}) {
        for (const auto &[i, caption] : boxes) {
            const auto *gb = window->findChild<QGroupBox *>(QStringLiteral("gb%1").arg(i));
            ASSERT_NE(gb, nullptr) << window->objectName().toStdString() << " " << i;
            EXPECT_EQ(gb->title(), caption) << window->objectName().toStdString() << " " << i;
        }
    }
}

// The sequencer's bit-check window and check-log questions have no built-in
// text; the English file gives them theirs.
TEST(Form1Language, EnglishFileGivesTheSequencerItsTexts)
{
    AllWindows windows;
    for (int i = 723; i <= 727; ++i)
        EXPECT_FALSE(Form1->message_text(i).isEmpty()) << i;
}

// A language file renames the items of a list; what an item stands for
// stays. The editor's circle colours keep their colours and swatches after
// the English file (or any translation of it) has named them.
TEST(Form1Language, RenamedColourItemsKeepTheirColours)
{
    AllWindows windows;
    ColourPicker *colours = form_seq_edit->cb_circle_color;
    ASSERT_EQ(colours->count(), 13);
    EXPECT_EQ(colours->itemText(9), "Blue");
    EXPECT_FALSE(colours->itemIcon(9).isNull());
    colours->setCurrentIndex(9);
    emit colours->activated(9);
    EXPECT_EQ(colours->selected(), 0xFF0000); // blue as $BBGGRR
    colours->setSelected(0x00FFFF);
    EXPECT_EQ(colours->currentText(), "Yellow");

    ProgramFolderLanguage lan({line("C", "form_seq_edit", "cb_circle_color", "Schwarz;Kastanie;Oliv")});
    Form1->loadlanguage(lan.name);
    ASSERT_EQ(colours->count(), 3);
    colours->setSelected(0x008080);
    EXPECT_EQ(colours->currentText(), "Oliv");
    colours->setSelected(0x00FFFF); // no item of the file's three
    EXPECT_EQ(colours->currentIndex(), -1);
    EXPECT_EQ(colours->selected(), 0x00FFFF);
}

TEST(Form1Language, MasterMenuItemsWriteIntoTheProgramFolder)
{
    AllWindows windows;
    EXPECT_FALSE(Form1->shell_ui().CreateMasterLanguageFile1->menuAction()->isVisible());
    const QString master = paths::programFolder() + "/master.lan";
    QFile::remove(master);
    Form1->shell_ui().Normal1->trigger();
    QStringList lines;
    ASSERT_TRUE(readLanguageFile(master, &lines));
    EXPECT_EQ(lines, masterLanguageLines(Form1->Messages()));
    QFile::remove(master);
}

// The boxes of the step tabs 2 to 16 are made when a tab is first shown,
// titled like the first tab's; a language line that names one makes them.
TEST(Form1Language, StepTabsMadeWhenFirstShownStillTakeTheirLines)
{
    AllWindows windows;
    ParamPages &p = Form1->pages();
    ASSERT_EQ(p.pg_sp_00->count(), 17); // "General" and "Step 1" to "Step 16"
    EXPECT_EQ(p.step[5][3].gb, nullptr);

    p.pg_sp_00->setCurrentWidget(p.s_tab_set[5]);
    ASSERT_NE(p.step[5][3].gb, nullptr);
    EXPECT_EQ(p.step[5][3].gb->parentWidget(), p.s_tab_set[5]);
    EXPECT_EQ(p.step[5][3].gb->title(), p.step[0][3].gb->title());
    EXPECT_EQ(p.step[6][3].gb, nullptr);

    ProgramFolderLanguage lan({line("B", "Form1", "bu_sp_0A03", "Up"), line("S", "", "80", "Torque!")});
    EXPECT_EQ(answerNextMessageBox([&] { Form1->loadlanguage(lan.name); }), QString());
    ASSERT_NE(p.step[10][3].bu, nullptr);
    EXPECT_EQ(p.step[10][3].bu->text(), "Up");
    EXPECT_EQ(Form1->message_text(80), "Torque!"); // the lines after it were applied
}

namespace {

void check_english_captions(bool force)
{
    AllWindows windows;
    ParamPages &p = Form1->pages();
    ParamState &params = Form1->params();
    if (force) {
        // The sensor kind as a refresh learns it; the file applied again
        // for it, as at the end of a load.
        params.calib_params[0x07].Value = 2;
        p.refresh_values();
        ASSERT_EQ(params.units.unit_type, 1);
        Form1->loadlanguage(Form1->settings().program_language);
    }
    std::map<ParamPage, std::vector<ParamBox *>> pages;
    for (const ParamBoxDesign &d : param_box_designs()) {
        switch (d.kind) {
        case ParamKind::program:
            pages[d.page].push_back(&p.program[size_t(d.number)]);
            break;
        case ParamKind::calib:
            pages[d.page].push_back(&p.calib[size_t(d.number)]);
            break;
        case ParamKind::basic:
            pages[d.page].push_back(&p.basic[size_t(d.number)]);
            break;
        case ParamKind::step:
            break;
        }
    }
    // Which unit labels a quantity in a caption goes with.
    const std::vector<std::pair<const char *, QStringList>> quantities =
        // (The step's parameter 14 is an angle in whole degrees for either.)
        force ? std::vector<std::pair<const char *, QStringList>>{{"Torque", {}},
                                                                  {"Angle", {QString::fromUtf8("\u00b0")}},
                                                                  {"Force", {"N"}},
                                                                  {"Travel", {QString::fromUtf8("\u00b5m")}},
                                                                  {"Time", {"s"}},
                                                                  {"Speed", {QString::fromUtf8("\u00b5m/s")}}}
              : std::vector<std::pair<const char *, QStringList>>{{"Torque", {"Nm"}},
                                                                  {"Angle", {QString::fromUtf8("\u00b0")}},
                                                                  {"Time", {"s"}},
                                                                  {"Speed", {"rpm"}}};
    auto check_page = [&](const std::string &page, const std::vector<ParamBox *> &boxes) {
        SCOPED_TRACE(page);
        QMap<QString, QString> seen; // caption -> box
        for (const ParamBox *box : boxes) {
            if (!box->gb)
                continue;
            const QString caption = box->gb->title(), name = box->gb->objectName();
            EXPECT_FALSE(caption.isEmpty()) << name.toStdString();
            EXPECT_FALSE(seen.contains(caption))
                << name.toStdString() << " and " << seen.value(caption).toStdString() << ": "
                << caption.toStdString();
            seen.insert(caption, name);
            for (const auto &[quantity, units] : quantities)
                if (box->lu && !box->lu->text().isEmpty() && caption.contains(QLatin1String(quantity))) {
                    EXPECT_TRUE(units.contains(box->lu->text()))
                        << name.toStdString() << " " << caption.toStdString() << " ["
                        << box->lu->text().toStdString() << "]";
                }
            // Lists whose meanings are unknown (the step choices but the Step
            // Type, the graph speed) list the values themselves.
            const ParamAddress &a = box->address;
            if (box->cb && ((a.kind == ParamKind::step && a.number != 0) ||
                            (a.kind == ParamKind::basic && a.number == 0))) {
                for (int i = 0; i < box->combo_full.size(); ++i)
                    EXPECT_EQ(box->combo_full[i], QString::number(i)) << name.toStdString();
            }
        }
    };

    for (int type = 0; type < STEP_TYPES; ++type) {
        params.step_params[0][0].Value = type;
        p.refresh_values();
        std::vector<ParamBox *> shown;
        for (ParamBox &box : p.step[0])
            if (box.gb && !box.gb->isHidden())
                shown.push_back(&box);
        check_page("step type " + std::to_string(type), shown);
    }
    for (const auto &[page, boxes] : pages)
        check_page("page " + std::to_string(int(page)), boxes);
}

} // namespace

// After the English file every parameter box says what it holds: no two
// boxes on one page share a caption (for every step type, as the step's
// boxes are shown), no caption names a quantity that its unit label
// contradicts (a box without a unit shows a plain number), and a list whose
// items the design only borrowed from the Step Type's (or, for the graph
// speed, from the sensor sign's) lists the values themselves. So for a
// torque sensor and for a force sensor, whose torques are forces in N and
// whose angles are travels in um.
TEST(Form1Language, EnglishCaptionsTellEveryParameterBoxApart)
{
    for (const bool force : {false, true}) {
        SCOPED_TRACE(force ? "force sensor" : "torque sensor");
        check_english_captions(force);
    }
}

// A force sensor's texts. The English file's force lines follow its torque
// and angle lines; the load at every connect applies the file for the sensor
// it has just read (calibration parameter 7: 0 and 1 torque, 2 and 3
// force), so a force sensor reads force and travel in N and um, and a torque
// sensor connected after it has every torque text back, and the other way
// round. The captions are read back from the windows.
TEST(Form1Language, ForceSensorSaysForceAndTravelAndATorqueSensorTorqueAndAngle)
{
    ModalCloser modals;
    SimParams store = SimParams::complete(2, 2);
    store.calib[0x07].value = 2;
    ConnectedWindow w(store);
    TForm1 &f = *w.form;
    ParamPages &p = f.pages();
    auto box = [](QWidget *window, const char *name) {
        const auto *gb = window->findChild<QGroupBox *>(QString::fromLatin1(name));
        return gb ? gb->title() : QStringLiteral("(none)");
    };
    // Set by the file itself: right when the load has ended.
    struct Text {
        const char *what;
        std::function<QString()> read;
        const char *torque, *force;
    };
    const Text by_the_file[] = {
        {"result panel", [&] { return box(&f, "gb2"); }, "Torque", "Force"},
        {"result panel step", [&] { return box(&f, "gb9"); }, "Angle Step 1", "Travel Step 1"},
        {"values window", [&] { return box(form_values, "gb5"); }, "Total Torque", "Total Force"},
        {"values window depth", [&] { return box(form_values, "gb34"); }, "Depth Angle 1", "Depth Travel 1"},
        {"view button", [&] { return f.curve_ui().btngraphangle->text(); }, "Angle", "Travel"},
        {"table title",
         [&] { return f.result_ui().results_model->headerData(11, Qt::Horizontal).toString(); },
         "Torque Step 1", "Force Step 1"},
        {"chart title", [&] { return f.curve_ui().chart_view->title(); }, "Torque / Time", "Force / Time"},
        {"angle axis", [&] { return f.message_text(43); }, "Angle [\u00b0]", "Travel [\u00b5m]"},
        {"status text", [&] { return f.message_text(622); }, "Torque too High in Step",
         "Force too High in Step"},
    };
    // Set by the refresh after the load, from what the file stored.
    const Text by_the_refresh[] = {
        {"step caption", [&] { return p.step[0][0x03].gb->title(); }, "Max. Torque", "Max. Force"},
        {"step caption", [&] { return p.step[0][0x07].gb->title(); }, "Max. Angle", "Max. Travel"},
        {"step unit", [&] { return p.step[0][0x03].lu->text(); }, "Nm", "N"},
        {"step unit", [&] { return p.step[0][0x07].lu->text(); }, "\u00b0", "\u00b5m"},
        {"program caption", [&] { return p.program[0x04].gb->title(); }, "Unscrew Torque", "Unscrew Force"},
        {"chart axis", [&] { return f.shell_ui().Chart1->yAxis->label(); }, "Torque [Nm]", "Force [N]"},
    };

    const int sensors[] = {2, 0, 3, 1}; // force, torque, force, torque
    for (size_t round = 0; round < std::size(sensors); ++round) {
        const bool force = sensors[round] >= 2;
        SCOPED_TRACE(std::string(force ? "force" : "torque") + " sensor, connect " +
                     std::to_string(round + 1));
        if (round > 0) {
            f.BtnDisconnectClick();
            w.store.calib[0x07].value = sensors[round];
            f.shell_ui().BtnConnect->click();
        }
        ASSERT_TRUE(w.loaded());
        for (const Text &t : by_the_file)
            EXPECT_EQ(t.read().toStdString(), std::string(force ? t.force : t.torque)) << t.what;
        for (const Text &t : by_the_refresh) {
            const QString want = QString::fromUtf8(force ? t.force : t.torque);
            EXPECT_TRUE(waitFor([&] { return t.read() == want; }))
                << t.what << ": " << t.read().toStdString();
        }
    }
    EXPECT_TRUE(modals.texts.isEmpty()) << modals.texts.join('|').toStdString();
}

// Every value a list's parameter can take has its item: after the English
// file and a load from a controller that describes every parameter, each
// list holds an item for every value up to its parameter's maximum and shows
// the parameter's value, the step type 8 (which has no name) and the unscrew
// button's program among them.
TEST(Form1Language, EveryValueOfAListHasItsItem)
{
    ModalCloser modals;
    SimParams store = SimParams::complete(16, 2);
    store.step[0][0][0x00].value = 8;
    store.basic[0x07].value = 11;
    ConnectedWindow w(store);
    ASSERT_TRUE(w.loaded());
    ParamPages &p = w.form->pages();
    ParamState &params = w.form->params();
    // The refresh after the load has shown the step's type.
    ASSERT_TRUE(waitFor([&] { return p.step[0][0].cb->currentText() == "8"; }))
        << p.step[0][0].cb->currentText().toStdString();
    EXPECT_EQ(p.basic[0x07].cb->currentText(), "Program 12");
    EXPECT_EQ(p.basic[0x07].cb->count(), 16);
    // The second step's boxes too (made when its tab is first shown).
    p.build_step_boxes();
    p.refresh_values();

    auto check = [](const ParamBoxTable &boxes, const ParamTable &table, const char *block) {
        for (int n = 0; n < PARAM_COUNT; ++n) {
            const ParamBox &b = boxes[size_t(n)];
            const Param_t &param = table[size_t(n)];
            if (!b.cb || !param.implemented)
                continue;
            EXPECT_GE(b.cb->count(), param.max + 1) << block << " " << n;
            EXPECT_EQ(b.cb->currentIndex(), param.Value) << block << " " << n;
        }
    };
    check(p.program, params.program_params, "program");
    check(p.step[0], params.step_params[0], "step 1");
    check(p.step[1], params.step_params[1], "step 2");
    check(p.basic, params.basic_params, "basic");
    check(p.calib, params.calib_params, "calibration");
    EXPECT_TRUE(modals.texts.isEmpty()) << modals.texts.join('|').toStdString();
}

// The build prints the manual beside the programs, and Help > "Manual" opens
// it for the English program language, however the settings wrote the name.
// When it cannot be shown (no viewer, no opener, no file), a message says so
// and names the file, so the user can open it another way.
TEST(Form1Language, HelpManualOpensTheBuiltManualOrSaysWhereItIs)
{
    const QString built = paths::programFolder() + QStringLiteral("/manual_ENGLISH.pdf");
    QFile pdf(built);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << built.toStdString();
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_GT(pdf.size(), 10000);

    AllWindows windows;
    ModalCloser closer;
    {
        DesktopOpener opener(0);
        for (const char *language : {"English", "ENGLISH"}) {
            Form1->settings().program_language = QString::fromLatin1(language);
            Form1->shell_ui().Manual1->trigger();
        }
        EXPECT_TRUE(waitFor([&] { return opener.opened().size() == 2; }, 10000));
        EXPECT_EQ(opener.opened(), QStringList(2, built));
    }
    {
        // Without xdg-open the desktop services may know another way.
        DesktopOpener none(std::nullopt);
        OpenedUrls services;
        Form1->shell_ui().Manual1->trigger();
        EXPECT_EQ(services.urls, QList<QUrl>{QUrl::fromLocalFile(built)});
    }
    QApplication::processEvents();
    EXPECT_EQ(closer.texts, QStringList());
    const struct {
        const char *what;
        std::optional<int> opener;
        const char *language;
        QString says, file;
    } cases[] = {
        {"no program for PDF files", 3, "English", "could not be opened", built},
        {"no opener at all", std::nullopt, "English", "could not be opened", built},
        {"no manual for the language", 0, "Klingon", "not found",
         paths::programFolder() + "/manual_Klingon.pdf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DesktopOpener opener(c.opener);
        closer.texts.clear();
        Form1->settings().program_language = QString::fromLatin1(c.language);
        Form1->shell_ui().Manual1->trigger();
        ASSERT_TRUE(waitFor([&] { return !closer.texts.isEmpty(); }, 10000));
        EXPECT_TRUE(closer.texts[0].contains(c.says)) << closer.texts[0].toStdString();
        EXPECT_TRUE(closer.texts[0].endsWith("\n" + c.file)) << closer.texts[0].toStdString();
    }
    Form1->settings().program_language = QStringLiteral("English");
}

#include "form1_language_test.moc"
