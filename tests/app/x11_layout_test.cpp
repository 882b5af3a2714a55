// The windows as an operator sees them on a real desktop, at the size the
// program opens with on this screen (the smallest one the program is made
// for, 1366 x 768 with a 40-pixel panel, or a large one, 1600 x 1000):
// nothing cut off, nothing off the work area, no needless scroll bar.
// With SPINDORA_SCREENSHOTS naming a folder, each test leaves a picture of
// the screen there.
#include "x11_layout.h"

#include "app/main_layout.h"
#include "app/ui/unit_main.h"
#include "app/ui/unit_settings.h"
#include "app/ui/windows.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/ui/window_frame.h"
#include "results/ui/result_controls.h"
#include "results/ui/unit_values.h"
#include "sequencer/ui/sequencer_page.h"
#include "support/sim_controller.h"
#include "support/wait.h"
#include "support/x11_desktop.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

namespace {

QRect workArea()
{
    return x11Desktop().workArea().value_or(QRect(QPoint(0, 0), x11Desktop().screenSize()));
}

std::string sizeName()
{
    const QSize s = x11Desktop().screenSize();
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()).toStdString();
}

// The screen, or the part of it that a widget covers.
void screenshot(const char *name, const QWidget *only = nullptr)
{
    const QString folder = qEnvironmentVariable("SPINDORA_SCREENSHOTS");
    if (folder.isEmpty() || !QGuiApplication::primaryScreen())
        return;
    QDir().mkpath(folder);
    QCoreApplication::processEvents();
    const QRect r = only ? QRect(only->mapToGlobal(QPoint(0, 0)), only->size()) : QRect(0, 0, -1, -1);
    QGuiApplication::primaryScreen()
        ->grabWindow(0, r.x(), r.y(), r.width(), r.height())
        .save(QStringLiteral("%1/%2-%3.png")
                  .arg(folder, QLatin1String(name), QString::fromStdString(sizeName())));
}

QString settingsFile()
{
    return paths::userAppDataFolder() + "/" + paths::programBaseName() + "/" + paths::programBaseName() +
           ".ini";
}

// A widget's rectangle in another's coordinates.
QRect rectIn(const QWidget *w, const QWidget *in)
{
    return QRect(w->mapTo(in, QPoint(0, 0)), w->size());
}

QRect onScreen(const QWidget *w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The program's windows, its main window shown as the program shows it and
// framed by the window manager.
class Program : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(settingsFile()); // a first start
        start();
        ASSERT_TRUE(centred()) << "first place " << rectText(form->frameGeometry()) << ", window manager "
                               << (x11Desktop().windowManagerRuns() ? "runs" : "gone");
    }
    void TearDown() override { stop(); }

    void start()
    {
        form = createWindows({});
        form->show();
        ASSERT_TRUE(waitFor([&] { return framed(); }, 20000));
        settle();
    }
    void stop()
    {
        if (!form)
            return;
        form->close();
        destroyWindows();
        form = nullptr;
    }

    bool framed() const { return form->isVisible() && form->frameGeometry() != form->geometry(); }
    // Until the window manager has done with a window: its frame the same
    // over a moment.
    void settle(const QWidget *window = nullptr)
    {
        if (!window)
            window = form;
        QRect before;
        ASSERT_TRUE(waitFor(
            [&] {
                const QRect now = window->frameGeometry();
                if (now != before) {
                    before = now;
                    waitFor([] { return false; }, 300);
                    return false;
                }
                return true;
            },
            20000));
    }
    static std::string rectText(const QRect &r)
    {
        return QStringLiteral("%1,%2 %3x%4")
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height())
            .toStdString();
    }

    // Until window is shown and framed, and the window manager has done
    // with it.
    void showFramed(QWidget *window)
    {
        window->show();
        ASSERT_TRUE(
            waitFor([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }, 20000));
        ASSERT_TRUE(waitFor(
            [&] {
                const std::optional<WindowFrame> f = current_window_frame(window->windowHandle());
                return f && !f->margins.isNull();
            },
            20000));
        settle(window);
    }
    // Where the window system has the window's frame.
    static QRect frameOnScreen(const QWidget *window)
    {
        const std::optional<WindowFrame> f = current_window_frame(window->windowHandle());
        return f ? f->frame() : QRect();
    }
    // A window's place among the managed windows, from the lowest; -1 when
    // the window manager does not list it.
    static int stackedAt(const QWidget *window)
    {
        const std::vector<quint32> order = x11Desktop().stacking();
        const auto at = std::find(order.begin(), order.end(), quint32(window->winId()));
        return at == order.end() ? -1 : int(at - order.begin());
    }

    // The window at its least size on this screen.
    void shrinkToLeast()
    {
        form->resize(800, 400);
        ASSERT_TRUE(waitFor([&] { return form->frameGeometry().width() == MIN_OUTER_WIDTH; }, 30000));
        settle();
    }

    // Until the window stands where a first start puts it: centred in the
    // work area and inside it.
    bool centred() const
    {
        const QRect work = workArea();
        return waitFor(
            [&] {
                const QRect f = form->frameGeometry();
                return work.contains(f) && (f.center() - work.center()).manhattanLength() <= 2;
            },
            20000);
    }

    TForm1 *form = nullptr;
};

