/*
 * Exercises the sequencer's dialogs, its picture resizing and its page widgets against real Qt
 * widgets. The dialog forms are global objects created once for the whole suite, so each test sees
 * the text and state the one before it left; that is why tests plant "old" text and then check
 * that it is cleared. Modal questions block inside their own event loop, so button presses are
 * queued with zero-delay timers that fire once that loop runs. The page test writes its step files
 * into a temporary folder and checks pixels of the rendered pictures.
 */
#include "app/access_level.h"
#include "app/messages.h"
#include "app/tick_questions.h"
#include "app/ui/unit_error.h"
#include "sequencer/seq_grid_model.h"
#include "sequencer/ui/resize_bitmap.h"
#include "sequencer/ui/sequencer_dialogs.h"
#include "sequencer/ui/sequencer_page.h"
#include "sequencer/ui/unit_id_input.h"
#include "sequencer/ui/unit_seq_confirm.h"
#include "sequencer/ui/unit_seq_count.h"
#include "sequencer/ui/unit_seq_error.h"
#include "sequencer/ui/unit_seq_message.h"
#include "sequencer/ui/unit_seq_pin.h"
#include "support/modal_closer.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>

namespace {

// The sequencer's dialogs as the program creates them once.
class SeqWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The guard keeps a later setup from replacing forms that already exist; nothing here
        // deletes them, so they persist across tests.
        if (!Form_seq_count) {
            Form_seq_count = new TForm_seq_count;
            form_id_input = new Tform_id_input;
            form_seq_confirm = new Tform_seq_confirm;
            form_seq_error = new Tform_seq_error;
            form_seq_pin = new Tform_seq_pin;
            form_seq_message = new Tform_seq_message;
            form_error = new Tform_error;
        }
    }
    // No tick runs here: the questions are shown as they are asked.
    bool no_tick = false;
    // Members are built in declaration order, so no_tick is initialised before questions is built
    // from it, and questions before dialogs.
    TickQuestions questions{no_tick};
    SequencerDialogWindows dialogs{nullptr, questions};
};

// A key as the user presses it in w.
void press(QWidget *w, int key)
{
    // sendEvent delivers synchronously, so the widget has handled both press and release before
    // this returns and no event loop needs to run.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
}

// Presses a button of the modal dialog that is open next.
void pressWhenModal(QPushButton *button)
{
    // A zero-delay timer fires only once control reaches an event loop, here the modal dialog's
    // own loop started by the caller's next call; the check skips the click if no modal dialog
    // opened, and using the button as context drops the timer if the button is destroyed.
    QTimer::singleShot(0, button, [button] {
        if (QApplication::activeModalWidget())
            button->click();
    });
}

} // namespace

TEST_F(SeqWindows, QuantityDialogTakesOnlyWholeNumbers)
{
    MessageTable messages;
    messages.setDefaults();
    // The form reads its error text through this pointer, so messages must outlive every click
    // below.
    Form_seq_count->messages = &messages;
    Form_seq_count->Edit1->setText("old");
    dialogs.show_count();
    EXPECT_TRUE(dialogs.count_visible());
    EXPECT_EQ(Form_seq_count->Edit1->text(), "");
    {
        // Scoped to the single bad click: it collects the text and icon of each message box shown
        // while it lives.
        ModalCloser closer;
        Form_seq_count->Edit1->setText("12x");
        Form_seq_count->bt_ok->click();
        EXPECT_EQ(closer.texts, QStringList({"Invalid Number format!"}));
        EXPECT_EQ(closer.icons, QList<QMessageBox::Icon>({QMessageBox::NoIcon})); // a plain box
    }
    EXPECT_TRUE(dialogs.count_visible());
    Form_seq_count->Edit1->setText("12");
    // Return in the edit triggers the dialog's default button, accepting as OK would, with "12"
    // parsed to 12.
    press(Form_seq_count->Edit1, Qt::Key_Return); // the default button
    EXPECT_FALSE(dialogs.count_visible());
    EXPECT_TRUE(dialogs.count_ok());
    EXPECT_EQ(dialogs.count_number(), 12);

    dialogs.show_count();
    // Escape, which would normally reject a dialog, leaves this one open.
    press(Form_seq_count, Qt::Key_Escape); // no way out but the buttons
    EXPECT_TRUE(dialogs.count_visible());
    Form_seq_count->bt_cancel->click();
    EXPECT_FALSE(dialogs.count_ok());
    EXPECT_FALSE(dialogs.count_visible());
}

