// The main window on a 1366 x 768 screen: its size rules and nothing cut
// off at the smallest size.
#include "app/main_layout.h"
#include "app/ui/unit_main.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabWidget>

namespace {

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

} // namespace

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
