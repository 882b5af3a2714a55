// SIGTERM and SIGINT close the program the way its close box does also
// while a box waits for an answer: one that is open when the signal comes
// (at start-up, at a connect) or one that the shut-down itself opens. The
// real program is signalled from outside; the box's text reaches stderr.
// In-process: a box inside the 5 ms tick's work, where the shut-down waits
// for that work to finish.
#include "app/ui/signal_close.h"
#include "app/ui/unit_confirm.h"
#include "app/ui/unit_error.h"
#include "link/status_answer.h"
#include "support/connected_window.h"
#include "support/modal_closer.h"
#include "support/program_process.h"
#include "support/sim_controller.h"
#include "support/sim_params.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace testing_support;

namespace {

// Counts the dialogs shown.
struct ShowCount : QObject {
    int dialogs = 0;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && qobject_cast<QDialog *>(o))
            ++dialogs;
        return false;
    }
};

} // namespace

TEST(SignalClose, EndsTheProgramWhileABoxWaits)
{
    enum class Ready { Ticking, Loading };
    struct Case {
        const char *name;
        const char *settings; // %1: the simulated controller's port
        bool settingsUnwritable;
        Ready ready; // when the signal goes
        int sig;
        const char *boxText;
        bool disconnects; // "DS0000" reaches the controller
    };
    const Case cases[] = {
        // The language file message of the start-up sequence.
        {"start-up", "[program]\nlanguage=Nowhere\n", false, Ready::Ticking, SIGTERM,
         "Language file not found!", false},
        // A message at the end of the automatic connect, outside the tick;
        // the connect-time load goes on beneath it, so the firmware is known
        // and the shut-down's disconnect sends "DS0000".
        {"connect",
         "[connection]\nconnect_type=1\nip1=127\nip2=0\nip3=0\nip4=1\nport=%1\n"
         "[options]\nauto_connect=1\n[option]\nfootswitch=NoSuchPedal\n",
         false, Ready::Loading, SIGINT, "Footswitch not found!", true},
        // The shut-down's own message: the settings cannot be written.
        {"close", "", true, Ready::Ticking, SIGTERM, "Unable to write to", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SimController sim;
        ASSERT_TRUE(sim.listenTcp());
        QTemporaryDir home;
        const QString folder = home.path() + "/.config/spindora_QX";
        const QString settings = folder + "/spindora_QXsig.ini";
        if (c.settingsUnwritable) {
            ASSERT_TRUE(QDir().mkpath(home.path() + "/.config"));
            QFile blocker(folder); // a file where the settings folder goes
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        } else {
            ASSERT_TRUE(QDir().mkpath(folder));
            QFile ini(settings);
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(
                QString::fromLatin1(c.settings).replace("%1", QString::number(sim.tcpPort())).toLatin1());
        }

        QProcess proc;
        startProgramIn(proc, home.path(), {"/i:sig"}, QString(), QProcess::SeparateChannels);
        if (c.ready == Ready::Ticking)
            ASSERT_TRUE(waitForProgramTimers(proc));
        else // the answer to "VG" has been used
            ASSERT_TRUE(waitFor([&] { return sim.commands().contains("NG"); }, 20000));
        signalProgram(proc, c.sig);
        // The simulator answers while the program shuts down.
        ASSERT_TRUE(waitFor([&] { return proc.state() == QProcess::NotRunning; }, 20000));
        EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(proc.exitCode(), 0);
        EXPECT_TRUE(proc.readAllStandardError().contains(c.boxText));
        if (!c.settingsUnwritable) { // written at the close
            EXPECT_GT(QFile(settings).size(), qint64(qstrlen(c.settings)));
        }
        EXPECT_EQ(sim.commands().contains("DS0000"), c.disconnects) << sim.commands().join(' ').toStdString();
    }
}

// A shut-down confirms nothing: the controller error window open at the
// signal asks for no clear, so "EC" never reaches the controller. What it
// said goes to stderr, and so does what every notice open then said (they
// are not modal and only vanish). The shut-down's disconnect runs after
// the tick in every case, where the link can still send "DS0000".
TEST(SignalClose, ConfirmsNothingAndTellsWhatEveryWindowSaid)
{
    enum class Open { controller_error, data_drop_notice, waiting_results_notice };
    struct Case {
        const char *name;
        Open open;
        const char *text;
        int error = 0; // the controller's error code
    };
    const Case cases[] = {
        {"controller error", Open::controller_error,
         "User parameter structure fault! Loading default values!", 1},
        // A code that the message table has no text for still says its number.
        {"controller error without a text", Open::controller_error, "Controller error 7", 7},
        {"data-drop notice", Open::data_drop_notice, "Data drop in graph! Reduce output rate!"},
        {"waiting-results notice", Open::waiting_results_notice, "Results wait for the daily result log"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SimController sim;
        SimParams store(2, 2);
        sim.programs = 2;
        sim.steps = 2;
        sim.controller_version = "V2.14.05"; // recent: no update notice
        sim.answer_hook = [&](const QByteArray &cmd) { return store.answer(cmd); };
        ASSERT_TRUE(sim.listenTcp());
        QTemporaryDir home;
        const QString folder = home.path() + "/.config/spindora_QX";
        ASSERT_TRUE(QDir().mkpath(folder));
        QString settings =
            QStringLiteral("[connection]\nconnect_type=1\nip1=127\nip2=0\nip3=0\nip4=1\nport=%1\n"
                           "[options]\nauto_connect=1\n")
                .arg(sim.tcpPort());
        if (c.open == Open::waiting_results_notice) {
            // A file stands where the log folder goes: the results wait.
            const QString blocked = home.path() + "/blocked";
            QFile file(blocked);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            settings += "auto_save_results=1\nauto_save_results_path=" + blocked + "\n";
        }
        QFile ini(folder + "/spindora_QXsig.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(settings.toUtf8());
        ini.close();

        QProcess proc;
        startProgramIn(proc, home.path(), {"/i:sig"}, QString(), QProcess::SeparateChannels);
        // Loaded: the poll runs.
        ASSERT_TRUE(waitFor([&] { return sim.commands().contains("RR"); }, 20000))
            << sim.commands().join(' ').toStdString() << proc.readAllStandardError().toStdString();
        if (c.open == Open::controller_error) {
            // The next status answer carries the error; its window opens.
            sim.status.error = c.error;
            const qsizetype polls = sim.commands().count("RR");
            ASSERT_TRUE(waitFor([&] { return sim.commands().count("RR") > polls; }, 20000));
        } else {
            QByteArray frames = SimController::idleSample(0);
            if (c.open == Open::data_drop_notice) {
                for (int i = 0; i < 30; ++i)
                    frames += SimController::liveSample(1, i, 1 + 2 * i); // every other sample missing
            } else {
                frames = sim.resultFrame(0, 1, 2.0, 90, 0.4);
            }
            sim.push(SimController::Channel::Command, frames);
            // Two commands later the program has read past the frames.
            const qsizetype seen = sim.commands().size();
            ASSERT_TRUE(waitFor([&] { return sim.commands().size() >= seen + 2; }, 20000));
        }
        const qsizetype beforeSignal = sim.commands().size();
        signalProgram(proc, SIGTERM);
        ASSERT_TRUE(waitFor([&] { return proc.state() == QProcess::NotRunning; }, 20000));
        EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(proc.exitCode(), 0);
        const QByteArray err = proc.readAllStandardError();
        EXPECT_TRUE(err.contains(c.text)) << err.toStdString();
        EXPECT_FALSE(sim.commands().contains("EC")) << sim.commands().join(' ').toStdString();
        EXPECT_TRUE(sim.commands().mid(beforeSignal).contains("DS0000"))
            << sim.commands().join(' ').toStdString();
    }
}

TEST(SignalClose, BoxInsideTheTickClosesAndTheShutDownFollowsTheTick)
{
    ConnectedWindow w(2, 2);
    ASSERT_TRUE(w.loaded());
    SignalClose stop;
    // The close must come after the tick's work, not inside it.
    struct CloseWatch : QObject {
        bool seen = false, insideTick = false;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Close && !seen) {
                seen = true;
                insideTick = Form1->ticks().timer_running;
            }
            return false;
        }
    } watch;
    w.form->installEventFilter(&watch);

    // A controller error: its window opens inside the tick's work, and the
    // signal comes while it waits (this test waits beneath it).
    bool raised = false;
    QTimer signalUnderTheWindow;
    QObject::connect(&signalUnderTheWindow, &QTimer::timeout, [&] {
        if (!raised && QApplication::activeModalWidget() == form_error) {
            raised = true;
            ::raise(SIGTERM);
        }
    });
    signalUnderTheWindow.start(20);
    // An error below 256, whose OK would ask for the clear: the shut-down
    // closing its window confirms nothing.
    bool clear_requested = false;
    QObject::connect(form_error, &QDialog::finished,
                     [&] { clear_requested = clear_requested || w.form->link().error_clear_request; });
    w.sim.status.error = 5;
    ASSERT_TRUE(waitFor([&] { return w.form->closing(); }, 15000));
    EXPECT_TRUE(raised);
    EXPECT_FALSE(form_error->isVisible());
    EXPECT_FALSE(clear_requested);
    EXPECT_TRUE(watch.seen);
    EXPECT_FALSE(watch.insideTick);
    EXPECT_FALSE(w.form->link().timer1_enabled); // disconnected
    EXPECT_TRUE(stop.requested());
}

// A question open at the signal reads Cancel in the code that asked: the
// shut-down ends the question's loop, and a Yes nobody gave must not go on
// to write parameters (here the confirmation window of a parameter-file
// load).
TEST(SignalClose, AQuestionOpenAtTheSignalIsAnsweredNo)
{
    TForm1 *f = createWindows({});
    f->show();
    SignalClose stop;
    QTimer signalUnderTheQuestion;
    QObject::connect(&signalUnderTheQuestion, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() == form_confirm && !stop.requested())
            ::raise(SIGTERM);
    });
    signalUnderTheQuestion.start(20);
    // As the parameter-file load asks: Yes unless answered otherwise.
    form_confirm->confirmation = true;
    form_confirm->exec();
    const bool yes = form_confirm->confirmation;
    EXPECT_TRUE(stop.requested());
    EXPECT_FALSE(yes);
    EXPECT_FALSE(form_confirm->isVisible());
    EXPECT_TRUE(waitFor([&] { return f->closing(); }));
    destroyWindows();
}