// (Centred in the work area: the fixture waits for it.)
TEST_F(Program, FirstStartOpensCentredAtASizeTheWorkAreaHolds)
{
    const QRect work = workArea();
    screenshot("first-start");
    const QRect frame = form->frameGeometry();
    // Most of the screen, not the least size in a corner.
    EXPECT_GE(frame.width(), std::min(work.width(), MIN_OUTER_WIDTH));
    EXPECT_GE(frame.height(), work.height() * 8 / 10);
    EXPECT_TRUE(work.contains(onScreen(form->statusBar())));
}

TEST_F(Program, AtItsLeastSizeTheStatusBarStaysInTheWorkArea)
{
    shrinkToLeast();
    const QRect work = workArea();
    EXPECT_TRUE(waitFor([&] { return work.contains(onScreen(form->statusBar())); }, 20000))
        << rectText(onScreen(form->statusBar())) << " in " << rectText(work);
    screenshot("least-size");
    // Where the screen has room for it, the least client height is the designed one.
    const int client = form->height() - form->menuBar()->height();
    if (work.height() >= 800)
        EXPECT_EQ(client, MIN_CLIENT_HEIGHT);
    else
        EXPECT_EQ(form->frameGeometry().bottom(), work.bottom());
}

TEST_F(Program, MaximisedWindowIsMaximisedAgainAtTheNextStart)
{
    const QRect normal = form->frameGeometry();
    ASSERT_TRUE(x11Desktop().maximise(quint32(form->winId())));
    ASSERT_TRUE(waitFor([&] { return form->isMaximized(); }, 30000));
    stop();
    const IniFile ini(settingsFile());
    EXPECT_EQ(ini.readInteger("window", "maximized", 0), 1);
    EXPECT_EQ(ini.readInteger("window", "left", -1), normal.x());
    EXPECT_EQ(ini.readInteger("window", "top", -1), normal.y());

    form = createWindows({});
    form->show();
    EXPECT_TRUE(waitFor([&] { return form->isMaximized() && framed(); }, 20000));
    screenshot("maximised");
    // Back from maximised, the window takes its earlier place and size.
    form->showNormal();
    EXPECT_TRUE(waitFor([&] { return form->frameGeometry() == normal; }, 30000))
        << rectText(form->frameGeometry()) << " instead of " << rectText(normal);
    stop();
    QFile::remove(settingsFile());
}

// The settings keep where the frame stands as the window closes, even when
// the window has not yet heard where the window manager moved it (a window
// closed at once after a move, or soon after its start on a slow machine).
TEST_F(Program, ClosedRightAfterAMoveKeepsWhereTheFrameStands)
{
    const quint32 window = quint32(form->winId());
    const QPoint to = form->frameGeometry().topLeft() + QPoint(8, 8);
    ASSERT_TRUE(x11Desktop().moveFrame(window, to));
    // Waited for on the server alone: the window handles no event before
    // it closes.
    const QDeadlineTimer deadline(20000);
    while (x11Desktop().frameOf(window) != to && !deadline.hasExpired())
        QThread::msleep(1);
    ASSERT_EQ(x11Desktop().frameOf(window), to);
    stop();
    const IniFile ini(settingsFile());
    EXPECT_EQ(ini.readInteger("window", "left", -1), to.x());
    EXPECT_EQ(ini.readInteger("window", "top", -1), to.y());
    QFile::remove(settingsFile());
}

