// Ticks from a kernel timer read on the test's own thread: periods on one
// grid, the burst after a hold-up, busy flags, catching up after a tick's
// work, and kill.
#include "platform/busy_flag.h"
#include "platform/timerfd_ticks.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

const QEvent::Type kFirstTick = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kSecondTick = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kMarker = static_cast<QEvent::Type>(QEvent::registerEventType());

// Notes the ticks as their messages arrive: 'a' for the first period, 'b'
// for the second, '|' for a marker; onTick runs inside a tick.
class Receiver : public QObject {
public:
    std::string order;
    std::function<void(char)> onTick;

    TimerFdTicks::Period period(unsigned ms, BusyFlag *busy, QEvent::Type type)
    {
        return {ms, busy, this, type};
    }

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == kMarker) {
            order += '|';
            return true;
        }
        if (e->type() != kFirstTick && e->type() != kSecondTick)
            return QObject::event(e);
        const char c = e->type() == kFirstTick ? 'a' : 'b';
        order += c;
        if (onTick)
            onTick(c);
        return true;
    }
};

// Generous: on a loaded machine the test's thread may not run for seconds.
bool pumpUntil(const std::function<bool()> &done, int ms = 30000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

size_t count(const std::string &s, char c)
{
    return size_t(std::count(s.begin(), s.end(), c));
}

// Whether the order is "aaaab" repeated, cut off after at most three more
// 'a' (a 20 ms tick never missing after its fourth 5 ms tick).
bool fourThenOne(const std::string &order)
{
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] != (i % 5 == 4 ? 'b' : 'a'))
            return false;
    return order.size() % 5 != 4;
}

} // namespace

TEST(TimerFdTicks, PeriodsShareOneGridAndAHoldUpGivesABurstWithNoTickLost)
{
    // 5 and 20 ms: every fourth 5 ms tick is followed by the 20 ms one, also
    // across a hold-up of the thread, whose missed ticks all come.
    Receiver r;
    TimerFdTicks ticks;
    ASSERT_TRUE(ticks.start({r.period(5, nullptr, kFirstTick), r.period(20, nullptr, kSecondTick)}));
    EXPECT_TRUE(ticks.running());
    bool held = false;
    r.onTick = [&](char) {
        if (r.order.size() == 7) {
            std::this_thread::sleep_for(60ms);
            held = true;
        }
    };
    ASSERT_TRUE(pumpUntil([&] { return count(r.order, 'b') >= 6; }));
    ticks.kill();
    EXPECT_TRUE(fourThenOne(r.order)) << r.order;
    EXPECT_TRUE(held);
}

TEST(TimerFdTicks, ATickThatFellDueWhileItsBusyFlagWasSetIsDropped)
{
    // Two 5 ms periods, the first with a busy flag, set for 40 ms inside one
    // of its ticks: meanwhile only the second period's ticks come.
    Receiver r;
    BusyFlag busy;
    TimerFdTicks ticks;
    // Expiration k falls due no earlier than k periods after this.
    const auto started = BusyFlag::Clock::now();
    ASSERT_TRUE(ticks.start({r.period(5, &busy, kFirstTick), r.period(5, nullptr, kSecondTick)}));
    size_t due_at_release = 0; // expirations due, at most, when the flag was cleared
    r.onTick = [&](char c) {
        if (c == 'a' && count(r.order, 'a') == 4 && due_at_release == 0) {
            busy = true;
            std::this_thread::sleep_for(40ms);
            busy = false;
            due_at_release = size_t((BusyFlag::Clock::now() - started) / 5ms);
        }
    };
    // The second period has no flag, so each of its ticks is one expiration,
    // in order: once more of them came than had fallen due at the release,
    // every tick due during the hold is in, however late the machine let the
    // timer be read (a stall may also have queued a burst before the hold).
    ASSERT_TRUE(pumpUntil([&] { return due_at_release > 0 && count(r.order, 'b') > due_at_release + 1; }));
    ticks.kill();
    EXPECT_FALSE(busy);
    // Never two first-period ticks in a row; one run of at least 6
    // second-period ticks alone (those due in the 40 ms); else pairs.
    EXPECT_EQ(r.order.find("aa"), std::string::npos) << r.order;
    EXPECT_NE(r.order.find("bbbbbbb"), std::string::npos) << r.order;
    EXPECT_GE(count(r.order, 'b') - count(r.order, 'a'), 6u) << r.order;
}

