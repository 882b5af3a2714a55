// The error, I/O, about, confirm and progress windows and the branding, with
// the real windows under the offscreen platform.
#include "app/ui/key_state.h"
#include "app/ui/unit_about.h"
#include "app/ui/unit_confirm.h"
#include "app/ui/unit_dio.h"
#include "app/ui/unit_error.h"
#include "app/ui/unit_main.h"
#include "app/ui/unit_progress.h"
#include "app/ui/windows.h"
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace {

void click(QWidget *w)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// A logo shows something and keeps it inside: its outermost columns are
// clear, so no letter of the wordmark runs past the image and is cut off.
bool drawn_inside(const QPixmap &logo)
{
    const QImage img = logo.toImage().convertToFormat(QImage::Format_ARGB32);
    bool drawn = false, edge = false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 0) {
                drawn = true;
                edge = edge || x == 0 || x == img.width() - 1;
            }
    return drawn && !edge;
}

} // namespace

// OK asks for the controller error clear when the window is of type 0,
// Clear always; the operator's Escape is OK. A close (the window manager's,
// a session ending) confirms nothing and asks for no clear.
TEST(ErrorWindow, OkClearAndEscapeRequestTheErrorClear)
{
    enum Press { ok, clear, escape, wm_close };
    struct Case {
        int form_type;
        bool show_clear;
        Press press;
        bool requested;
    };
    const Case cases[] = {
        {0, false, ok, true},      {1, false, ok, false},       {2, false, ok, false},
        {1, true, clear, true},    {0, false, escape, true},    {0, true, escape, true},
        {1, false, escape, false}, {0, false, wm_close, false}, {1, false, wm_close, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.form_type << " " << c.press);
        TForm1 form({});
        Tform_error dlg(&form);
        dlg.form_type = c.form_type;
        dlg.show_clear = c.show_clear;
        dlg.error_text = "Spindle blocked";
        dlg.error_color = Qt::red;
        dlg.font_color = Qt::white;
        dlg.setWindowTitle("leftover");
        dlg.show();
        EXPECT_EQ(dlg.windowTitle(), "spindora QX"); // the program's name, not a leftover
        EXPECT_EQ(dlg.btnclear->isVisible(), c.show_clear);
        EXPECT_EQ(dlg.xlb_error->text(), "Spindle blocked");
        EXPECT_EQ(dlg.xlb_error->palette().color(QPalette::Window), QColor(Qt::red));
        EXPECT_EQ(dlg.xlb_error->palette().color(QPalette::WindowText), QColor(Qt::white));
        if (c.press == escape) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&dlg, &key);
        } else if (c.press == wm_close) {
            dlg.close(); // the window manager's close
        } else {
            (c.press == clear ? dlg.btnclear : dlg.btnok)->click();
        }
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(form.link().error_clear_request, c.requested) << c.form_type;
    }
}

// One window serves the notices and the controller errors. A caller that
// shows it while a notice is still open is seen with its own text and
// colours, and a controller error holds the window modally: otherwise its OK
// would clear an error the operator read as the notice before it.
TEST(ErrorWindow, ShownWhileOpenShowsTheNewCaller)
{
    TForm1 form({});
    Tform_error dlg(&form);
    const auto fill = [&](int type, const char *text, QColor colour) {
        dlg.form_type = type;
        dlg.show_clear = false;
        dlg.error_text = QString::fromLatin1(text);
        dlg.error_color = colour;
        dlg.font_color = Qt::black;
    };
    fill(1, "No sequence loaded!", QColor(0xFF, 0x80, 0x00));
    dlg.show();
    fill(0, "Data drop in graph! Reduce output rate!", Qt::blue);
    dlg.show();
    EXPECT_EQ(dlg.xlb_error->text().toStdString(), dlg.error_text.toStdString());
    EXPECT_EQ(dlg.xlb_error->palette().color(QPalette::Window), QColor(Qt::blue));

    fill(0, "Spindle blocked", Qt::red);
    QString shown;
    bool modal = false;
    QTimer::singleShot(0, [&] {
        shown = dlg.xlb_error->text();
        modal = QApplication::activeModalWidget() == &dlg;
        dlg.btnok->click();
    });
    dlg.exec();
    EXPECT_EQ(shown.toStdString(), "Spindle blocked");
    EXPECT_TRUE(modal);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(form.link().error_clear_request);
}