// Every box of "Sequencer Control" lies inside the group and shows its
// text whole, with the texts of a running sequence in them.
TEST_F(Program, SequencerControlShowsEveryBoxWhole)
{
    const ShellControls &ui = form->shell_ui();
    QGroupBox *group = ui.gb_seq1;
    // The sequencer page and the tallest the group gets: three identifiers
    // and the OK and N.G. buttons of an other step.
    ui.PageControl1->setTabVisible(ui.PageControl1->indexOf(ui.Sequencer1), true);
    ui.PageControl1->setCurrentWidget(ui.Sequencer1);
    const std::pair<const char *, const char *> texts[] = {{"xlb_seq_productname", "Gearbox housing"},
                                                           {"xlb_seq_productno", "GH-4711-08"},
                                                           {"xlb_seq_step", "12"},
                                                           {"xlb_seq_step_total", "12"},
                                                           {"xlb_seq_stepname", "Cover screws M6"},
                                                           {"xlb_seq_count", "1234"},
                                                           {"xlb_seq_good", "1230"},
                                                           {"xlb_seq_ng", "4"},
                                                           {"xlb_seq_rated", "9999"},
                                                           {"xlb_seq_status", "Running"},
                                                           {"xlb_seq_result", "OK"},
                                                           {"lb_scan1", "Serial"},
                                                           {"xlb_scan1", "SN-0001234"},
                                                           {"lb_scan2", "Batch"},
                                                           {"xlb_scan2", "B-77"},
                                                           {"lb_seq_xl", "1234"},
                                                           {"lb_seq_yl", "1234"},
                                                           {"lb_seq_xr", "1234"},
                                                           {"lb_seq_yr", "1234"}};
    for (const auto &[name, text] : texts) {
        auto *l = group->findChild<QLabel *>(name);
        ASSERT_TRUE(l) << name;
        l->setText(text);
    }
    for (const char *name : {"lb_scan1", "xlb_scan1", "lb_scan2", "xlb_scan2", "bt_seq_ok", "bt_seq_ng"})
        group->findChild<QWidget *>(name)->show();

    for (const bool least : {false, true}) {
        SCOPED_TRACE(least ? "least size" : "first size");
        if (least)
            shrinkToLeast();
        QCoreApplication::processEvents();
        screenshot(least ? "sequencer-least" : "sequencer", group);
        // Inside the group's border and margins.
        const QRect inside = group->layout()->contentsRect();
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        for (QWidget *w : group->findChildren<QWidget *>()) {
            if (!w->isVisible())
                continue;
            const std::string name = w->objectName().isEmpty() ? "caption" : w->objectName().toStdString();
            EXPECT_TRUE(inside.contains(rectIn(w, group)))
                << name << " at " << rectText(rectIn(w, group)) << " in " << rectText(inside);
            if (auto *l = qobject_cast<QLabel *>(w)) {
                EXPECT_GE(l->width(), l->sizeHint().width()) << name << ": " << l->text().toStdString();
                EXPECT_GE(l->height(), l->sizeHint().height()) << name;
                if (l->frameShape() != QFrame::NoFrame) {
                    // Its right edge shows on the screen: not the colour inside it.
                    const QImage seen = screen.copy(QRect(l->mapToGlobal(QPoint(0, 0)), l->size()));
                    const int y = seen.height() / 2;
                    EXPECT_NE(seen.pixel(seen.width() - 1, y), seen.pixel(seen.width() - 4, y)) << name;
                }
            }
            if (auto *b = qobject_cast<QAbstractButton *>(w)) {
                EXPECT_GE(b->width(), b->minimumSizeHint().width()) << name;
            }
        }
    }
}

