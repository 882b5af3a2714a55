// The sequence editor as a user works with it: the real window under the
// offscreen platform, real picture, text and sequence files in a temporary
// folder, dialogs answered as a user would.
#include "app/messages.h"
#include "app/ui/unit_confirm.h"
#include "platform/ini_file.h"
#include "platform/ui/rtfio.h"
#include "sequencer/seq_edit_host.h"
#include "sequencer/ui/colour_picker.h"
#include "sequencer/ui/step_image.h"
#include "sequencer/ui/unit_seq_edit.h"
#include "support/dialog_answers.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtEndian>

namespace {

// Answers every host question the editor asks from plain fields the tests set beforehand, and
// records each file the editor hands back, so a test can check what the editor read and what it
// passed on.
class FakeHost : public SeqEditHost {
public:
    // Filling the table with its defaults lets message(index) return the real texts, so the delete
    // and clear questions can be compared word for word.
    FakeHost() { messages.setDefaults(); }
    QString message(int index) const override { return messages[index]; }
    QString sequencer_path() const override { return path; }
    QString sequencer_filename() const override { return filename; }
    // Each call appends, so a test can tell that opening handed over exactly one file and that
    // saving handed over none.
    void take_sequence_file(const QString &file) override { taken << file; }
    int num_of_programs() const override { return programs; }
    // QStringList::value gives an empty string past the end, so programs without a name show as
    // "P1 ", "P16 " and so on.
    QString program_name(int index) const override { return names.value(index); }
    int arm_x() const override { return x; }
    int arm_y() const override { return y; }
    bool arm_lefty() const override { return lefty; }

    MessageTable messages;
    QString path, filename;
    QStringList taken;
    // Sixteen fills both program lists when a test gives no count; ListsShowWhatTheFileHolds
    // lowers it to four.
    int programs = 16;
    QStringList names;
    int x = 0, y = 0;
    bool lefty = false;
};

// One colour throughout, so a single pixel sample tells which picture a view shows after pictures
// are moved between steps.
QImage solid(int w, int h, QColor colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

QColor pixel(const QImage &img, int x, int y)
{
    return img.pixelColor(x, y);
}

// Close enough for a lossy or smoothed pixel.
bool near(QColor a, QColor b)
{
    // Each channel may differ by up to 23, which covers JPEG loss and the smoothing at the edge of
    // a scaled picture, as with the blue square.
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
           std::abs(a.blue() - b.blue()) < 24;
}

// Every test gets a fresh temporary folder as the host's sequence folder, a confirm dialog and an
// editor tied to the host; members are destroyed in reverse order, so the editor goes before the
// host it points at.
class SeqEditWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The editor's questions go through the global form_confirm, so it must point at this
        // dialog before any question is asked; TearDown clears it before the dialog is destroyed.
        form_confirm = &confirm;
        host.path = dir.path();
        // The host must be attached before CreateComponents, which reads its texts, folder and
        // programs while building the pages.
        ed.setHost(&host);
    }
    void TearDown() override { form_confirm = nullptr; }

    // Every file a test writes or expects lies inside the temporary folder, which is removed with
    // the fixture.
    QString file(const QString &name) const { return dir.filePath(name); }

    // Written in the format its extension names, or in `format`.
    QString savePicture(const QString &name, const QImage &img, const char *format = nullptr)
    {
        // With a null format, QImage picks the encoder from the extension; an explicit format is
        // how the picture test writes PNG content under a .gif or .bmp name.
        EXPECT_TRUE(img.save(file(name), format));
        return file(name);
    }

    // A sequence file written key by key.
    QString writeSequence(const QString &name, const std::vector<std::tuple<QString, QString, QString>> &keys)
    {
        // Each tuple becomes one section, key and value, so a test writes only the keys it is
        // checking and the editor's defaults supply the rest.
        IniFile ini;
        for (const auto &[section, key, value] : keys)
            ini.writeString(section, key, value);
        EXPECT_TRUE(ini.saveAs(file(name)));
        return file(name);
    }

    void openEditor()
    {
        // A failed ASSERT here ends only this helper, so the test itself keeps running after the
        // failure is reported.
        ASSERT_TRUE(ed.CreateComponents());
        ed.show();
    }

    // Tab 0 is the general page and tab 1 the hidden template, so step n sits at tab n + 1; step 1
    // is tab 2.
    void showStep(int n) { ed.pc_sequencer->setCurrentIndex(n + 1); }

    void chooseEntry(QComboBox *box, const QString &text)
    {
        // A missing text fails with the text itself in the message rather than choosing index -1.
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so
        // the signal is emitted by hand to run the editor's handlers as a click would.
        emit box->activated(index);
    }

    QTemporaryDir dir;
    FakeHost host;
    Tform_confirm confirm;
    Tform_seq_edit ed;
};

} // namespace

