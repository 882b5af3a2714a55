// A rundown arriving while the user works on a page leaves the user's hand
// alone: an open list stays open, an edit being typed in keeps its text and
// its focus, and nothing half-typed reaches the controller.
#include "results/result_table_model.h"
#include "results/ui/result_controls.h"
#include "support/connected_window.h"
#include "support/dialog_answers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Generous: eight engineers build and test on this machine at once.
constexpr int kDeadlineMs = 15000;

// The demo's controller and the demo's settings: every result and curve
// saved, result recording on.
struct DemoAtWork {
    DialogAnswers answers;
    ConnectedWindow w{SimParams::complete(4, 3)};
    TForm1 &f = *w.form;
    ParamPages &p = f.pages();
    QTemporaryDir documents;

    DemoAtWork()
    {
        EXPECT_TRUE(w.loaded());
        Settings &s = f.settings();
        s.auto_save_graph = 1;
        s.auto_save_graph_path = documents.path();
        s.auto_save_results = 1;
        s.auto_save_results_path = documents.path();
        f.result_ui().btnresultsplay->click();
        f.shell_ui().PageControl1->setCurrentWidget(f.shell_ui().TabSheet11);
        p.pg_sp_00->setCurrentWidget(p.s_tab_set[0]);
        EXPECT_TRUE(waitFor([&] { return !f.params().refresh_required; }, kDeadlineMs));
        // The user's window: the connect's progress window has come and gone.
        f.activateWindow();
        EXPECT_TRUE(waitFor([&] { return f.isActiveWindow(); }, kDeadlineMs));
    }

    // One rundown of the demo, all of it on the command channel: status,
    // live curve, final status, result frame; true once its row is there.
    bool rundown()
    {
        const int rows = f.result_ui().results_model->result_count();
        w.sim.runScript("status 0\nlive 200 12.5 200 command\nstatus 1 12.5\n"
                        "result 1 12.5 720 0.8 command\nidle command\n");
        return waitFor([&] { return f.result_ui().results_model->result_count() > rows; }, kDeadlineMs);
    }
};

void type_keys(QWidget *w, const QString &text)
{
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
    }
}

} // namespace

TEST(RundownHandsOff, OpenListsAndMenusStayOpen)
{
    DemoAtWork demo;
    struct Open {
        std::string what;
        std::function<void()> open, close;
        std::function<bool()> is_open;
    };
    auto list = [](const char *what, QComboBox *cb) {
        return Open{what, [cb] { cb->showPopup(); }, [cb] { cb->hidePopup(); },
                    [cb] { return cb->view()->isVisible(); }};
    };
    QMenu *help = demo.f.shell_ui().Help1;
    const Open cases[] = {
        list("a step's choice", demo.p.step[0][0x10].cb),
        list("a program's choice", demo.p.program[0x06].cb),
        list("the edited program", demo.p.cb_ed_program),
        {"the Help menu", [&] { help->popup(demo.f.mapToGlobal(QPoint(20, 20))); }, [&] { help->close(); },
         [&] { return help->isVisible(); }},
    };
    for (const Open &c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        ASSERT_TRUE(c.is_open());
        ASSERT_TRUE(demo.rundown());
        EXPECT_TRUE(c.is_open());
        c.close();
    }
}

