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
#include "results/ui/unit_values.h"
#include "sequencer/ui/colour_picker.h"
#include "sequencer/ui/unit_seq_edit.h"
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

// After the English file every parameter box says what it holds: no two
// boxes on one page share a caption (for every step type, as the step's
// boxes are shown), no caption names a quantity that its unit label
// contradicts (a box without a unit shows a plain number), and a list whose
// items the design only borrowed from the Step Type's (or, for the graph
// speed, from the sensor sign's) lists the values themselves.
TEST(Form1Language, EnglishCaptionsTellEveryParameterBoxApart)
{
    AllWindows windows;
    ParamPages &p = Form1->pages();
    ParamState &params = Form1->params();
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
    const std::pair<const char *, QStringList> quantities[] = {
        {"Torque", {"Nm"}}, {"Angle", {QString::fromUtf8("\u00b0")}}, {"Time", {"s"}}, {"Speed", {"rpm"}}};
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