TEST_F(SeqEditWindow, OpeningBuildsTheStepPagesFromTheTemplateAndClosingFreesThem)
{
    openEditor();
    // 102 tabs: the general page, the template, then one page for each of steps 1 to 100.
    ASSERT_EQ(ed.pc_sequencer->count(), 102);
    EXPECT_FALSE(ed.pc_sequencer->isTabVisible(1)); // the template
    EXPECT_EQ(ed.pc_sequencer->tabText(2), "Step 1");
    EXPECT_EQ(ed.pc_sequencer->tabText(101), "Step 100");
    EXPECT_TRUE(ed.pc_sequencer->isTabVisible(2));
    EXPECT_FALSE(ed.pc_sequencer->isTabVisible(3)); // a new sequence has one step

    // Copies named after the template, on their step's panel.
    EXPECT_EQ(ed.findChild<StepImage *>("Image1_7"), ed.ts_pic1[7]);
    // Each copy is named after its template control with an underscore and the step number, and
    // the arrays index the copies by that step number.
    EXPECT_EQ(ed.findChild<QCheckBox *>("xcb_keep_picture_100"), ed.cb_keep_picture[100]);
    EXPECT_EQ(ed.findChild<QTextEdit *>("xre_pic2_42"), ed.ts_rtf[42]);
    EXPECT_EQ(ed.ts_pic1[7]->parentWidget(), ed.ts_pan[7]);
    EXPECT_EQ(ed.ts_pan[7]->parentWidget(), ed.ts_step[7]);
    EXPECT_EQ(ed.cb_vacuum[5]->text(), ed.templ.xcb_vacuum->text());
    EXPECT_EQ(ed.ts_pic1[7]->geometry(), ed.templ.Image1->geometry());
    // Step 1 has no step before it to keep a picture from, so only steps from 2 on may use the
    // box.
    EXPECT_FALSE(ed.cb_keep_picture[1]->isEnabled());
    EXPECT_TRUE(ed.cb_keep_picture[2]->isEnabled());

    // No controller: sixteen programs with blank names.
    ASSERT_EQ(ed.xcb_pgm->count(), 16);
    EXPECT_EQ(ed.xcb_pgm->itemText(0), "P1 ");
    EXPECT_EQ(ed.xcb_rep_pgm->itemText(15), "P16 ");
    EXPECT_EQ(ed.xed_unlockpin->echoMode(), QLineEdit::Password);

    // The shared controls move onto the step shown.
    EXPECT_FALSE(ed.BtInsertStep->isEnabled());
    showStep(1);
    EXPECT_EQ(ed.xcb_step_type->parentWidget(), ed.ts_pan[1]);
    EXPECT_EQ(ed.gb_leftarm->parentWidget(), ed.ts_pan[1]);
    EXPECT_TRUE(ed.BtInsertStep->isEnabled());
    EXPECT_TRUE(ed.BtDeleteStep->isEnabled());

    // Closing frees every copy, moves the shared controls back to Panel1 and leaves only the
    // general page and the template.
    ed.BitBtn1->click();
    EXPECT_FALSE(ed.isVisible());
    EXPECT_EQ(ed.findChild<StepImage *>("Image1_7"), nullptr);
    EXPECT_EQ(ed.findChild<QWidget *>("ts_step_1"), nullptr);
    EXPECT_EQ(ed.xcb_step_type->parentWidget(), ed.Panel1);
    EXPECT_EQ(ed.pc_sequencer->count(), 2);

    // The next opening builds them anew.
    openEditor();
    // A second opening must rebuild the hundred pages, so nothing may depend on copies outliving a
    // close.
    EXPECT_EQ(ed.pc_sequencer->count(), 102);
    EXPECT_NE(ed.findChild<StepImage *>("Image1_7"), nullptr);
}