// Typed but not applied: neither a rundown, nor another window taking the
// activation for a while, nor a refresh of the pages (another value changed)
// applies or overwrites the text.
TEST(RundownHandsOff, EditBeingTypedInKeepsItsTextAndFocus)
{
    DemoAtWork demo;
    QLineEdit *max_time = demo.p.program[0x02].ed; // "Max. Process Time", tenths of a second
    const int stored = demo.w.store.program[0][2].value;
    demo.p.pg_sp_00->setCurrentWidget(demo.p.pg_s_FF); // "General"
    ASSERT_TRUE(max_time->isVisible());
    max_time->setFocus();
    max_time->selectAll();
    type_keys(max_time, QStringLiteral("1"));
    ASSERT_TRUE(max_time->hasFocus());
    auto unchanged = [&](const char *after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(max_time->text(), QStringLiteral("1"));
        EXPECT_TRUE(max_time->font().bold());
        EXPECT_EQ(demo.f.params().program_params[2].Value, stored);
        EXPECT_EQ(demo.w.store.program[0][2].value, stored);
    };

    ASSERT_TRUE(demo.rundown());
    unchanged("a rundown");
    EXPECT_TRUE(max_time->hasFocus());

    QDialog other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitFor([&] { return other.isActiveWindow(); }, kDeadlineMs));
    other.close();

    demo.f.activateWindow();
    ASSERT_TRUE(waitFor([&] { return max_time->hasFocus(); }, kDeadlineMs));
    unchanged("another window");

    QLineEdit *min_time = demo.p.program[0x01].ed;
    const QString min_before = min_time->text();
    demo.f.params().program_params[1].Value += 10; // "Min. Process Time", as its jog wheel would
    demo.f.params().refresh_required = true;
    ASSERT_TRUE(waitFor([&] { return min_time->text() != min_before; }, kDeadlineMs));
    unchanged("a refresh");

    // Applied when the user says so, and the refresh then shows it.
    type_keys(max_time, QStringLiteral("2"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(max_time, &enter);
    ASSERT_TRUE(waitFor([&] { return demo.w.store.program[0][2].value == 120; }, kDeadlineMs));
    EXPECT_TRUE(waitFor([&] { return !max_time->font().bold(); }, kDeadlineMs));
    EXPECT_EQ(max_time->text(), QStringLiteral("12.0"));
}

// A refresh leaves the open list as the user sees it (its items and its
// selection) and fills it once the list is closed.
TEST(RundownHandsOff, OpenListIsFilledOnceClosed)
{
    DemoAtWork demo;
    ParamState &s = demo.f.params();
    QComboBox *direction = demo.p.step[0][0x10].cb;
    const int items = direction->count(), selected = direction->currentIndex();
    direction->showPopup();
    const int other = selected == 0 ? 1 : 0;
    s.step_params[0][0x10].Value = s.step_params[0][0x10].original_value = other; // as an answer sets it
    s.step_params[0][0x10].max = 1;
    // Another value changes with it, to tell when the refresh has run.
    QLineEdit *max_time = demo.p.step[0][0x0A].ed;
    const QString before = max_time->text();
    s.step_params[0][0x0A].Value += 10;
    s.refresh_required = true;
    ASSERT_TRUE(waitFor([&] { return max_time->text() != before; }, kDeadlineMs));
    EXPECT_TRUE(direction->view()->isVisible());
    EXPECT_EQ(direction->count(), items);
    EXPECT_EQ(direction->currentIndex(), selected);

    direction->hidePopup();
    EXPECT_TRUE(waitFor([&] { return direction->count() == 2; }, kDeadlineMs));
    EXPECT_EQ(direction->currentIndex(), other);
}

// Typed, then away for a while (another window, a menu): the text waits for
// the user, and is applied when the user, back again, leaves the edit for
// another control without typing more.
TEST(RundownHandsOff, EditLeftAfterBeingAwayIsApplied)
{
    DemoAtWork demo;
    QLineEdit *max_time = demo.p.program[0x02].ed;     // "Max. Process Time", tenths of a second
    demo.p.pg_sp_00->setCurrentWidget(demo.p.pg_s_FF); // "General"
    QMenu *help = demo.f.shell_ui().Help1;
    const struct {
        const char *what, *typed;
        int sent;
        std::function<void()> go_away, come_back;
    } cases[] = {
        {"another window", "3", 30,
         [] {
             auto *other = new QDialog;
             other->setAttribute(Qt::WA_DeleteOnClose);
             other->show();
             other->activateWindow();
             ASSERT_TRUE(waitFor([&] { return other->isActiveWindow(); }, kDeadlineMs));
             other->close();
         },
         [&] { demo.f.activateWindow(); }},
        {"a menu", "4", 40,
         [&] {
             help->popup(demo.f.mapToGlobal(QPoint(20, 20)));
             ASSERT_TRUE(help->isVisible());
         },
         [&] {
             help->close();
             demo.f.activateWindow(); // the bare platform here lets no window have it
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        max_time->setFocus();
        ASSERT_TRUE(waitFor([&] { return max_time->hasFocus(); }, kDeadlineMs));
        max_time->selectAll();
        type_keys(max_time, QString::fromLatin1(c.typed));
        const int stored = demo.w.store.program[0][2].value;
        c.go_away();
        c.come_back();
        ASSERT_TRUE(waitFor([&] { return demo.f.isActiveWindow() && max_time->hasFocus(); }, kDeadlineMs));
        ASSERT_TRUE(demo.rundown()); // nothing applied meanwhile
        EXPECT_EQ(demo.w.store.program[0][2].value, stored);

        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(max_time, &tab);
        EXPECT_FALSE(max_time->hasFocus());
        EXPECT_TRUE(waitFor([&] { return demo.w.store.program[0][2].value == c.sent; }, kDeadlineMs))
            << demo.w.store.program[0][2].value;
        EXPECT_TRUE(waitFor([&] { return !max_time->font().bold(); }, kDeadlineMs));
    }
}