TEST_F(SeqWindows, IdentifierAndPinDialogs)
{
    form_id_input->Edit1->setText("old");
    // The stored id is not put into the edit: show_id_input clears the field regardless.
    dialogs.set_id_input_id("kept");
    dialogs.show_id_input("Serial");
    EXPECT_EQ(form_id_input->Label1->text(), "Serial");
    EXPECT_EQ(form_id_input->Edit1->text(), "");
    EXPECT_TRUE(dialogs.id_input_visible());
    form_id_input->Edit1->setText("A7781");
    press(form_id_input->Edit1, Qt::Key_Return);
    EXPECT_FALSE(dialogs.id_input_visible());
    EXPECT_EQ(dialogs.id_input_id(), "A7781");

    dialogs.show_pin();
    EXPECT_EQ(form_seq_pin->Edit1->echoMode(), QLineEdit::Password);
    form_seq_pin->Edit1->setText("6047");
    press(form_seq_pin->Edit1, Qt::Key_Return);
    EXPECT_FALSE(dialogs.pin_visible());
    EXPECT_EQ(dialogs.pin_text(), "6047");
    dialogs.show_pin();
    // Showing the pin dialog again discards the previous pin, so the text reads empty.
    EXPECT_EQ(dialogs.pin_text(), "");
    // Closes the dialog so the shared form is not left open for later tests.
    form_seq_pin->bt_ok->click();
}

TEST_F(SeqWindows, StepErrorAndRemovePartAreModal)
{
    const struct {
        QPushButton *button;
        int result;
    } cases[] = {{form_seq_error->bt_skip, 2}, {form_seq_error->bt_exit, 0}, {form_seq_error->bt_retry, 1}};
    for (const auto &c : cases) {
        pressWhenModal(c.button);
        // Blocks until the queued press closes the dialog; true enables RETRY, and the choice maps
        // skip to 2, exit to 0, retry to 1.
        dialogs.ask_step_error(true);
        EXPECT_FALSE(dialogs.question_open());
        EXPECT_EQ(dialogs.step_error_choice(), c.result);
    }
    // RETRY disabled: its press does nothing, the dialog waits for another.
    QTimer::singleShot(0, [] {
        // Both clicks run in one queued callback: the disabled RETRY click has no effect, so only
        // EXIT ends the dialog.
        form_seq_error->bt_retry->click();
        form_seq_error->bt_exit->click();
    });
    dialogs.ask_step_error(false);
    EXPECT_EQ(dialogs.step_error_choice(), 0);
    EXPECT_FALSE(form_seq_error->bt_retry->isEnabled());

    // Closed without a button (the shut-down does that): nobody chose, so
    // the earlier RETRY is not taken again.
    pressWhenModal(form_seq_error->bt_retry);
    dialogs.ask_step_error(true);
    // ASSERT so the next check starts from a known earlier choice of 1.
    ASSERT_EQ(dialogs.step_error_choice(), 1);
    // done(Rejected) closes without any button; the reported choice is then 0 rather than the
    // leftover 1.
    QTimer::singleShot(0, [] { form_seq_error->done(QDialog::Rejected); });
    dialogs.ask_step_error(true);
    EXPECT_EQ(dialogs.step_error_choice(), 0);

    pressWhenModal(form_seq_confirm->bt_ok);
    dialogs.ask_remove_part();
    EXPECT_FALSE(form_seq_confirm->isVisible());
    EXPECT_FALSE(dialogs.question_open());

    // The bit message is not modal: it shows at once and stays until close_bit_message hides it.
    dialogs.show_bit_message("Take bit 3", "");
    EXPECT_TRUE(form_seq_message->isVisible());
    EXPECT_EQ(form_seq_message->label1->text(), "Take bit 3");
    dialogs.close_bit_message();
    EXPECT_FALSE(form_seq_message->isVisible());
}

