// What the 5 ms tick's work asks the operator is shown once the tick has
// returned, so the link goes on beneath the question: the program connected
// to the simulated controller polls, parses and logs every pushed result
// while the question is open, and the answer then acts as it always did.
#include "app/tick_questions.h"
#include "app/ui/unit_error.h"
#include "app/ui/unit_main.h"
#include "app/ui/windows.h"
#include "link/param_loader.h"
#include "support/lan_settings.h"
#include "support/sim_controller.h"
#include "support/sim_params.h"
#include "support/wait.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The program connected over the LAN, writing every result to its daily
// log. The controller drops its error on "EC", as a real one does once the
// cause is gone.
struct Program {
    QTemporaryDir dir;
    SimController sim;
    SimParams store{2, 2};

    Program(const QByteArray &firmware, const QString &language)
    {
        sim.programs = 2;
        sim.steps = 2;
        sim.controller_version = firmware;
        sim.answer_hook = [this](const QByteArray &cmd) -> std::optional<QByteArray> {
            if (cmd == "EC")
                sim.status.error = 0;
            return store.answer(cmd);
        };
        EXPECT_TRUE(sim.listenTcp());
        createWindows({});
        TForm1 &f = *Form1;
        f.show();
        Settings &s = f.settings();
        connectOverLan(s, sim.tcpPort());
        s.auto_save_results = 1;
        s.auto_save_results_path = logs();
        if (!language.isEmpty())
            s.program_language = language;
        f.shell_ui().BtnConnect->click();
    }
    ~Program()
    {
        if (Form1 && Form1->shell_ui().BtnDisconnect->isEnabled())
            Form1->BtnDisconnectClick();
        destroyWindows();
    }
    TForm1 &f() { return *Form1; }
    QString logs() const { return dir.filePath("logs"); }
    // Lines in the daily logs.
    int logged() const
    {
        int lines = 0;
        const QDir folder(logs());
        for (const QString &name : folder.entryList(QDir::Files)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                lines += int(file.readAll().count("\r\n"));
        }
        return lines;
    }
    qsizetype polls() const { return sim.commands().count("RR"); }
};

// Once the question saying text is open, answer(question) runs inside the
// question's own modal loop (where the ticks run too); true when it ran.
// Call it before anything can open the question: a wait of the test that
// is under way when it opens goes on only once it is answered.
bool whenOpen(const QString &text, const std::function<void(QWidget *)> &answer)
{
    bool ran = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        QWidget *question = nullptr;
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->text() == text)
            question = box;
        else if (w && w == form_error && form_error->error_text == text)
            question = w;
        if (!question)
            return;
        poll.stop();
        answer(question);
        ran = true;
    });
    poll.start(10);
    waitFor([&] { return ran; }, 30000);
    return ran;
}

QAbstractButton *okOf(QWidget *question)
{
    if (question == form_error)
        return form_error->btnok;
    return static_cast<QMessageBox *>(question)->button(QMessageBox::Ok);
}

// While the question stays open, the poll goes on and each result the
// controller pushes reaches the daily log.
void expectTheLinkGoesOn(Program &p, QWidget *question)
{
    const qsizetype polls = p.polls();
    const int before = p.logged();
    for (int i = 1; i <= 3; ++i) {
        p.sim.push(SimController::Channel::Command, p.sim.resultFrame(0, 1, 10.0 + i, 90, 0.5));
        EXPECT_TRUE(waitFor([&] { return p.logged() == before + i; }, 10000)) << "result " << i;
    }
    EXPECT_TRUE(waitFor([&] { return p.polls() >= polls + 30; }, 30000)) << p.polls() - polls;
    EXPECT_TRUE(question->isVisible());
}

// Counts the showings of a window.
struct ShowCount : QObject {
    int shown = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            ++shown;
        return false;
    }
};

} // namespace