// The result panel beside the chart shows every value and the longest
// status whole, with no scroll bar while everything fits and no wheel
// that scrolls the values away.
TEST_F(Program, ResultPanelShowsItsTextsWholeWithoutScrolling)
{
    const ResultControls &r = form->result_ui();
    auto *scroll = qobject_cast<QScrollArea *>(r.ScrollBox_results);
    ASSERT_TRUE(scroll);
    for (const bool least : {false, true}) {
        SCOPED_TRACE(least ? "least size" : "first size");
        if (least)
            shrinkToLeast();
        for (const int status : {25, 0}) { // "Min. Time not reached in Step 1", "Running"
            SimController sim;
            sim.status.status = status;
            sim.status.total_torque = 12.5;
            sim.status.total_angle = 720;
            sim.status.total_time = 0.8;
            form->parse_results_cmd(sim.statusAnswer());
            QCoreApplication::processEvents();
            screenshot(status == 0 ? "result-panel-running" : "result-panel", scroll);
            for (QLabel *l : r.rlabel) {
                if (!l->isVisibleTo(form) || l->text().isEmpty())
                    continue;
                const std::string name =
                    l->objectName().toStdString() + " \"" + l->text().toStdString() + "\"";
                const QFontMetrics fm(l->font());
                const QRect room = l->contentsRect();
                EXPECT_LE(fm.horizontalAdvance(l->text()), room.width()) << name;
                EXPECT_LE(fm.height(), room.height()) << name;
                // Not under the scroll area's edge or its scroll bar.
                const QRect shown = rectIn(l, scroll->viewport()).intersected(scroll->viewport()->rect());
                EXPECT_EQ(shown, rectIn(l, scroll->viewport())) << name;
            }
        }
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
        QWheelEvent wheel(QPointF(10, 10), scroll->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, -360), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(scroll->viewport(), &wheel);
        EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    }
}

// The settings dialog shows all its pages' tabs at once, inside the work
// area, and the path boxes of "Program settings" share one left edge.
TEST_F(Program, SettingsDialogShowsEveryTabAndLinesUpItsPaths)
{
    Tform_settings *dialog = form_settings;
    ASSERT_TRUE(dialog);
    dialog->show();
    ASSERT_TRUE(waitFor([&] { return dialog->isVisible() && dialog->windowHandle()->isExposed(); }, 20000));
    settle(dialog);
    QTabWidget *pages = dialog->AdvPageControl1;
    pages->setCurrentIndex(1);
    QCoreApplication::processEvents();
    screenshot("settings", dialog);
    EXPECT_TRUE(workArea().contains(dialog->frameGeometry())) << rectText(dialog->frameGeometry());
    QTabBar *tabs = pages->tabBar();
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i))) << pages->tabText(i).toStdString();
    for (QToolButton *arrow : tabs->findChildren<QToolButton *>())
        EXPECT_FALSE(arrow->isVisible()) << "scroll arrows";

    const QLabel *paths[] = {dialog->lb_save_results, dialog->lb_save_2nd, dialog->lb_save_2nd_template,
                             dialog->lb_save_graph,   dialog->lb_sound_ok, dialog->lb_sound_not_ok};
    for (const QLabel *p : paths)
        EXPECT_EQ(onScreen(p).left(), onScreen(paths[0]).left()) << p->objectName().toStdString();
    dialog->hide();
}