TEST(ResizeBitmap, SmoothAndOpaque)
{
    // A one-pixel black and white checkerboard shrunk tenfold averages to mid grey; picking single
    // source pixels would give pure black or white, so the 100 to 155 band checks that the scaling
    // smooths.
    QImage checker(100, 100, QImage::Format_RGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            checker.setPixel(x, y, (x + y) % 2 ? 0xFFFFFFFF : 0xFF000000);
    ResizeBitmap(checker, 10, 10);
    EXPECT_EQ(checker.size(), QSize(10, 10));
    const int grey = qGray(checker.pixel(5, 5));
    EXPECT_GT(grey, 100);
    EXPECT_LT(grey, 155);

    QImage none;
    // A null image comes back as a white 60 by 20 image rather than staying empty.
    ResizeBitmap(none, 60, 20);
    EXPECT_EQ(none.size(), QSize(60, 20));
    EXPECT_EQ(none.pixel(30, 10), 0xFFFFFFFF);

    QImage alpha(4, 4, QImage::Format_ARGB32);
    alpha.fill(0x00FF0000);
    // Fully transparent red in, and the result has no alpha channel.
    ResizeBitmap(alpha, 8, 8);
    EXPECT_FALSE(alpha.hasAlphaChannel());
}

TEST(SeqPage, StepViewsAndLabels)
{
    QTemporaryDir dir;
    QImage blue(1200, 488, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(dir.filePath("1-1.bmp")));
    QFile rtf(dir.filePath("1-2.rtf"));
    rtf.open(QIODevice::WriteOnly);
    rtf.write("Take the screw");
    rtf.close();

    QWidget window;
    QGroupBox gb1(&window), gb2(&window), gb3(&window);
    QPushButton ok(&gb1), ng(&gb1);
    QWidget results;
    seq_grid_model grid;
    // The widgets and grid are declared before page, so they are destroyed after it.
    SequencerPageWidgets page(&gb1, &gb2, &gb3, &ok, &ng, &results, &grid);
    // Sizing the group boxes gives the picture labels real room once laid out.
    gb2.resize(620, 270);
    gb3.resize(620, 270);

    // The pictures start white, drawn without a pixmap the picture's size.
    const auto shownWhite = [](QLabel *label) {
        // Activating the layout first gives the label its final size before the grab; the width
        // check keeps a tiny label, trivially white, from passing.
        label->parentWidget()->layout()->activate();
        const QImage shot = label->grab().toImage();
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) != QColor(Qt::white).rgb())
                    return false;
        return label->width() > 100;
    };
    EXPECT_TRUE(shownWhite(page.img_seq1));
    EXPECT_TRUE(shownWhite(page.img_seq2));
    EXPECT_TRUE(page.img_seq1->pixmap().isNull());
    EXPECT_TRUE(page.img_seq2->pixmap().isNull());
    // With no pixmap set, picture1 still yields a white image.
    EXPECT_EQ(page.picture1().pixel(5, 5), QColor(Qt::white).rgb());

    seq_step_view v;
    v.picture1 = dir.filePath("1-1.bmp");
    v.circle = {true, 30, 300, 144};
    v.circle_colour = seq_colours::red;
    v.rtf = dir.filePath("1-2.rtf");
    page.show_step(v);
    const QImage &p = page.picture1();
    EXPECT_EQ(p.pixel(5, 5), QColor(Qt::blue).rgb());
    // seq_circle_geometry maps the circle onto the loaded picture's size; the left edge of its box
    // at mid-height is expected to be drawn red.
    const seq_circle_box b = seq_circle_geometry(v.circle, p.width(), p.height());
    EXPECT_EQ(p.pixel(b.left, (b.top + b.bottom) / 2), QColor(Qt::red).rgb());
    EXPECT_EQ(page.rtf_seq2->toPlainText(), "Take the screw");
    EXPECT_FALSE(page.rtf_seq2->isHidden());
    // With use_picture2 off, the text view is shown and the second picture hidden.
    EXPECT_TRUE(page.img_seq2->isHidden());

    // Missing files: a white picture and an empty text; nothing stops.
    v.picture1 = dir.filePath("9-1.bmp");
    v.circle.on = false;
    v.rtf = dir.filePath("9-2.rtf");
    // Missing files give a white picture and empty text without any error.
    page.show_step(v);
    EXPECT_EQ(page.picture1().pixel(5, 5), QColor(Qt::white).rgb());
    EXPECT_EQ(page.rtf_seq2->toPlainText(), "");
    // use_picture2 swaps the views, showing the picture even when its file is missing.
    v.use_picture2 = true;
    v.picture2 = dir.filePath("9-2.bmp");
    page.show_step(v);
    EXPECT_FALSE(page.img_seq2->isHidden());
    EXPECT_TRUE(page.rtf_seq2->isHidden());
    EXPECT_TRUE(shownWhite(page.img_seq1));
    EXPECT_TRUE(shownWhite(page.img_seq2));

    // The verdict is appended to the text view, which is shown again in place of the picture.
    page.show_verdict("N.G", seq_colours::light_red);
    EXPECT_TRUE(page.rtf_seq2->toPlainText().endsWith("N.G"));
    EXPECT_TRUE(page.img_seq2->isHidden());

    seq_page_labels l;
    l.status = "Running";
    l.scan1_visible = true;
    l.id_name2 = "Batch";
    // lb_scan1 takes its text from id_name2; lb_scan2 stays hidden since nothing made it visible.
    page.show_labels(l);
    EXPECT_EQ(page.xlb_seq_status->text(), "Running");
    EXPECT_FALSE(page.lb_scan1->isHidden());
    EXPECT_EQ(page.lb_scan1->text(), "Batch");
    EXPECT_TRUE(page.lb_scan2->isHidden());

    // Reports supervisor level 0 and asks for no password.
    struct Level0 : AccessLevel {
        int supervisor() const override { return 0; }
        void check_password() override {}
    } level0;
    const int protected_by_password = 1;
    page.access = &level0;
    // The page reads this flag through a pointer; with level 0, once stopped, Load is enabled but
    // Edit stays disabled.
    page.enable_param_password = &protected_by_password;
    page.set_buttons_running(true);
    EXPECT_TRUE(page.BtnSeqStop->isEnabled());
    EXPECT_FALSE(page.btnSeqPlay->isEnabled());
    page.set_buttons_running(false);
    EXPECT_TRUE(page.btnSeqLoad->isEnabled());
    EXPECT_FALSE(page.BtnSeqEdit->isEnabled());
}