// Asked inside the tick's work, a question is shown from the event loop once
// the tick has returned, in the order asked; delivered inside a later tick's
// work (a wait there handles events), it waits for that tick to return.
// Asked outside the tick's work, it is shown at once.
TEST(TickQuestions, ShownFromTheEventLoopOnceTheTickHasReturned)
{
    bool tick = false;
    TickQuestions questions(tick);
    QStringList shown;
    auto ask = [&](const QString &name) {
        questions.ask(name, [&shown, &tick, name] { shown << name + (tick ? " inside a tick" : ""); });
    };
    ask("outside");
    EXPECT_EQ(shown, QStringList({"outside"}));

    tick = true;
    ask("first");
    ask("second");
    EXPECT_EQ(questions.waiting(), 2u);
    tick = false;
    questions.tick_returned();
    EXPECT_EQ(shown.size(), 1);
    tick = true; // the next tick's work handles events
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.size(), 1);
    tick = false;
    questions.tick_returned();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, QStringList({"outside", "first", "second"}));
    EXPECT_EQ(questions.waiting(), 0u);
}

// Each question the link's tick asks, with its answer: the controller error
// window (below 256 its OK asks for the clear, from 256 on the link ends and
// "DS0000" goes out), the firmware-update notice at the end of the
// connect-time load and the message for a missing language file at the end
// of every parameter load. An error the status answers go on reporting
// while its window is open, and until the clear is acknowledged, opens no
// second window.
TEST(TickQuestions, TheLinkGoesOnWhileTheQuestionIsOpen)
{
    struct Case {
        const char *name;
        QByteArray firmware;
        const char *language; // nullptr: the one found beside the program
        int error;            // reported by the status answers once loaded
        QString text;
        const char *sent_after_ok; // nullptr: nothing in particular
        bool stays_connected;
    };
    const Case cases[] = {
        {"controller error", "V2.14.05", nullptr, 1,
         "User parameter structure fault! Loading default values!", "EC", true},
        {"controller error from 256", "V2.14.05", nullptr, 257, "Sensor offset error!", "DS0000", false},
        {"firmware notice", "V2.04.03", nullptr, 0,
         "Firmware update recommended. Please update sensor firmware!", nullptr, true},
        {"language file missing", "V2.14.05", "Nowhere", 0, "Language file not found!", nullptr, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Program p(c.firmware, c.language);
        ShowCount error_window;
        form_error->installEventFilter(&error_window);
        if (c.error) {
            ASSERT_TRUE(waitFor([&] { return p.f().params().loader.get_params_status == 255; }, 20000));
            p.sim.status.error = c.error;
        }
        // (The other questions come at the end of the connect-time load.)

        qsizetype sent = 0;
        QPointer<QWidget> question;
        ASSERT_TRUE(whenOpen(c.text, [&](QWidget *q) {
            question = q;
            expectTheLinkGoesOn(p, q);
            sent = p.sim.commands().size();
            okOf(q)->click();
        }));
        if (c.sent_after_ok) {
            EXPECT_TRUE(waitFor([&] { return p.sim.commands().mid(sent).contains(c.sent_after_ok); }, 10000))
                << p.sim.commands().mid(sent).join(' ').toStdString();
        }
        if (c.stays_connected) {
            const qsizetype polls = p.polls();
            EXPECT_TRUE(waitFor([&] { return p.polls() >= polls + 30; }, 30000));
            EXPECT_TRUE(p.f().shell_ui().BtnDisconnect->isEnabled());
        } else {
            EXPECT_TRUE(waitFor([&] { return !p.f().shell_ui().BtnDisconnect->isEnabled(); }, 10000));
        }
        EXPECT_TRUE(!question || !question->isVisible());
        EXPECT_EQ(error_window.shown, c.error ? 1 : 0);
    }
}

// Six time-outs end the link; the message that says so follows the
// disconnect and is shown after the tick, whose work goes on beneath it.
TEST(TickQuestions, ConnectionLostMessageHoldsNoTick)
{
    Program p("V2.14.05", QString());
    ASSERT_TRUE(waitFor([&] { return p.f().params().loader.get_params_status == 255; }, 20000));
    p.sim.setMode(SimController::Mode::Silent);
    EXPECT_TRUE(whenOpen(p.f().message_text(0), [&](QWidget *question) {
        EXPECT_FALSE(p.f().shell_ui().BtnDisconnect->isEnabled());
        // A changed start inhibit is queued by the 5 ms tick's work,
        // connected or not.
        p.f().link().start_inhibit = 7;
        EXPECT_TRUE(waitFor([&] { return p.f().link().old_start_inhibit == 7; }, 10000));
        EXPECT_TRUE(question->isVisible());
        okOf(question)->click();
    }));
}

// A notice that comes while the controller error window asks (the link runs
// on beneath it) waits for the answer: the window keeps the error's text and
// the meaning of its OK, and the notice is shown after it. Here a data drop
// in the live curve comes under an error of 256 or more, whose OK asks for
// no clear (the notice's own OK would).
TEST(TickQuestions, ANoticeUnderTheErrorWindowWaitsForTheAnswer)
{
    Program p("V2.14.05", QString());
    ASSERT_TRUE(waitFor([&] { return p.f().params().loader.get_params_status == 255; }, 20000));
    p.sim.status.error = 257;
    const QString notice = p.f().message_text(13);
    ASSERT_TRUE(whenOpen("Sensor offset error!", [&](QWidget *question) {
        QByteArray frames = SimController::idleSample(0);
        for (int i = 0; i < 30; ++i)
            frames += SimController::liveSample(1, i, 1 + 2 * i); // every other sample missing
        p.sim.push(SimController::Channel::Command, frames);
        EXPECT_TRUE(waitFor([&] { return p.f().curves().rec.datadrop_shown; }, 10000));
        EXPECT_TRUE(question->isVisible());
        EXPECT_TRUE(form_error->isModal());
        EXPECT_EQ(form_error->xlb_error->text().toStdString(), "Sensor offset error!");
        EXPECT_EQ(form_error->form_type, 1);
        form_error->btnok->click();
    }));
    EXPECT_TRUE(waitFor([&] { return !p.f().shell_ui().BtnDisconnect->isEnabled(); }, 10000));
    EXPECT_FALSE(p.sim.commands().contains("EC"));
    EXPECT_TRUE(form_error->isVisible());
    EXPECT_FALSE(form_error->isModal());
    EXPECT_EQ(form_error->xlb_error->text().toStdString(), notice.toStdString());
}

// Every parameter load ends in the language file: while its box says the
// file is missing, a further load (the link goes on beneath the box) opens
// no second one on top.
TEST(TickQuestions, AMissingLanguageFileIsToldOnceWhileItsBoxIsOpen)
{
    Program p("V2.14.05", "Nowhere");
    const QString text = "Language file not found!";
    struct BoxCount : QObject {
        QString text;
        int shown = 0;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            auto *box = qobject_cast<QMessageBox *>(o);
            if (e->type() == QEvent::Show && box && box->text() == text && ++shown > 1) {
                // A second box would hold this test: answered at once.
                QMetaObject::invokeMethod(
                    box, [box] { box->button(QMessageBox::Ok)->click(); }, Qt::QueuedConnection);
            }
            return false;
        }
    } boxes;
    boxes.text = text;
    qApp->installEventFilter(&boxes);
    ASSERT_TRUE(whenOpen(text, [&](QWidget *question) {
        ParamState &params = p.f().params();
        request_param_load(params, false);
        EXPECT_TRUE(waitFor([&] { return params.loader.get_params_status == 255; }, 20000));
        const qsizetype polls = p.polls();
        EXPECT_TRUE(waitFor([&] { return p.polls() >= polls + 10; }, 30000));
        EXPECT_EQ(QApplication::activeModalWidget(), question);
        okOf(question)->click();
    }));
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&boxes);
    EXPECT_EQ(boxes.shown, 1);
}