TEST_F(SeqEditWindow, ListsShowWhatTheFileHolds)
{
    // Step 1 stores 1257 and 56 in tenths, which must show as 125.7 and 5.6; its tolerance 25 must
    // show as 2.5.
    host.filename = writeSequence("lists.sps", {{"General", "Steps", "3"},
                                                {"General", "CheckLogTime", "10"},
                                                {"General", "ScanCount", "2"},
                                                {"General", "Quantity", "5"},
                                                {"Scans", "QR-Function1", "3"},
                                                {"Step1", "Circlesize", "12"},
                                                {"Step1", "PosX", "1257"},
                                                {"Step1", "PosY", "56"},
                                                {"Step1", "PosTolerance", "25"},
                                                {"Step1", "pgm", "3"},
                                                {"Step2", "Circlesize", "0"},
                                                {"Step3", "Circlesize", "55"}});
    host.names = {"Pre", "Final"};
    // Four programs with two names: the stored pgm 3 is the fourth entry, so it shows "P4 " with a
    // blank name.
    host.programs = 4;
    openEditor();
    EXPECT_EQ(ed.xcb_pgm->itemText(1), "P2 Final");
    EXPECT_EQ(ed.xcb_steps->currentText(), "3");
    // Three steps make tabs 2 to 4 visible and hide tab 5, the page of step 4.
    EXPECT_TRUE(ed.pc_sequencer->isTabVisible(4));
    EXPECT_FALSE(ed.pc_sequencer->isTabVisible(5));
    EXPECT_EQ(ed.xcb_check_log_time->currentText(), "10"); // the minutes the check allows
    EXPECT_EQ(ed.xcb_quantity->currentText(), "QR-Field 3");
    EXPECT_EQ(ed.xcb_qr[1]->currentText(), "QR Field 3");
    EXPECT_FALSE(ed.xed_scan[2]->isHidden());
    // ScanCount 2 shows the first two scan fields and hides the third.
    EXPECT_TRUE(ed.xed_scan[3]->isHidden());

    // Sizes missing from the list snap to an entry: 12 shows 10, while 0 and 55 both show 30.
    const char *sizes[] = {"10", "30", "30"}; // stored 12, 0, 55
    for (int n = 1; n <= 3; ++n) {
        showStep(n);
        EXPECT_EQ(ed.xcb_size->currentText(), sizes[n - 1]) << n;
    }
    showStep(1);
    EXPECT_EQ(ed.xed_xl->text(), "125.7");
    EXPECT_EQ(ed.xed_yl->text(), "5.6");
    EXPECT_EQ(ed.xed_xr->text(), "125.7"); // PosXr defaults to PosX
    EXPECT_EQ(ed.xcb_tol->currentText(), "2.5");
    EXPECT_EQ(ed.xcb_pgm->currentText(), "P4 ");

    // Chosen entries store what they show.
    chooseEntry(ed.xcb_check_log_time, "60");
    chooseEntry(ed.xcb_steps, "7");
    EXPECT_TRUE(ed.pc_sequencer->isTabVisible(8));
    // The general choices reach the sequence only through fill_sequence, whereas the step choices
    // below are stored as soon as they are made.
    ed.fill_sequence();
    EXPECT_EQ(ed.sequencer.check_log_time, 60);
    EXPECT_EQ(ed.sequencer.steps, 7);
    chooseEntry(ed.xcb_size, "45");
    chooseEntry(ed.xcb_tol, "10.0");
    chooseEntry(ed.xcb_rep_count, "3");
    EXPECT_EQ(ed.sequencer.step[1].circlesize, 45);
    // Tolerance is kept in tenths, so choosing "10.0" stores 100, just as a stored 25 showed as
    // "2.5".
    EXPECT_EQ(ed.sequencer.step[1].pos_tol, 100);
    EXPECT_EQ(ed.sequencer.step[1].RepairNo, 3);

    // Values no list holds (a file edited by hand) show no entry and are
    // saved as they were.
    ASSERT_TRUE(ed.open_sequence(writeSequence("odd.sps", {{"General", "CheckLogTime", "90"},
                                                           {"General", "Quantity", "40"},
                                                           {"General", "CircleColor", "255"}})));
    // A value no list holds leaves the box with no selection, yet fill_sequence must write back
    // 90, 40 and 255 unchanged rather than a list entry.
    EXPECT_EQ(ed.xcb_check_log_time->currentIndex(), -1);
    EXPECT_EQ(ed.cb_circle_color->currentIndex(), -1);
    ed.fill_sequence();
    EXPECT_EQ(ed.sequencer.check_log_time, 90);
    EXPECT_EQ(ed.sequencer.quantity, 40);
    EXPECT_EQ(ed.sequencer.circle_color, 255);
}

TEST_F(SeqEditWindow, StepTypeDecidesWhatIsSeen)
{
    openEditor();
    showStep(1);
    // One row per step type, giving which group of controls that type shows; the step name and
    // size show for every type.
    struct Row {
        const char *type;
        bool program, bit, arm, vacuum, autostart, input, scan;
    };
    const Row rows[] = {
        {"Screw tightening", true, true, true, true, true, false, false},
        {"Other", false, false, false, false, false, false, false},
        {"Screw Pickup", false, true, true, true, false, false, false},
        {"Wait Input", false, false, false, false, false, true, false},
        {"Scan", false, false, false, false, false, false, true},
    };
    for (const Row &r : rows) {
        chooseEntry(ed.xcb_step_type, r.type);
        SCOPED_TRACE(r.type);
        EXPECT_EQ(ed.xcb_pgm->isVisible(), r.program);
        EXPECT_EQ(ed.xlb_rep_count->isVisible(), r.program);
        EXPECT_EQ(ed.xcb_bit->isVisible(), r.bit);
        EXPECT_EQ(ed.cb_checkbit[1]->isVisible(), r.bit);
        EXPECT_EQ(ed.gb_rightarm->isVisible(), r.arm);
        EXPECT_EQ(ed.bt_learn_l[1]->isVisible(), r.arm);
        EXPECT_EQ(ed.cb_checkpos[1]->isVisible(), r.arm);
        EXPECT_EQ(ed.cb_vacuum[1]->isVisible(), r.vacuum);
        EXPECT_EQ(ed.cb_autostart[1]->isVisible(), r.autostart);
        EXPECT_EQ(ed.xcb_input->isVisible(), r.input);
        EXPECT_EQ(ed.xlb_scan_id->isVisible(), r.scan);
        EXPECT_TRUE(ed.xed_step_name->isVisible());
        EXPECT_TRUE(ed.xcb_size->isVisible());
    }
    // After the loop the last choice, Scan, is stored on the step as type 4.
    EXPECT_EQ(ed.sequencer.step[1].step_type, 4);
}