TEST(TimerFdTicks, TicksDueDuringATickComeBeforeWhatItPostedWhenItCatchesUp)
{
    for (bool catchUp : {false, true}) {
        Receiver r;
        TimerFdTicks ticks;
        const auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(ticks.start({r.period(5, nullptr, kFirstTick)}));
        size_t due_before = 0; // when the hold-up began
        r.onTick = [&](char) {
            if (r.order == "aa") {
                due_before = size_t((std::chrono::steady_clock::now() - started) / 5ms);
                std::this_thread::sleep_for(40ms);
                QCoreApplication::postEvent(&r, new QEvent(kMarker));
                if (catchUp)
                    ticks.catch_up();
            }
        };
        ASSERT_TRUE(pumpUntil([&] { return r.order.find('|') != std::string::npos; }));
        ticks.kill();
        // Without catching up, the timer is read after the marker: only
        // ticks posted before the hold-up come first. Caught up, the (at
        // least 8) that fell due during it come first too, after the two
        // delivered before it (ticks that fell due before the second one's
        // delivery began, on a stalled machine, may come after the marker).
        if (catchUp)
            EXPECT_GE(r.order.find('|'), 2u + 8u) << r.order;
        else
            EXPECT_LE(r.order.find('|'), due_before) << r.order;
    }
}

TEST(TimerFdTicks, KillStopsTheTicksAndTheyStartAgain)
{
    Receiver r;
    TimerFdTicks ticks;
    EXPECT_FALSE(ticks.start({r.period(0, nullptr, kFirstTick)}));
    EXPECT_FALSE(ticks.start({{5, nullptr, nullptr, kFirstTick}}));
    EXPECT_FALSE(ticks.running());
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(ticks.start({r.period(5, nullptr, kFirstTick)}));
    // Killed inside a tick after a hold-up: of the ticks that fell due
    // during it none is posted; those posted before may still come.
    size_t due_before = 0;
    r.onTick = [&](char) {
        if (due_before > 0)
            return;
        due_before = size_t((std::chrono::steady_clock::now() - started) / 5ms);
        std::this_thread::sleep_for(50ms);
        ticks.kill();
    };
    ASSERT_TRUE(pumpUntil([&] { return !r.order.empty(); }));
    EXPECT_FALSE(ticks.running());
    ticks.catch_up(); // nothing to catch up when stopped
    // Nothing is posted after kill: a marker posted now comes after every
    // tick that is still to come.
    QCoreApplication::postEvent(&r, new QEvent(kMarker));
    ASSERT_TRUE(pumpUntil([&] { return r.order.find('|') != std::string::npos; }));
    EXPECT_LE(count(r.order, 'a'), due_before) << r.order;
    ticks.kill(); // a second kill is harmless

    r.onTick = nullptr;
    ASSERT_TRUE(ticks.start({r.period(5, nullptr, kFirstTick)}));
    EXPECT_TRUE(pumpUntil([&] { return r.order.size() >= 3; }));
}

TEST(TimerFdTicks, AModalLoopInsideATickServesTheOtherSocketsAndTicks)
{
    // A tick's work that waits in a loop of its own (a message box, a wait
    // for the link) must still see bytes arrive on the other sockets and
    // the ticks of the other period.
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    QSocketNotifier bytes(fds[0], QSocketNotifier::Read);
    bool arrived = false;
    QObject::connect(&bytes, &QSocketNotifier::activated, [&] {
        char c;
        arrived = ::read(fds[0], &c, 1) == 1 || arrived;
    });
    Receiver r;
    BusyFlag busy;
    TimerFdTicks ticks;
    ASSERT_TRUE(ticks.start({r.period(5, &busy, kFirstTick), r.period(5, nullptr, kSecondTick)}));
    bool waited = false;
    r.onTick = [&](char c) {
        if (c != 'a' || waited)
            return;
        waited = true;
        busy = true;
        const size_t before = count(r.order, 'b');
        QTimer::singleShot(10, [&] { EXPECT_EQ(::write(fds[1], "x", 1), 1); });
        EXPECT_TRUE(pumpUntil([&] { return arrived && count(r.order, 'b') >= before + 3; }))
            << r.order << (arrived ? "" : ": no bytes");
        busy = false;
    };
    EXPECT_TRUE(pumpUntil([&] { return waited && count(r.order, 'a') >= 3; }));
    ticks.kill();
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(BusyFlag, RemembersWhenItWasSetUntilForgotten)
{
    BusyFlag f;
    const auto before = BusyFlag::Clock::now();
    EXPECT_FALSE(f.was_set_at(before));
    f = true;
    std::this_thread::sleep_for(2ms);
    const auto inside = BusyFlag::Clock::now();
    EXPECT_TRUE(bool(f));
    EXPECT_TRUE(f.was_set_at(inside));
    f = true; // setting it again keeps the first moment
    std::this_thread::sleep_for(2ms);
    f = false;
    const auto after = BusyFlag::Clock::now();
    EXPECT_FALSE(bool(f));
    EXPECT_FALSE(f.was_set_at(before));
    EXPECT_TRUE(f.was_set_at(inside));
    EXPECT_FALSE(f.was_set_at(after));
    f.forget_before(after);
    EXPECT_FALSE(f.was_set_at(inside));
    // Unread for long (no timer running), it keeps only its latest spans.
    for (int i = 0; i < 1000; ++i) {
        f = true;
        f = false;
    }
    f = true;
    EXPECT_TRUE(f.was_set_at(BusyFlag::Clock::now()));
}