// The values window opens the first time beside the main window where the
// work area has room, else over the main window's right edge; either way
// inside the work area and clear of the menu and the connect buttons. It
// stands above the main window, and the program's message boxes above it.
TEST_F(Program, ValuesWindowFirstOpensBesideTheMainWindowBelowTheMessageBoxes)
{
    Tform_values *values = form_values;
    ASSERT_TRUE(values);
    showFramed(values);
    screenshot("values");
    const QRect work = workArea();
    const QRect main = frameOnScreen(form);
    const QRect frame = frameOnScreen(values);
    EXPECT_TRUE(work.contains(frame)) << rectText(frame) << " in " << rectText(work);
    if (main.right() + frame.width() <= work.right())
        EXPECT_EQ(frame.left(), main.right() + 1) << rectText(frame);
    else if (main.left() - frame.width() >= work.left())
        EXPECT_EQ(frame.right(), main.left() - 1) << rectText(frame);
    else
        EXPECT_EQ(frame.right(), work.right()) << rectText(frame);
    const ShellControls &ui = form->shell_ui();
    for (const QWidget *w :
         {static_cast<const QWidget *>(form->menuBar()), static_cast<const QWidget *>(ui.BtnConnect),
          static_cast<const QWidget *>(ui.BtnDisconnect), static_cast<const QWidget *>(ui.btn_set)})
        EXPECT_FALSE(frame.intersects(onScreen(w)))
            << w->objectName().toStdString() << " under " << rectText(frame);
    // Its captions and boxes keep off its sides; above them the panels'
    // column leaves its own pixel.
    const QRect inside = values->rect();
    for (const QGroupBox *box : values->gb)
        if (box->isVisible()) {
            const QRect at = rectIn(box, values);
            EXPECT_GE(at.left() - inside.left(), 4) << box->objectName().toStdString();
            EXPECT_GE(inside.right() - at.right(), 4) << box->objectName().toStdString();
            EXPECT_GE(at.top() - inside.top(), 1) << box->objectName().toStdString();
        }

    EXPECT_TRUE(waitFor([&] { return stackedAt(values) > stackedAt(form) && stackedAt(form) >= 0; }, 20000))
        << "above the main window";
    QMessageBox box(QMessageBox::Information, QStringLiteral("Manual"),
                    QStringLiteral("over the values window"), QMessageBox::Ok, form);
    showFramed(&box);
    EXPECT_TRUE(waitFor([&] { return stackedAt(&box) > stackedAt(values); }, 20000))
        << "below the message box";
    box.hide();

    // Closed and opened again, it stands where it stood.
    values->close();
    ASSERT_TRUE(waitFor([&] { return !values->isVisible(); }, 20000));
    showFramed(values);
    EXPECT_EQ(frameOnScreen(values), frame);
    values->close();
}

// The settings dialog opens where it was last time: centred over the main
// window the first time, and wherever the user moved it after that.
TEST_F(Program, SettingsDialogOpensWhereItWasLastTime)
{
    Tform_settings *dialog = form_settings;
    ASSERT_TRUE(dialog);
    const auto open = [&] {
        showFramed(dialog);
        return frameOnScreen(dialog);
    };
    const auto close = [&] {
        dialog->hide();
        ASSERT_TRUE(waitFor([&] { return !dialog->isVisible(); }, 20000));
    };
    const QRect first = open();
    EXPECT_LE((first.center() - frameOnScreen(form).center()).manhattanLength(), 2) << rectText(first);
    close();
    EXPECT_EQ(open(), first) << "the second time";
    close();
    EXPECT_EQ(open(), first) << "the third time";
    const QPoint to = first.topLeft() + QPoint(-30, 20);
    ASSERT_TRUE(x11Desktop().moveFrame(quint32(dialog->winId()), to));
    ASSERT_TRUE(waitFor([&] { return frameOnScreen(dialog).topLeft() == to; }, 20000));
    close();
    EXPECT_EQ(open().topLeft(), to) << "where the user moved it";
    close();
}

// A window of a fixed size offers no maximise; the main window does.
TEST_F(Program, FixedSizeWindowsOfferNoMaximise)
{
    const auto allowed = [](const QWidget *w) {
        std::optional<bool> a;
        waitFor([&] { return (a = x11Desktop().maximiseAllowed(quint32(w->winId()))).has_value(); }, 20000);
        return a;
    };
    EXPECT_EQ(allowed(form), std::optional<bool>(true));
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Message"), QStringLiteral("A message box"),
                    QMessageBox::Ok, form);
    for (QWidget *w : std::initializer_list<QWidget *>{form_settings, form_values, &box}) {
        SCOPED_TRACE(w->objectName().toStdString() + " " + w->windowTitle().toStdString());
        showFramed(w);
        EXPECT_EQ(allowed(w), std::optional<bool>(false));
        w->hide();
    }
}

} // namespace