TEST_F(SeqEditWindow, PicturesAreLetterboxedOnWhiteAt1200x488)
{
    openEditor();
    // Every picture goes into step 1's first view, so each failed load at the end can be checked
    // against the picture before it.
    StepImage *view = ed.ts_pic1[1];

    // Wider than the view: 4000 x 1627 canvas, the picture at y 313, that is
    // 94 of 488 rows above and below.
    ASSERT_TRUE(ed.load_picture(savePicture("wide.png", solid(4000, 1000, Qt::red)), view));
    // The view's picture is always 1200 x 488, whatever the file's size.
    QImage b = view->picture();
    ASSERT_EQ(b.size(), QSize(1200, 488));
    // 1627 is 4000 × 488 / 1200 rounded; (1627 − 1000) / 2 gives 313, and 313 × 488 / 1627 is
    // about 94, so rows 90 and 398 lie in the white bands and rows 98 and 388 inside the red.
    EXPECT_EQ(pixel(b, 600, 90), QColor(Qt::white));
    EXPECT_EQ(pixel(b, 600, 98), QColor(Qt::red));
    EXPECT_EQ(pixel(b, 600, 388), QColor(Qt::red));
    EXPECT_EQ(pixel(b, 600, 398), QColor(Qt::white));

    // Square: 2459 x 1000 canvas, the picture at x 729, 356 of 1200 columns.
    ASSERT_TRUE(ed.load_picture(savePicture("square.jpg", solid(1000, 1000, Qt::blue)), view));
    b = view->picture();
    // 2459 is 1000 × 1200 / 488; (2459 − 1000) / 2 gives about 729, and 729 × 1200 / 2459 is about
    // 356, so blue spans roughly columns 356 to 844 with white at 350 and 850.
    EXPECT_EQ(pixel(b, 350, 244), QColor(Qt::white));
    EXPECT_TRUE(near(pixel(b, 362, 244), Qt::blue));
    EXPECT_TRUE(near(pixel(b, 837, 244), Qt::blue));
    EXPECT_EQ(pixel(b, 850, 244), QColor(Qt::white));

    // Exactly the size: every pixel as it was.
    QImage exact(1200, 488, QImage::Format_RGB32);
    // A pattern that varies with both x and y, so any scaling, shift or colour change of even one
    // pixel makes the images differ.
    for (int y = 0; y < 488; ++y)
        for (int x = 0; x < 1200; ++x)
            exact.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    ASSERT_TRUE(ed.load_picture(savePicture("exact.bmp", exact), view));
    // The loaded picture may come back in another pixel format, so both sides are compared as
    // RGB32.
    EXPECT_EQ(view->picture().convertToFormat(QImage::Format_RGB32), exact);

    // Another extension, a missing or broken file: the view keeps its picture.
    QFile broken(file("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // A genuine PNG signature followed by junk, so the file is refused by its decoder and not by
    // its name.
    broken.write("\x89PNG\r\n\x1a\n not really");
    broken.close();
    for (const QString &bad :
         {savePicture("other.gif", solid(10, 10, Qt::green), "PNG"), file("missing.bmp"), file("broken.png"),
          savePicture("png-named.bmp", solid(10, 10, Qt::green), "PNG")})
        EXPECT_FALSE(ed.load_picture(bad, view)) << bad.toStdString();
    // After four failed loads the view must still hold the exact picture loaded before them.
    EXPECT_EQ(view->picture().convertToFormat(QImage::Format_RGB32), exact);
}

TEST_F(SeqEditWindow, NewSequenceSavedWithItsPicturesTextsAndKeys)
{
    DialogAnswers answers;
    openEditor();
    // Opening the editor alone writes nothing into the sequence folder.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    ed.xed_product_name->setText("Gearbox");
    chooseEntry(ed.xcb_steps, "2");
    chooseEntry(ed.xcb_check_log_time, "10");
    // Step 1: a picture with its circle, an instruction text.
    answers.files = {savePicture("red.png", solid(1200, 488, Qt::red))};
    // The arguments are the step and the picture number; the file comes from the first queued
    // answer.
    ed.xbt_load_pic1Click(1, 1);
    ed.cb_show_circle[1]->click();
    showStep(1);
    ed.Image1MouseDown(1, QPoint(100, 100));
    // A click on the picture places the circle at the clicked point while "Show Circle" is
    // checked, and it is drawn in yellow as long as no colour has been read from a file.
    EXPECT_EQ(pixel(ed.ts_pic1[1]->bitmap(), 200, 171), QColor(Qt::yellow)); // the circle is shown
    // The global colour reaches the circle only through a save or a load.
    ed.cb_circle_color->setSelected(0xFF0000); // blue as $BBGGRR
    ed.Image1MouseDown(1, QPoint(100, 100));
    EXPECT_EQ(pixel(ed.ts_pic1[1]->bitmap(), 200, 171), QColor(Qt::yellow));
    rtfio::read("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs40\\b Tighten\\b0  gently\\par}",
                ed.ts_rtf[1]->document());
    // Step 2: a second picture instead of a text.
    ed.cb_usepicture2[2]->click();
    answers.files = {savePicture("green.png", solid(600, 244, Qt::green))};
    ed.xbt_load_pic1Click(2, 2);
    EXPECT_TRUE(ed.ts_pic2[2]->isVisibleTo(ed.ts_pan[2]));
    EXPECT_FALSE(ed.ts_rtf[2]->isVisibleTo(ed.ts_pan[2]));

    // The answer has no extension; the save adds ".sps" and puts the pictures in a folder of that
    // name.
    answers.files = {file("gear")};
    ed.BtnSaveClick();
    // Three dialogs: the two picture loads and then the save.
    ASSERT_EQ(answers.file_dialogs.size(), 3u);
    const DialogAnswers::FileDialogSeen &seen = answers.file_dialogs.back();
    EXPECT_EQ(seen.name, "SaveDialogSequence");
    EXPECT_EQ(QDir(seen.folder), QDir(dir.path()));
    EXPECT_EQ(seen.proposed, ""); // a new sequence has no name yet
    EXPECT_TRUE(seen.filters.contains("Sequencer File (*.sps)"));

    // Redrawing after the save shows the circle in blue, the colour chosen before it: 0xFF0000
    // read as BBGGRR.
    ed.xcb_show_circleClick(1);
    EXPECT_EQ(pixel(ed.ts_pic1[1]->bitmap(), 200, 171), QColor(Qt::blue));

    const QString folder = file("gear/");
    // Pictures and texts are named step-number, dash, picture-number; step 2 has a picture 2 and
    // no text file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"1-1.bmp", "1-2.rtf", "2-1.bmp", "2-2.bmp"}));
    // 24-bit bitmaps of 1200 x 488; the saved picture 1 holds no circle.
    const QByteArray bmp = readFileBytes(folder + "1-1.bmp");
    ASSERT_GT(bmp.size(), 54);
    EXPECT_TRUE(bmp.startsWith("BM"));
    EXPECT_EQ(qFromLittleEndian<qint32>(bmp.constData() + 18), 1200);
    EXPECT_EQ(std::abs(qFromLittleEndian<qint32>(bmp.constData() + 22)), 488);
    EXPECT_EQ(qFromLittleEndian<quint16>(bmp.constData() + 28), 24);
    const QImage saved(folder + "1-1.bmp");
    EXPECT_EQ(pixel(saved, 200, 171), QColor(Qt::red));
    // Step 2's first picture was never loaded, so it is saved as the white picture each step
    // starts with.
    EXPECT_EQ(pixel(QImage(folder + "2-1.bmp"), 600, 244), QColor(Qt::white)); // a new picture is white
    EXPECT_EQ(pixel(QImage(folder + "2-2.bmp"), 600, 244), QColor(Qt::green));
    QTextDocument text;
    ASSERT_TRUE(rtfio::load_file(folder + "1-2.rtf", &text));
    EXPECT_EQ(text.toPlainText(), "Tighten gently");

    IniFile ini(file("gear.sps"));
    EXPECT_EQ(ini.readString("General", "Productname", ""), "Gearbox");
    EXPECT_EQ(ini.readString("General", "Steps", ""), "2");
    EXPECT_EQ(ini.readString("General", "CheckLogTime", ""), "10");
    // The default "x" tells a missing key from an empty one, so an empty string proves the key was
    // written empty.
    EXPECT_EQ(ini.readString("General", "Unlockpin", "x"), ""); // a new sequence has no PIN
    // 16711680 is 0xFF0000, the blue chosen in BBGGRR form, written in decimal.
    EXPECT_EQ(ini.readString("General", "CircleColor", ""), "16711680");
    EXPECT_EQ(ini.readString("Step1", "Picture1", ""), "1-1.bmp");
    EXPECT_EQ(ini.readString("Step1", "Circle", ""), "1");
    EXPECT_EQ(ini.readString("Step1", "CircleX", ""), "100");
    EXPECT_EQ(ini.readString("Step1", "Picture2Text", ""), "1-2.rtf");
    EXPECT_EQ(ini.readString("Step2", "UsePicture2", ""), "1");
    EXPECT_EQ(ini.readString("Step2", "Picture2", ""), "2-2.bmp");
    // Step 2 uses picture 2, so its text key is written empty.
    EXPECT_EQ(ini.readString("Step2", "Picture2Text", "x"), "");
    // Only the steps up to the count are written, so there is no section for step 3.
    EXPECT_FALSE(ini.sectionExists("Step3"));
    // Saving changes neither file name, and the main window reads nothing.
    EXPECT_TRUE(ed.sequencer_filename.isEmpty());
    EXPECT_TRUE(host.taken.isEmpty());
    // The save does record the picture folder it wrote to, with a trailing slash.
    EXPECT_EQ(ed.sequencer_file_path, folder);

    // A picture that cannot be written: the message names it, and the
    // sequence file keeps its former content.
    const QByteArray sps = readFileBytes(file("gear.sps"));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // A plain file where the folder should go, so creating the folder, and with it writing the
    // first picture, must fail.
    QFile blocker(file("gear")); // a file where the picture folder belongs
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ed.xed_product_name->setText("Changed");
    ed.fill_sequence();
    // Called directly, so no save dialog is involved; it returns false and shows the picture's
    // path.
    EXPECT_FALSE(ed.Save_Sequence_File(file("gear.sps")));
    ASSERT_FALSE(answers.message_boxes.isEmpty());
    EXPECT_TRUE(answers.message_boxes.last().startsWith("Cannot create file \""))
        << answers.message_boxes.last().toStdString();
    EXPECT_TRUE(answers.message_boxes.last().contains("1-1.bmp"));
    EXPECT_EQ(readFileBytes(file("gear.sps")), sps);
}

TEST_F(SeqEditWindow, LoadSaveClearAndDeleteAskAndName)
{
    DialogAnswers answers;
    openEditor();
    // The file is written after the editor has opened, so only the load below can bring it in.
    const QString seq =
        writeSequence("engine.sps", {{"General", "Productname", "Engine"}, {"General", "Steps", "2"}});

    answers.files = {seq};
    ed.BtnOpenClick();
    ASSERT_EQ(answers.file_dialogs.size(), 1u);
    EXPECT_EQ(answers.file_dialogs[0].name, "OpenDialogSequence");
    EXPECT_EQ(QDir(answers.file_dialogs[0].folder), QDir(dir.path()));
    EXPECT_EQ(ed.xed_product_name->text(), "Engine");
    EXPECT_EQ(ed.sequencer_filename, seq);
    EXPECT_EQ(host.taken, QStringList{seq}); // the main window runs the file it names
    // A load goes back to the general page.
    EXPECT_EQ(ed.pc_sequencer->currentIndex(), 0);

    const QByteArray before = readFileBytes(seq);
    // No file is queued, so the dialog returns nothing and the save stops before writing.
    ed.BtnSaveClick(); // cancelled
    ASSERT_EQ(answers.file_dialogs.size(), 2u);
    // The proposed name is the file name alone, without its folder.
    EXPECT_EQ(answers.file_dialogs[1].proposed, "engine.sps");
    EXPECT_EQ(readFileBytes(seq), before);

    showStep(2);
    ed.xed_step_name->setText("Second");
    // setText does not emit textEdited, so the signal is sent by hand to store the name in the
    // step as typing would.
    emit ed.xed_step_name->textEdited("Second");
    answers.confirmations = {false};
    ed.BtDeleteStepClick();
    EXPECT_EQ(answers.questions.value(0), "Step will be deleted! / Continue anyway?");
    EXPECT_EQ(ed.xcb_steps->currentText(), "2");
    EXPECT_EQ(ed.sequencer.step[2].step_name, "Second");

    // The first clear is declined and changes nothing; the second is accepted.
    answers.confirmations = {false, true};
    ed.BitBtn2Click();
    EXPECT_EQ(answers.questions.value(1), "Sequence will be deleted! / Continue anyway?");
    EXPECT_EQ(ed.xed_product_name->text(), "Engine");
    ed.BitBtn2Click();
    EXPECT_EQ(ed.xed_product_name->text(), "");
    EXPECT_EQ(ed.xcb_steps->currentText(), "1");
    // Clearing resets the name, the step count, the file name and the steps' contents, and shows
    // the general page again.
    EXPECT_TRUE(ed.sequencer_filename.isEmpty());
    EXPECT_EQ(ed.sequencer.step[2].step_name, "");
    EXPECT_EQ(ed.pc_sequencer->currentIndex(), 0);
}

namespace {

// Indexed by step number, so only entries 1 to 6 are used by the loop below.
const QColor kStepColours[] = {Qt::black, Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow};

} // namespace

TEST_F(SeqEditWindow, InsertAndDeleteMoveWholeSteps)
{
    DialogAnswers answers;
    openEditor();
    // Five steps, each with its own name, picture, text and boxes.
    chooseEntry(ed.xcb_steps, "5");
    // Step 6 lies past the five-step count but gets content too, which shows that insert and
    // delete move steps beyond the count as well.
    for (int n = 1; n <= 6; ++n) {
        ed.sequencer.step[n].step_name = QString::number(n);
        ed.ts_pic1_backup[n] = solid(1200, 488, kStepColours[n]);
        // Redraws step n's view from the backup just set, so colourOf reads that step's colour.
        ed.xcb_show_circleClick(n);
        ed.ts_rtf[n]->setPlainText(QString("Text %1").arg(n));
    }
    // Step 3 has vacuum and step 4 a circle, so the table can follow each box to its new step.
    ed.cb_vacuum[3]->setChecked(true);
    ed.cb_show_circle[4]->click();
    auto colourOf = [&](int n) { return pixel(ed.ts_pic1[n]->bitmap(), 10, 10); };

    showStep(3);
    // Inserting at step 3 copies it to step 4 and moves every later step up one, so the count
    // grows to 6 and the view stays on step 3.
    ed.BtInsertStepClick();
    EXPECT_EQ(ed.xcb_steps->currentText(), "6");
    EXPECT_TRUE(ed.pc_sequencer->isTabVisible(7));
    EXPECT_EQ(ed.shown_step(), 3);
    const struct {
        int step;
        QString name;
        QColor colour;
        bool vacuum, circle;
    } inserted[] = {{2, "2", Qt::green, false, false},
                    {3, "3", Qt::blue, true, false},
                    {4, "3", Qt::blue, true, false},
                    {5, "4", Qt::cyan, false, true},
                    {6, "5", Qt::magenta, false, false}};
    for (const auto &c : inserted) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(ed.sequencer.step[c.step].step_name, c.name);
        EXPECT_EQ(colourOf(c.step), c.colour);
        EXPECT_EQ(ed.ts_rtf[c.step]->toPlainText(), "Text " + c.name);
        EXPECT_EQ(ed.cb_vacuum[c.step]->isChecked(), c.vacuum);
        EXPECT_EQ(ed.cb_show_circle[c.step]->isChecked(), c.circle);
        EXPECT_EQ(ed.ts_pic1[c.step]->hasCircle(), c.circle);
    }

    // Deleting step 3, the copy shown, moves every later step down one, bringing back names 1 to
    // 6, including the one past the count.
    answers.confirmations = {true};
    ed.BtDeleteStepClick();
    EXPECT_EQ(ed.xcb_steps->currentText(), "5");
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(ed.sequencer.step[n].step_name, QString::number(n)) << n;
        EXPECT_EQ(ed.ts_rtf[n]->toPlainText(), QString("Text %1").arg(n)) << n;
    }
    EXPECT_EQ(colourOf(4), QColor(Qt::cyan));
    EXPECT_TRUE(ed.cb_show_circle[4]->isChecked());
    // Step 100 has nothing above it to move down, so it ends white with an empty text.
    EXPECT_EQ(colourOf(100), QColor(Qt::white)); // the last step is cleared
    EXPECT_TRUE(ed.ts_rtf[100]->toPlainText().isEmpty());

    // Insert on step 1 of 100: still 100 steps, the old step 100 is gone.
    chooseEntry(ed.xcb_steps, "100");
    ed.sequencer.step[99].step_name = "99";
    ed.sequencer.step[100].step_name = "100";
    showStep(1);
    ed.BtInsertStepClick();
    EXPECT_EQ(ed.xcb_steps->currentText(), "100");
    EXPECT_EQ(ed.sequencer.step[2].step_name, "1");
    EXPECT_EQ(ed.sequencer.step[100].step_name, "99");
}

