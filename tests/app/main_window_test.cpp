// The real main window under the offscreen platform: start-up from the
// command line, size rules, timer messages and the shut-down.
#include "app/ui/status_bar.h"
#include "app/ui/unit_main.h"
#include "app/unwired.h"
#include "app/window_messages.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

#include <chrono>
#include <functional>
#include <thread>

namespace {

// A sequencer whose step runs the given work.
struct SequencerStep : Unwired {
    std::function<void()> step;
    void manage_sequencer() override { step(); }
};

// Counts the main window's timer messages as they are delivered and lets a
// test block the GUI thread inside one of them. A marker posted to the
// window notes how many ticks came before it: posted events arrive in the
// order they were posted, so these are the ticks posted before the marker.
class MessageCounter : public QObject {
public:
    int count[WM_QSEXPORT + 1] = {};
    int depth = 0;
    int maxDepth = 0;
    std::function<void()> onFirstTick;
    int ticksBeforeMarker = -1; // -1 until the marker arrived
    std::chrono::steady_clock::time_point markerAt;

    void postMarker(QObject *window)
    {
        ticksBeforeMarker = -1;
        QCoreApplication::postEvent(window, new QEvent(markerType));
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == markerType) {
            ticksBeforeMarker = count[WM_FIRE_TIMER];
            markerAt = std::chrono::steady_clock::now();
            return true;
        }
        const int wm = windowMessageOf(e->type());
        if (wm < 0)
            return false;
        ++count[wm];
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        if (wm == WM_FIRE_TIMER && onFirstTick) {
            auto f = std::move(onFirstTick);
            onFirstTick = nullptr;
            f();
        }
        --depth;
        return false;
    }

private:
    const QEvent::Type markerType = static_cast<QEvent::Type>(QEvent::registerEventType());
};

