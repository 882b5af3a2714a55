// The main window and its dialogs on a 1366 x 768 screen: the window's size
// rules, the sequencer page's grid at every size, nothing cut off at the
// smallest size, and dialogs that fit under a title bar above a panel.
#include "app/main_layout.h"
#include "app/ui/unit_main.h"
#include "app/ui/unit_settings.h"
#include "app/ui/windows.h"
#include "sequencer/ui/unit_seq_edit.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <qcustomplot.h>

#include <algorithm>

namespace {

// The smallest screen the program is made for, less what the desktop keeps.
constexpr int kScreenWidth = 1366, kScreenHeight = 768;
constexpr int kTitleBar = 30, kPanel = 40;

int clientHeight(const TForm1 &form)
{
    return form.height() - form.menuBar()->height();
}

// Down to the smallest size the window takes.
void shrinkToSmallest(TForm1 &form)
{
    form.resize(800, 400);
    ASSERT_TRUE(waitFor([&] {
        return form.frameGeometry().width() == MIN_OUTER_WIDTH && clientHeight(form) == MIN_CLIENT_HEIGHT;
    })) << form.frameGeometry().width()
        << " x " << clientHeight(form);
}

// Whether w lies inside a scroll area's viewport, where content may lie
// beyond the visible part by design.
bool scrolled(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget()))
            if (p == area->viewport())
                return true;
    return false;
}

// How far a box reaches below the lowest of its shown controls.
int roomBelowContent(const QWidget *box)
{
    int bottom = 0;
    for (const QWidget *w : box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            bottom = std::max(bottom, w->geometry().bottom());
    return box->height() - 1 - bottom;
}

} // namespace

// Boxes end below what they hold, with no empty band under it: a value
// box without a jog wheel, the counters, the language choice and the units
// list, which shows every unit without scrolling.
TEST(ScreenFit, BoxesAreAsTallAsTheirContent)
{
    createWindows({});
    Form1->show();
    const ShellControls &ui = Form1->shell_ui();
    for (QWidget *page : {ui.TabSheet3, ui.TabSheet11})
        ui.PageControl1->setTabVisible(ui.PageControl1->indexOf(page), true);
    form_settings->show();
    QTabWidget *settings_pages = form_settings->AdvPageControl1;
    const struct {
        QTabWidget *pages;
        const char *page, *box;
    } cases[] = {
        {ui.PageControl1, "TabSheet11", "gb_pp_F0"}, // Program Name: an edit only
        {ui.PageControl1, "TabSheet3", "gb_counters"},
        {settings_pages, "Tabsheet2", "GroupBox1"}, // Language
        {settings_pages, "Tabsheet3", "GroupBox6"}, // Visible Units
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        QWidget *page = c.pages->window()->findChild<QWidget *>(QLatin1String(c.page));
        ASSERT_TRUE(page);
        c.pages->setCurrentWidget(page);
        auto *box = page->findChild<QGroupBox *>(QLatin1String(c.box));
        ASSERT_TRUE(box);
        // The counters stand on a page of their own inside the controller page.
        for (QWidget *w = box->parentWidget(); w != page; w = w->parentWidget())
            if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget()))
                tabs->setCurrentWidget(w);
        QCoreApplication::processEvents();
        ASSERT_TRUE(box->isVisible());
        EXPECT_LE(roomBelowContent(box), 12) << box->height();
    }
    auto *units = form_settings->findChild<QListWidget *>(QStringLiteral("CheckListBox3"));
    ASSERT_TRUE(units);
    // Every unit shown, and no empty rows below the last.
    const int last = units->visualItemRect(units->item(units->count() - 1)).bottom();
    EXPECT_GE(units->viewport()->height(), last + 1);
    EXPECT_LE(units->viewport()->height(), last + 1 + 4);
    form_settings->hide();
    destroyWindows();
}