TEST_F(SeqEditWindow, DeletingTheOnlyStepKeepsOneStepHoldingTheNext)
{
    DialogAnswers answers;
    openEditor();
    // Step 2 lies past the count of one but has content, which the delete must bring down into
    // step 1.
    ed.sequencer.step[2].step_name = "two";
    ed.ts_pic1_backup[2] = solid(1200, 488, Qt::green);
    ed.xcb_show_circleClick(2);
    ed.cb_checkpos[2]->setChecked(true);
    showStep(1);
    answers.confirmations = {true};
    // Deleting the only step keeps the count at one: step 2's name, picture and position check
    // move into step 1.
    ed.BtDeleteStepClick();
    EXPECT_EQ(ed.xcb_steps->currentText(), "1");
    EXPECT_EQ(ed.sequencer.step[1].step_name, "two");
    EXPECT_EQ(pixel(ed.ts_pic1[1]->bitmap(), 5, 5), QColor(Qt::green));
    EXPECT_TRUE(ed.cb_checkpos[1]->isChecked());
    EXPECT_EQ(ed.shown_step(), 1);
}

TEST_F(SeqEditWindow, KeepPictureAndCirclePlacement)
{
    DialogAnswers answers;
    openEditor();
    chooseEntry(ed.xcb_steps, "3");
    // Two answers queued, used in order by the two loads that follow.
    answers.files = {savePicture("red.bmp", solid(1200, 488, Qt::red)),
                     savePicture("blue.bmp", solid(1200, 488, Qt::blue))};
    ed.xbt_load_pic1Click(1, 1);
    ed.xbt_load_pic1Click(2, 1);
    // Check, then clear: step 2 shows step 1's picture both times.
    ed.cb_keep_picture[2]->click();
    EXPECT_EQ(pixel(ed.ts_pic1[2]->bitmap(), 5, 5), QColor(Qt::red));
    // Clearing the box does not bring back step 2's own blue picture; step 1's red stays.
    ed.cb_keep_picture[2]->click();
    EXPECT_FALSE(ed.cb_keep_picture[2]->isChecked());
    EXPECT_EQ(pixel(ed.ts_pic1[2]->bitmap(), 5, 5), QColor(Qt::red));

    // Loading a picture clears the box and keeps the loaded picture.
    ed.cb_keep_picture[2]->click();
    answers.files = {file("blue.bmp")};
    // The same blue file again, loaded while the box is checked.
    ed.xbt_load_pic1Click(2, 1);
    EXPECT_FALSE(ed.cb_keep_picture[2]->isChecked());
    EXPECT_EQ(pixel(ed.ts_pic1[2]->bitmap(), 5, 5), QColor(Qt::blue));

    // A click places the circle only while "Show Circle" is checked.
    showStep(2);
    // With the circle hidden a click changes nothing: circlex keeps its 300 and no circle is
    // drawn.
    ed.Image1MouseDown(2, QPoint(50, 60));
    EXPECT_EQ(ed.sequencer.step[2].circlex, 300);
    EXPECT_FALSE(ed.ts_pic1[2]->hasCircle());
    ed.cb_show_circle[2]->click();
    ed.Image1MouseDown(2, QPoint(50, 60));
    EXPECT_EQ(ed.sequencer.step[2].circlex, 50);
    EXPECT_EQ(ed.sequencer.step[2].circley, 60);
    // The step's own colour counts only with individual colours.
    ed.cb_individual_colors->click();
    // 0x000080 as BBGGRR has red 0x80 with no green or blue, so the circle's pixel reads (128, 0,
    // 0).
    ed.xcb_color->setSelected(0x000080); // maroon as $BBGGRR
    ed.xcb_colorChange();
    EXPECT_EQ(ed.sequencer.step[2].circle_color, 0x000080);
    EXPECT_EQ(pixel(ed.ts_pic1[2]->bitmap(), 100, 91), QColor(128, 0, 0));
}