void pumpFor(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

TEST(MainWindow, StartUpFromCommandLine)
{
    struct Case {
        QStringList args;
        const char *caption;
        const char *panel7;
    };
    const Case cases[] = {
        {{"/i:line2", "/global"}, "spindora QX Advanced V2.14.05 (64 bit) Instance: line2", "Global"},
        {{"", "/i"}, "spindora QX Advanced V2.14.05 (64 bit)", "Local"},
    };
    for (const Case &c : cases) {
        TForm1 form(c.args);
        form.show();
        EXPECT_EQ(form.objectName(), QStringLiteral("Form1"));
        EXPECT_EQ(form.windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(form.panelText(7), QString::fromLatin1(c.panel7));
        EXPECT_FALSE(form.shell().username.isEmpty());
        EXPECT_EQ(form.shell_ui().PageControl1->count(), 7);
        EXPECT_EQ(form.shell_ui().PageControl1->currentIndex(), 0);
        EXPECT_TRUE(form.shell_ui().bt_seq_ok->isHidden());
        // Showing the window again does not run the start-up again.
        form.shell().instance = QStringLiteral("changed");
        form.hide();
        form.show();
        EXPECT_EQ(form.windowTitle(), QString::fromLatin1(c.caption));
        form.close();
    }
}

TEST(MainWindow, BusyTickGetsNoSecondMessageButAWaitGivesABurst)
{
    TForm1 form({});
    MessageCounter counter;
    form.installEventFilter(&counter);
    form.show();
    ASSERT_TRUE(waitFor([&] { return counter.count[WM_FIRE_TIMER] > 0; }));
    // Posted once; handled before the first tick it comes back once after it.
    ASSERT_TRUE(waitFor([&] { return counter.count[WM_AFTER_SHOW] >= 1; }));
    EXPECT_LE(counter.count[WM_AFTER_SHOW], 2);

    // While the 5 ms handler runs (its flag set), the timer posts nothing:
    // between dropping what was queued before and a marker posted before
    // the flag clears, at most the one post that raced the setting arrives.
    // Ticks that fall due once the flag is clear are caught up ahead of
    // the marker; on a busy machine the thread may be held up there for a
    // while, so those (one per 5 ms until the marker came) count as well.
    int busyFrom = 0;
    std::chrono::steady_clock::time_point cleared;
    counter.onFirstTick = [&] {
        form.ticks().mm_timer_running = true;
        QCoreApplication::removePostedEvents(&form, messageEventType(WM_FIRE_TIMER));
        busyFrom = counter.count[WM_FIRE_TIMER];
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        counter.postMarker(&form);
        form.ticks().mm_timer_running = false;
        cleared = std::chrono::steady_clock::now();
    };
    ASSERT_TRUE(waitFor([&] { return counter.ticksBeforeMarker >= 0; }));
    const auto due_since_clear =
        std::chrono::duration_cast<std::chrono::milliseconds>(counter.markerAt - cleared).count() / 5 + 1;
    EXPECT_LE(counter.ticksBeforeMarker - busyFrom, 1 + due_since_clear);

    // The GUI thread busy elsewhere (the flag clear): the ticks posted
    // meanwhile queue up and are handled one after another, never nested.
    int waitFrom = 0;
    counter.onFirstTick = [&] {
        waitFrom = counter.count[WM_FIRE_TIMER];
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        counter.postMarker(&form);
    };
    ASSERT_TRUE(waitFor([&] { return counter.ticksBeforeMarker >= 0; }));
    EXPECT_GE(counter.ticksBeforeMarker - waitFrom, 2);
    EXPECT_EQ(counter.maxDepth, 1);
    EXPECT_FALSE(form.ticks().mm_timer_running);
    EXPECT_FALSE(form.ticks().timer_running);
    EXPECT_GT(counter.count[WM_FIRE_REFRESH_TIMER], 0);
    EXPECT_GT(counter.count[WM_BITCHECK_TIMER], 0);
    form.close();
}

TEST(MainWindow, NoTickAfterClose)
{
    TForm1 form({});
    MessageCounter counter;
    form.installEventFilter(&counter);
    form.show();
    ASSERT_TRUE(waitFor([&] {
        return counter.count[WM_FIRE_TIMER] > 0 && counter.count[WM_BITCHECK_TIMER] > 0 &&
               counter.count[WM_FIRE_REFRESH_TIMER] > 0;
    }));
    form.shell_ui().Exit1->trigger(); // File > Exit runs the same shut-down as the close box
    EXPECT_TRUE(form.closing());
    EXPECT_FALSE(form.ticks().timers.running());
    QCoreApplication::processEvents(); // what was queued before the close
    const int ticks = counter.count[WM_FIRE_TIMER] + counter.count[WM_FIRE_REFRESH_TIMER] +
                      counter.count[WM_BITCHECK_TIMER];
    pumpFor(60);
    EXPECT_EQ(counter.count[WM_FIRE_TIMER] + counter.count[WM_FIRE_REFRESH_TIMER] +
                  counter.count[WM_BITCHECK_TIMER],
              ticks);
    // A tick message still queued finds the guard set for good and leaves
    // every busy flag clear.
    postWindowMessage(&form, WM_FIRE_TIMER);
    postWindowMessage(&form, WM_FIRE_REFRESH_TIMER);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.ticks().timer_running);
    EXPECT_FALSE(form.ticks().mm_timer_running);
    EXPECT_FALSE(form.ticks().refresh_timer_running);
    // Closing twice runs the shut-down once.
    form.close();
}

TEST(MainWindow, TransmitterPanelColourFollowsItsText)
{
    TForm1 form({});
    form.show();
    const QRect r = form.shell_ui().StatusBar1->panelRect(3);
    ASSERT_TRUE(r.isValid());
    const auto colourFor = [&](const char *text) {
        form.setPanelText(3, QString::fromLatin1(text));
        return form.shell_ui().StatusBar1->grab().toImage().pixelColor(r.center());
    };
    EXPECT_EQ(colourFor(" "), QColor(0, 255, 0));
    EXPECT_EQ(colourFor("E"), QColor(255, 0, 0));
    EXPECT_EQ(colourFor("?"), QColor(255, 0, 0)); // another text keeps the colour
    EXPECT_EQ(colourFor(">"), QColor(255, 255, 0));
    EXPECT_EQ(colourFor(""), form.palette().color(QPalette::Button));
    // Text panels show their text; out-of-range panels are ignored.
    form.setPanelText(8, "x");
    EXPECT_EQ(form.panelText(8), QString());
    EXPECT_EQ(form.shell_ui().StatusBar1->panelCount(), 8);
    form.close();
}

TEST(MainWindow, TickWorkNeverNestsWhileTheOtherTicksGoOn)
{
    SequencerStep sequencer;
    TForm1 form({});
    MessageCounter counter;
    form.installEventFilter(&counter);
    form.show();
    int calls = 0, depth = 0, maxDepth = 0, nestedTicks = 0, ioTicksDuring = 0, counterDuring = -1;
    // The sequencer step runs inside the 5 ms work; the first one pumps
    // messages for a while, as a modal dialog would.
    form.parts().sequencer = &sequencer;
    sequencer.step = [&] {
        ++calls;
        maxDepth = std::max(maxDepth, ++depth);
        if (calls == 1) {
            const int ticks = counter.count[WM_FIRE_TIMER];
            const int ioTicks = counter.count[WM_BITCHECK_TIMER];
            const int timeCounter = form.link().time_counter;
            // A tick that was queued before the work started.
            postWindowMessage(&form, WM_FIRE_TIMER);
            pumpFor(150);
            nestedTicks = counter.count[WM_FIRE_TIMER] - ticks;
            ioTicksDuring = counter.count[WM_BITCHECK_TIMER] - ioTicks;
            counterDuring = form.link().time_counter - timeCounter;
        }
        --depth;
    };
    ASSERT_TRUE(waitFor([&] { return calls >= 2; }));
    EXPECT_EQ(maxDepth, 1);
    // The queued tick is dispatched inside and skipped; from then on the
    // timer posts again and each nested tick is skipped the same way.
    EXPECT_GE(nestedTicks, 3);
    EXPECT_EQ(counterDuring, 0); // no tick work ran nested
    EXPECT_GE(ioTicksDuring, 3); // the 10 ms tick went on
    form.close();
}

TEST(MainWindow, CloseInsideTickWorkStopsTheWorkForGood)
{
    SequencerStep sequencer;
    TForm1 form({});
    form.show();
    bool closedInside = false;
    form.parts().sequencer = &sequencer;
    sequencer.step = [&] {
        if (!closedInside) {
            closedInside = true;
            form.close();
        }
    };
    ASSERT_TRUE(waitFor([&] { return closedInside; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.ticks().timer_running);
    EXPECT_FALSE(form.ticks().mm_timer_running);
    const int timeCounter = form.link().time_counter;
    for (int i = 0; i < 12; ++i)
        postWindowMessage(&form, WM_FIRE_TIMER);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.link().time_counter, timeCounter);
}