TEST(DigitalIoWindow, InputPanelClickTogglesItsBit)
{
    TForm1 form({});
    Tform_dio dio(&form);
    dio.show();
    EXPECT_EQ(dio.windowTitle(), "Digital I/O");
    ASSERT_EQ(dio.pn_in[10]->objectName(), "pn_in10");
    form.link().digital_in_changed = 0x1;
    click(dio.pn_in[10]);
    EXPECT_EQ(form.link().digital_in_changed, 0x401);
    click(dio.pn_in[10]);
    EXPECT_EQ(form.link().digital_in_changed, 0x1);
    click(dio.pn_out[3]); // outputs only show
    EXPECT_EQ(form.link().digital_in_changed, 0x1);
    dio.btnclose->click();
    EXPECT_FALSE(dio.isVisible());
}

TEST(SmallDialogs, ConfirmAndProgress)
{
    Tform_confirm confirm;
    confirm.confirmation = false;
    confirm.show();
    confirm.btn_yes->click();
    EXPECT_TRUE(confirm.confirmation);
    confirm.show();
    confirm.btn_no->click();
    EXPECT_FALSE(confirm.confirmation);
    EXPECT_FALSE(confirm.isVisible());
    // Escape after an earlier Yes answers No.
    confirm.show();
    confirm.btn_yes->click();
    confirm.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&confirm, &escape);
    EXPECT_FALSE(confirm.isVisible());
    EXPECT_FALSE(confirm.confirmation);

    Tform_progress progress;
    progress.Progressbar1->setMin(10);
    progress.Progressbar1->setMax(30);
    progress.Progressbar1->setPosition(15);
    EXPECT_EQ(progress.Progressbar1->text(), "25%");
    progress.Progressbar1->setPosition(30);
    EXPECT_EQ(progress.Progressbar1->text(), "100%");
    progress.Progressbar1->setMax(10); // an empty range shows 0 %, never a division by zero
    EXPECT_EQ(progress.Progressbar1->text(), "0%");
}

TEST(Branding, RowZeroReachesCaptionAboutBoxAndParameterButtons)
{
    createWindows({});
    // A parameter page's buttons and a step page's buttons, those built at run time included.
    Form1->show();
    Form1->pages().pg_sp_00->setCurrentWidget(Form1->pages().s_tab_set[9]); // "Step 10"
    QWidget *wheel = Form1->findChild<QWidget *>("jw_sp_0905");
    ASSERT_NE(wheel, nullptr);

    EXPECT_TRUE(Form1->windowTitle().startsWith("spindora QX Advanced "));
    EXPECT_EQ(Form1->shell().cellcolor, 0x065BBAu);
    EXPECT_EQ(Form1->shell().bd_resource, "bd_sq");
    for (const char *name : {"bd_pp_05", "bu_pp_05", "bd_sp_0905", "bu_sp_0905", "bd_cp_1A", "bu_cp_1A"})
        EXPECT_FALSE(Form1->findChild<QAbstractButton *>(name)->icon().isNull()) << name;
    EXPECT_EQ(wheel->property("continuousColor").value<QColor>(), QColor(0xBA, 0x5B, 0x06));
    EXPECT_TRUE(drawn_inside(Form1->shell_ui().Image1->pixmap()));

    Form1->shell_ui().About1->trigger();
    ASSERT_TRUE(form_about->isVisible());
    EXPECT_EQ(form_about->xLabel1->text(), "spindora QX V2.14.05");
    EXPECT_EQ(form_about->xLabel[8]->text(), "Licence: GPL-3.0-or-later");
    EXPECT_EQ(form_about->palette().color(QPalette::Window), QColor(0xBA, 0x5B, 0x06));
    EXPECT_TRUE(drawn_inside(form_about->Image1->pixmap()));
    Form1->close();
    destroyWindows();
}

TEST(AboutBox, OkWithShiftCtrlWritesTheDifferenceFile)
{
    createWindows({});
    Form1->show();
    const QString diff = paths::programFolder() + "/masterdiff.lan";
    QFile::remove(diff);

    form_about->show();
    form_about->Button1->click();
    EXPECT_FALSE(form_about->isVisible());
    EXPECT_FALSE(QFileInfo::exists(diff));

    form_about->show();
    overrideKeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier);
    form_about->Button1->click();
    overrideKeyboardModifiers(std::nullopt);
    EXPECT_FALSE(form_about->isVisible());
    EXPECT_TRUE(QFileInfo::exists(diff));
    QFile::remove(diff);
    Form1->close();
    destroyWindows();
}