TEST_F(SeqEditWindow, UnreadableInstructionStopsTheOpening)
{
    DialogAnswers answers;
    // Step 1 names an instruction file that the folder does not hold.
    host.filename = writeSequence("lost.sps", {{"General", "Steps", "2"},
                                               {"Step1", "Picture2Text", "1-2.rtf"},
                                               {"Step1", "Vacuum", "1"},
                                               {"Step2", "Vacuum", "1"}});
    // open_editor reads host.filename while building, so the missing text is found during the
    // opening itself.
    ed.open_editor();
    ASSERT_EQ(answers.message_boxes.size(), 1);
    EXPECT_TRUE(answers.message_boxes[0].startsWith("Cannot open file"))
        << answers.message_boxes[0].toStdString();
    EXPECT_TRUE(answers.message_boxes[0].contains("1-2.rtf"));
    EXPECT_FALSE(ed.isVisible());
    // The failed opening frees the copies it had built and leaves the window hidden.
    EXPECT_EQ(ed.findChild<StepImage *>("Image1_1"), nullptr); // nothing left behind
}

TEST_F(SeqEditWindow, LearnButtonsCopyTheArmAndFollowItsSide)
{
    openEditor();
    chooseEntry(ed.xcb_steps, "2");
    showStep(2);
    // Arm positions come in tenths: 1257 shows as "125.7" and −40 as "−4.0", and the raw numbers
    // are stored on the step.
    host.x = 1257;
    host.y = 56;
    ed.bt_learn_l[2]->click();
    EXPECT_EQ(ed.xed_xl->text(), "125.7");
    EXPECT_EQ(ed.xed_yl->text(), "5.6");
    EXPECT_EQ(ed.sequencer.step[2].pos_xl, 1257);
    EXPECT_EQ(ed.sequencer.step[2].pos_yl, 56);
    host.x = -40;
    host.y = 3000;
    ed.bt_learn_r[2]->click();
    EXPECT_EQ(ed.xed_xr->text(), "-4.0");
    EXPECT_EQ(ed.sequencer.step[2].pos_xr, -40);
    EXPECT_EQ(ed.sequencer.step[2].pos_yr, 3000);
    // Learning the right arm leaves the left position stored earlier unchanged.
    EXPECT_EQ(ed.sequencer.step[2].pos_xl, 1257);

    // Both are enabled until the box names a side.
    EXPECT_TRUE(ed.bt_learn_l[1]->isEnabled());
    EXPECT_TRUE(ed.bt_learn_r[1]->isEnabled());
    // The order covers a change of side each way and one repeat, across the first, a middle and
    // the last step.
    for (bool lefty : {true, false, false, true}) {
        host.lefty = lefty;
        ed.showlefty();
        for (int n : {1, 50, 100}) {
            EXPECT_EQ(ed.bt_learn_l[n]->isEnabled(), lefty) << n;
            EXPECT_EQ(ed.bt_learn_r[n]->isEnabled(), !lefty) << n;
        }
    }
    // Only while the editor is shown.
    ed.hide();
    host.lefty = false;
    ed.showlefty();
    EXPECT_TRUE(ed.bt_learn_l[1]->isEnabled());
}