// A question the tick has asked but not shown yet when the signal comes is
// told on the error output like an open one; the shut-down shows it to
// nobody.
TEST(SignalClose, AQuestionNotShownYetIsToldToo)
{
    TForm1 *f = createWindows({});
    f->show();
    SignalClose stop;
    ShowCount shown;
    qApp->installEventFilter(&shown);
    // Asked inside the tick's work: it waits for the tick to return, and the
    // signal comes first.
    TickTimers &ticks = f->ticks();
    error_window_request error;
    error.text = "Spindle blocked";
    error.form_type = 1;
    ticks.timer_running = true;
    f->ask_controller_error(error);
    ticks.timer_running = false;
    ASSERT_EQ(ticks.questions.waiting(), 1u);

    QTemporaryFile err;
    ASSERT_TRUE(err.open());
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(err.handle(), STDERR_FILENO);
    ::raise(SIGTERM);
    const bool closed = waitFor([&] { return f->closing(); }, 15000);
    QCoreApplication::processEvents();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    qApp->removeEventFilter(&shown);
    EXPECT_TRUE(closed);
    QFile told(err.fileName());
    ASSERT_TRUE(told.open(QIODevice::ReadOnly));
    EXPECT_TRUE(told.readAll().contains("Spindle blocked"));
    EXPECT_EQ(shown.dialogs, 0);
    EXPECT_EQ(ticks.questions.waiting(), 0u);
    destroyWindows();
}