TEST(ScreenFit, SequencerGridFillsThePageAboveItsBarAtEverySize)
{
    TForm1 form({});
    form.show();
    const ShellControls &ui = form.shell_ui();
    ui.PageControl1->setCurrentWidget(ui.Sequencer1);
    // The tallest the control group gets: three identifiers and the OK and
    // N.G. buttons of an other step.
    for (const char *name : {"lb_scan1", "xlb_scan1", "lb_scan2", "xlb_scan2", "bt_seq_ok", "bt_seq_ng"})
        ui.gb_seq1->findChild<QWidget *>(name)->show();
    QWidget *bar = form.curve_ui().Panel11;

    for (const bool smallest : {true, false}) {
        SCOPED_TRACE(smallest ? "smallest window" : "large window");
        if (smallest) {
            shrinkToSmallest(form);
        } else {
            form.resize(1700, 1000);
        }
        const auto laidOut = [&] {
            const SequencerCells c = sequencerCells(ui.Panel10->width(), ui.Panel10->height());
            return ui.Panel10->height() + bar->height() == ui.Sequencer1->height() &&
                   ui.Chart1->geometry() == c.chart && ui.gb_seq1->geometry() == c.control &&
                   ui.gb_seq2->geometry() == c.picture1 && ui.gb_seq3->geometry() == c.picture2;
        };
        ASSERT_TRUE(waitFor(laidOut));
        // The grid takes the page but for a bar as high as its buttons.
        EXPECT_LE(bar->height(), form.curve_ui().graph_view_buttons->height() + 6);
        EXPECT_TRUE(bar->rect().contains(form.curve_ui().graph_view_buttons->geometry()));
        // Every row of the control group at least as high as its text.
        EXPECT_LE(ui.gb_seq1->minimumSizeHint().height(), ui.gb_seq1->height());
        EXPECT_LE(ui.gb_seq1->minimumSizeHint().width(), ui.gb_seq1->width());
        for (QLabel *l : ui.gb_seq1->findChildren<QLabel *>()) {
            if (!l->isVisible())
                continue;
            EXPECT_GE(l->height(), l->minimumSizeHint().height()) << l->objectName().toStdString();
        }
    }
    form.close();
}

// At its smallest (1366 pixels outside, 700 inside) every page shows all of
// its controls whole: none lies beyond the window's edge, and every button
// and list is wide enough for its caption.
TEST(ScreenFit, SmallestWindowShowsEveryPageWhole)
{
    TForm1 form({});
    form.show();
    const ShellControls &ui = form.shell_ui();
    QTabWidget *pages = ui.PageControl1;
    for (int i = 0; i < pages->count(); ++i)
        pages->setTabVisible(i, true);
    shrinkToSmallest(form);
    EXPECT_LE(form.minimumSizeHint().width(), form.width());

    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QCoreApplication::processEvents();
        SCOPED_TRACE(pages->tabText(i).toStdString());
        for (QWidget *w : form.findChildren<QWidget *>()) {
            if (!w->isVisible() || w->isWindow() || scrolled(w))
                continue;
            const QRect inWindow(w->mapTo(&form, QPoint(0, 0)), w->size());
            EXPECT_TRUE(form.rect().contains(inWindow)) << w->objectName().toStdString();
            auto *button = qobject_cast<QAbstractButton *>(w);
            if ((button && !button->text().isEmpty()) || qobject_cast<QComboBox *>(w)) {
                EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
            }
            if (auto *edit = qobject_cast<QLineEdit *>(w)) {
                EXPECT_GE(edit->width(), edit->fontMetrics().averageCharWidth() * 10)
                    << w->objectName().toStdString();
            }
        }
    }
    form.close();
}

TEST(ScreenFit, DialogsFitUnderATitleBarAboveAPanel)
{
    createWindows({});
    // The sequence editor at its tallest: all ten identifiers of a part.
    ASSERT_TRUE(form_seq_edit->CreateComponents());
    form_seq_edit->xcb_scans->setCurrentIndex(form_seq_edit->xcb_scans->count() - 1);
    form_seq_edit->xcb_scansChange();
    for (QDialog *dialog : Form1->findChildren<QDialog *>(Qt::FindDirectChildrenOnly)) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        dialog->show();
        QCoreApplication::processEvents();
        EXPECT_LE(dialog->width(), kScreenWidth - 2 * 8);
        EXPECT_LE(dialog->height(), kScreenHeight - kTitleBar - kPanel);
        dialog->hide();
    }
    form_seq_edit->FormClose();
    destroyWindows();
}
