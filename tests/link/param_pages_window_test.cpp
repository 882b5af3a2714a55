// The parameter pages and parameter files in the running main window,
// connected to the simulated controller over the LAN.
#include "app/access_rules.h"
#include "app/ui/radio_group.h"
#include "app/ui/unit_confirm.h"
#include "app/ui/unit_progress.h"
#include "link/ui/unit_file_select.h"
#include "platform/ini_file.h"
#include "results/result_table_model.h"
#include "support/connected_window.h"
#include "support/dialog_answers.h"
#include "support/paint_counter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <utility>
#include <vector>

namespace {

// Answers the modal dialogs as the test says, and records their texts.
struct Answers {
    QStringList texts;
    bool yes = true;      // to message-box questions
    QList<bool> confirms; // to the confirmation window, in turn; Yes when none left
    LoadChoice choice;    // in the load-option dialog
    QStringList file_entries;
    QTimer timer;

    Answers()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { answer(QApplication::activeModalWidget()); });
        timer.start(10);
    }
    void answer(QWidget *w)
    {
        if (!w || w->property("answered").toBool())
            return;
        w->setProperty("answered", true);
        if (auto *d = qobject_cast<Tform_file_select *>(w)) {
            for (int i = 0; i < d->ComboBox1->count(); ++i)
                file_entries << d->ComboBox1->itemText(i);
            d->rg_option->setItemIndex(choice.option);
            d->rg_optionClick();
            d->ComboBox1->setCurrentIndex(choice.file_entry);
            d->ComboBox2->setCurrentIndex(choice.controller_entry);
            d->Button1->click();
        } else if (auto *c = qobject_cast<Tform_confirm *>(w)) {
            texts << c->Label1->text() + " / " + c->Label2->text();
            (confirms.isEmpty() || confirms.takeFirst() ? c->btn_yes : c->btn_no)->click();
        } else if (auto *box = qobject_cast<QMessageBox *>(w)) {
            texts << box->text();
            QAbstractButton *b = box->button(QMessageBox::Ok);
            if (!b)
                b = box->button(yes ? QMessageBox::Yes : QMessageBox::No);
            b->click();
        } else if (auto *d = qobject_cast<QDialog *>(w)) {
            d->reject();
        }
    }
};

// Three programs of two steps, loaded.
struct Station {
    Answers answers;
    ConnectedWindow w{3, 2};
    TForm1 &f = *w.form;
    SimParams &store = w.store;

    QString path(const char *name) const { return w.dir.filePath(QLatin1String(name)); }
    void write(const char *name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    // Parameter writes the controller received.
    QList<QByteArray> writes() const
    {
        QList<QByteArray> out;
        for (const QByteArray &c : w.sim.commands())
            if (c.startsWith("PS") || c.startsWith("BS") || c.startsWith("CS"))
                out << c;
        return out;
    }
};

QByteArray crlf(const char *text)
{
    return QByteArray(text).replace("\n", "\r\n");
}

void type_text(QWidget *w, const QString &text)
{
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
}

} // namespace

TEST(ParamPagesWindow, PagesShowTheControllerAndTypingWritesOnce)
{
    Station st;
    ASSERT_TRUE(st.w.loaded());
    ParamPages &p = st.f.pages();
    // The 100 ms tick refreshes the pages after the load.
    ASSERT_TRUE(waitFor([&] { return p.program[0x04].ed->text() == QStringLiteral("5.000"); }));
    EXPECT_EQ(p.program[0x04].lu->text(), QStringLiteral("Nm"));
    EXPECT_EQ(p.xlb_serial->text(), QStringLiteral("SENSOR000001"));
    EXPECT_EQ(p.xlb_torque_range->text(), QStringLiteral("20.000 Nm"));
    p.pg_sp_00->setCurrentWidget(p.s_tab_set[1]); // "Step 2"
    EXPECT_EQ(p.step[1][0x03].ed->text(), QStringLiteral("10.001"));
    EXPECT_TRUE(p.pg_sp_00->isTabVisible(2));  // "Step 2": the programs have two steps
    EXPECT_FALSE(p.pg_sp_00->isTabVisible(3)); // "Step 3"
    EXPECT_EQ(p.cb_ed_program->itemText(2), QStringLiteral("3: Program 3"));
    EXPECT_TRUE(waitFor([&] { return p.lb_counter_total->text() == QStringLiteral("10"); }));
    EXPECT_TRUE(p.btnstart2->isEnabled()); // the connect enabled the tool buttons

    // Typing gives one write; the refreshes that follow none.
    QLineEdit *min_time = p.program[0x01].ed;
    min_time->selectAll();
    type_text(min_time, QStringLiteral("2.5"));
    ASSERT_TRUE(waitFor([&] { return st.store.program[0][1].value == 25; }));
    const qsizetype seen = st.w.sim.received.size();
    ASSERT_TRUE(waitFor([&] { return st.w.sim.received.size() > seen + 16; }));
    EXPECT_EQ(st.writes(), QList<QByteArray>{"PS0000FFFF000100000019"});
    EXPECT_EQ(min_time->text(), QStringLiteral("2.5"));
}

TEST(ParamPagesWindow, ARefreshRepaintsOnlyWhatChanged)
{
    Station st;
    ASSERT_TRUE(st.w.loaded());
    ParamPages &p = st.f.pages();
    // The first step's tab: edits, jog wheels and the step type's combo box.
    st.f.shell_ui().PageControl1->setCurrentWidget(st.f.shell_ui().TabSheet11);
    p.pg_sp_00->setCurrentWidget(p.s_tab_set[0]);
    ASSERT_TRUE(waitFor([&] { return p.step[0][0x03].ed->text() == QStringLiteral("10.000"); }));
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus(); // no blinking text cursor
    ParamState &params = st.f.params();
    const auto refresh = [&] {
        params.refresh_required = true;
        EXPECT_TRUE(waitFor([&] { return !params.refresh_required; }));
        settle_paints();
    };
    refresh(); // the paints owed by showing the page

    PaintCounter paints({p.s_tab_set[0]});
    refresh();
    EXPECT_TRUE(paints.painted.isEmpty()) << paints.painted.join(' ').toStdString();

    // One value changed: of the parameter controls only its own repaint
    // (with what lies beneath them).
    params.step_params[0][0x07].Value = 900;
    refresh();
    EXPECT_EQ(p.step[0][0x07].ed->text(), QStringLiteral("90.0"));
    EXPECT_TRUE(paints.painted.contains(QStringLiteral("ed_sp_0007")));
    const QRegularExpression control(QStringLiteral("^(gb|lu|ed|cb|jw|bu|bd)_"));
    for (const QString &name : paints.painted)
        EXPECT_TRUE(!name.contains(control) || name.endsWith(QStringLiteral("_sp_0007")))
            << name.toStdString();
}

TEST(ParamPagesWindow, SaveReadsEveryProgramAndRestoresTheEditedOne)
{
    Station st;
    ASSERT_TRUE(st.w.loaded());
    st.f.pages().select_edit_program(1);
    ASSERT_TRUE(waitFor([&] { return !st.f.params().loader.get_params_request; }, 15000));
    st.f.result_ui().ed_result_partno->setText(QStringLiteral("A-7"));
    ASSERT_EQ(st.f.save_param_file(st.path("all.sdp")), FileOutcome::done);

    IniFile ini;
    ASSERT_TRUE(ini.load(st.path("all.sdp")));
    EXPECT_EQ(ini.sections(), QStringList({"PartData", "Device", "P00", "P01", "P02", "BASIC", "CALIB"}));
    EXPECT_EQ(ini.readString("PartData", "PartNo", {}), QStringLiteral("A-7"));
    EXPECT_EQ(ini.readString("Device", "SNR", {}), QStringLiteral("SENSOR000001"));
    EXPECT_EQ(ini.readString("P02", "P_0xF0", {}), QStringLiteral("Program 3"));
    EXPECT_EQ(ini.readString("P02", "S_0x0103", {}), QStringLiteral("16201"));
    EXPECT_EQ(ini.keys("P01").size(), 4 + 2 * 3);
    // The edited program is chosen again and reloaded.
    EXPECT_EQ(st.f.pages().cb_ed_program->currentIndex(), 1);
    ASSERT_TRUE(waitFor([&] { return !st.f.params().loader.get_params_request; }, 15000));
    EXPECT_EQ(st.f.params().program_params[4].Value, 8001);
}

TEST(ParamPagesWindow, LoadOptionsQuestionsAndTheDeferredRequest)
{
    Station st;
    ASSERT_TRUE(st.w.loaded());
    st.write("f.sdp", crlf("[P00]\nP_0x01=12\nP_0xF0=First\n[P05]\nP_0x01=7\nP_0xF0=Sixth\nS_0x0003=100\n"
                           "[CALIB]\nP_0x05=50\nP_0x06=128\n"));

    // One program: the file's second section (program 6) into program 3.
    st.answers.choice = {2, 1, 2};
    st.w.sim.clearReceived();
    ParamLoadRequest dialog;
    dialog.dialog = true;
    dialog.ask_update = false;
    ASSERT_EQ(st.f.read_param_file(st.path("f.sdp"), dialog), FileOutcome::done);
    EXPECT_EQ(st.answers.file_entries, QStringList({"1: First", "6: Sixth"}));
    EXPECT_EQ(st.writes(), QList<QByteArray>({"PS0002FFFFFFFF"
                                              "000100000007"
                                              "00F0" +
                                                  QByteArray("Sixth").leftJustified(24, ' '),
                                              "PS00020000FFFF"
                                              "000300000064",
                                              "PS00020001FFFF"}));
    EXPECT_EQ(st.store.program[2][1].value, 7);
    EXPECT_EQ(st.store.step[2][0][3].value, 100);
    EXPECT_FALSE(st.f.params().generator.restore_running);

    // Another sensor's file, asked and answered No: nothing is sent.
    st.answers.yes = false;
    st.w.sim.clearReceived();
    dialog.ask_update = true;
    EXPECT_EQ(st.f.read_param_file(st.path("f.sdp"), dialog), FileOutcome::declined);
    EXPECT_EQ(st.answers.texts.last(), "Parameter file belongs to a different sensor type! Continue anyway?");
    EXPECT_TRUE(st.writes().isEmpty());

    // A scan's request runs on Timer3: all programs, after the same question.
    st.answers.yes = true;
    st.w.sim.clearReceived();
    ParameterFiles &files = *st.f.parts().param_files;
    files.read_params_request(st.path("f.sdp"));
    EXPECT_TRUE(files.read_params_requested());
    ASSERT_TRUE(waitFor([&] { return !files.read_params_requested(); }, 15000));
    EXPECT_EQ(st.writes().first(), "PS0000FFFFFFFF"
                                   "00010000000C"
                                   "00F0" +
                                       QByteArray("First").leftJustified(24, ' '));
    EXPECT_EQ(st.store.program[0][1].value, 12);
    EXPECT_TRUE(st.f.shell_ui().Timer3->isActive());
}

TEST(ParamPagesWindow, DisconnectMidLoadEndsItCleanly)
{
    Station st;
    ASSERT_TRUE(st.w.loaded());
    st.write("f.sdp", crlf("[P00]\nP_0x01=12\n[P01]\nP_0x01=13\n[P02]\nP_0x01=14\n"));
    // The user disconnects as soon as the first write arrives.
    QObject::connect(&st.w.sim, &SimController::frameReceived, [&](const QByteArray &frame) {
        if (frame.mid(1, 2) == "PS")
            QTimer::singleShot(0, st.f.shell_ui().BtnDisconnect, &QPushButton::click);
    });
    ParamLoadRequest all;
    EXPECT_EQ(st.f.read_param_file(st.path("f.sdp"), all), FileOutcome::link_lost);
    EXPECT_FALSE(st.f.params().generator.restore_running);
    EXPECT_FALSE(form_progress->isVisible());
    EXPECT_TRUE(st.f.shell_ui().Timer3->isActive());
    EXPECT_LE(st.writes().size(), 2);
}

TEST(ParamPagesWindow, TestStandTabStartsRundowns)
{
    Station st;
    ASSERT_TRUE(st.w.loaded());
    ParamPages &p = st.f.pages();
    st.w.sim.clearReceived();
    p.ed_rundowns->setText(QStringLiteral("3 rundowns"));
    p.cb_teststand->setChecked(true);
    // The first rundown starts at once; the next waits for this one to run.
    ASSERT_TRUE(waitFor([&] { return st.w.sim.commands().contains("G10000"); }));
    EXPECT_TRUE(waitFor([&] { return p.lb_rundowns->text() == QStringLiteral("1"); }));
    p.cb_teststand->setChecked(false);
    EXPECT_TRUE(waitFor([&] { return p.lb_rundowns->text() == QStringLiteral("0"); }));
    EXPECT_EQ(st.w.sim.commands().count("G10000"), 1);
}

TEST(ParamPagesWindow, FileButtonsSaveAndLoadThenStore)
{
    DialogAnswers answers;
    ConnectedWindow w{3, 2};
    ASSERT_TRUE(w.loaded());
    ParamPages &p = w.form->pages();
    w.form->settings().bc_parameter_path = w.dir.path();

    // Save: the dialog opens in the parameter folder; the file is written.
    const QString file = w.dir.filePath("saved.sdp");
    answers.files.push_back(file);
    p.btn_calib_save->click();
    ASSERT_EQ(answers.file_dialogs.size(), 1u);
    EXPECT_EQ(answers.file_dialogs[0].folder, w.dir.path());
    ASSERT_TRUE(QFile::exists(file));

    // The calibration page's open button loads the calibration too (after
    // its question) and then has the controller store it.
    w.store.calib[0x00].value = 1;
    answers.files.push_back(file);
    answers.confirmations.push_back(true);
    w.sim.clearReceived();
    p.btn_calib_open->click();
    EXPECT_EQ(answers.questions, QStringList{"The calibration data will be overwritten! / Continue anyway?"});
    ASSERT_TRUE(waitFor([&] { return w.sim.commands().contains("CW"); }, 15000));
    EXPECT_EQ(w.store.calib[0x00].value, 32768);
    EXPECT_FALSE(w.sim.commands().contains("PW"));

    // Every open and save dialog of a parameter file starts in the
    // parameter folder, whatever folder the program was started in.
    answers.files.push_back(QString()); // the programs page's open: cancelled
    p.btn_param_open->click();
    answers.files.push_back(QString());
    p.btn_param_save->click();
    std::vector<std::pair<QString, QString>> seen;
    for (const auto &d : answers.file_dialogs)
        seen.emplace_back(d.name, d.folder);
    const std::vector<std::pair<QString, QString>> expected = {{"SaveDialogParam", w.dir.path()},
                                                               {"OpenDialogParam", w.dir.path()},
                                                               {"OpenDialogParam", w.dir.path()},
                                                               {"SaveDialogParam", w.dir.path()}};
    EXPECT_EQ(seen, expected);
}

// The option dialog of a load from a file calls the load off through
// Cancel, Escape and its close: nothing is written or stored, the result
// table stays as it was and the poll goes on. OK loads and stores, also as
// the Return key (a scanned ENTER) after Cancel was clicked before.
TEST(ParamPagesWindow, TheLoadOptionDialogCallsTheLoadOff)
{
    DialogAnswers answers;
    ConnectedWindow w{3, 2};
    ASSERT_TRUE(w.loaded());
    TForm1 &f = *w.form;
    const result_table_model &results = *f.result_ui().results_model;
    w.sim.push(SimController::Channel::Command, w.sim.resultFrame(0, 1, 2.0, 90, 0.4));
    ASSERT_TRUE(waitFor([&] { return results.result_count() == 1; }));
    const QString file = w.dir.filePath("f.sdp");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(crlf("[P00]\nP_0x01=12\nP_0xF0=First\n"));
    }
    // The test ends the option dialog itself.
    answers.keep_open << form_file_select;
    const auto sent_to_controller = [&](std::initializer_list<const char *> kinds) {
        QList<QByteArray> out;
        for (const QByteArray &c : w.sim.commands())
            for (const char *kind : kinds)
                if (c.startsWith(kind))
                    out << c;
        return out;
    };

    enum class End { cancel, escape, close, ok };
    const std::pair<const char *, End> ends[] = {
        {"Cancel", End::cancel}, {"Escape", End::escape}, {"close", End::close}, {"OK", End::ok}};
    for (const auto &[name, end] : ends) {
        SCOPED_TRACE(name);
        QString cancel_caption;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&, end = end] {
            if (QApplication::activeModalWidget() != form_file_select || !cancel_caption.isEmpty())
                return;
            cancel_caption = form_file_select->Button2->text();
            if (end == End::cancel) {
                // As a mouse click does: the button takes the focus.
                form_file_select->Button2->setFocus(Qt::MouseFocusReason);
                form_file_select->Button2->click();
            } else if (end == End::escape) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(form_file_select, &key);
            } else if (end == End::close) {
                form_file_select->close();
            } else {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(form_file_select->focusWidget(), &key);
            }
        });
        driver.start(10);
        w.sim.clearReceived();
        answers.files.push_back(file);
        f.pages().btn_param_open->click(); // returns when the load has ended
        EXPECT_EQ(cancel_caption, QStringLiteral("Cancel"));
        EXPECT_FALSE(f.params().generator.restore_running);
        if (end == End::ok) {
            ASSERT_TRUE(waitFor([&] { return w.sim.commands().contains("PW"); }, 15000));
            EXPECT_EQ(sent_to_controller({"PS"}).first(), "PS0000FFFFFFFF"
                                                          "00010000000C"
                                                          "00F0" +
                                                              QByteArray("First").leftJustified(24, ' '));
            EXPECT_EQ(results.result_count(), 0);
            continue;
        }
        // The poll goes on, and nothing goes to the controller with it.
        EXPECT_TRUE(waitFor([&] { return w.sim.commands().count("RR") >= 5; }, 15000));
        EXPECT_TRUE(sent_to_controller({"PS", "BS", "CS", "PW", "BW", "CW"}).isEmpty())
            << sent_to_controller({"PS", "BS", "CS", "PW", "BW", "CW"}).join(' ').toStdString();
        EXPECT_EQ(results.result_count(), 1);
    }
}

// The demo's controller describes every parameter the pages have a box for:
// after its load every box of the program, controller and calibration pages
// is shown, and every choice lists its items with the controller's value
// selected, on every step tab of the program too.
TEST(ParamPagesWindow, TheDemoControllerFillsEveryBoxAndEveryChoice)
{
    DialogAnswers answers;
    ConnectedWindow w{SimParams::complete(4, 3)};
    ASSERT_TRUE(w.loaded());
    ParamState &params = w.form->params();
    params.refresh_required = true;
    ASSERT_TRUE(waitFor([&] { return !params.refresh_required; }));
    ParamPages &p = w.form->pages();
    EXPECT_EQ(p.step[0][0].gb->title(), QStringLiteral("Step Type"));
    for (int k = 1; k < 3; ++k) // "Step 2" and "Step 3" shown
        p.pg_sp_00->setCurrentWidget(p.s_tab_set[k]);

    for (const ParamBoxDesign &d : param_box_designs()) {
        const int n = d.number;
        std::vector<std::pair<ParamBox *, const Param_t *>> boxes;
        switch (d.kind) {
        case ParamKind::program:
            boxes = {{&p.program[n], &params.program_params[n]}};
            break;
        case ParamKind::step:
            for (int k = 0; k < 3; ++k)
                boxes.emplace_back(&p.step[k][n], &params.step_params[k][n]);
            break;
        case ParamKind::calib:
            boxes = {{&p.calib[n], &params.calib_params[n]}};
            break;
        case ParamKind::basic:
            boxes = {{&p.basic[n], &params.basic_params[n]}};
            break;
        }
        for (const auto &[box, param] : boxes) {
            const QString name = box->gb->objectName();
            EXPECT_TRUE(param->implemented) << name.toStdString();
            // Captioned in words, from the design or the English file.
            EXPECT_FALSE(box->gb->title().isEmpty() || box->gb->title().startsWith(QLatin1String("gb_")))
                << name.toStdString();
            if (d.kind != ParamKind::step) {
                EXPECT_FALSE(box->gb->isHidden()) << name.toStdString();
            }
            if (!box->cb)
                continue;
            // Calibration choices keep every item; the others end at the maximum.
            const int full = int(box->combo_full.size());
            EXPECT_GT(box->cb->count(), 0) << name.toStdString();
            EXPECT_EQ(box->cb->count(), d.kind == ParamKind::calib ? full : std::min(full, param->max + 1))
                << name.toStdString();
            EXPECT_EQ(box->cb->currentIndex(), param->Value) << name.toStdString();
        }
    }
}

// A calibration of the other sensor kind: the range in the header row shows
// the new kind's unit in the refresh that finds it, as the pages do, and the
// chart's left axis names the new quantity at once, with no rundown to
// redraw it.
TEST(ParamPagesWindow, RangeCaptionAndChartFollowTheSensorKind)
{
    Station st;
    ASSERT_TRUE(st.w.loaded());
    ParamPages &p = st.f.pages();
    QCustomPlot *chart = st.f.shell_ui().Chart1;
    ASSERT_TRUE(waitFor([&] { return p.xlb_torque_range->text() == QStringLiteral("20.000 Nm"); }));
    ASSERT_TRUE(waitFor([&] { return chart->yAxis->label() == QStringLiteral("Torque [Nm]"); }));
    const struct {
        int kind; // calibration parameter 7
        const char *range, *unit_label, *left_axis;
    } cases[] = {{2, "20.000 N", "N", "Force [N]"}, {0, "20.000 Nm", "Nm", "Torque [Nm]"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        Param_t &kind = st.f.params().calib_params[7];
        kind.Value = kind.original_value = c.kind;
        p.refresh_values();
        EXPECT_EQ(p.xlb_torque_range->text().toStdString(), c.range);
        EXPECT_EQ(p.program[0x04].lu->text().toStdString(), c.unit_label);
        EXPECT_TRUE(waitFor([&] { return chart->yAxis->label() == QLatin1String(c.left_axis); }))
            << chart->yAxis->label().toStdString();
    }
}

// An offset calibration that leaves something unchanged says so, in the
// message table's words (a language file may have replaced them): the link
// lost while it collects, a sensor whose positive calibration value is 0.
TEST(ParamPagesWindow, OffsetCalibrationSaysHowItEnded)
{
    Station st;
    ASSERT_TRUE(st.w.loaded());
    TForm1 &f = st.f;
    // The sensor calibration page opens at service level: the sensor's PIN.
    f.password_access().enter_password(generate_pin(f.link().xlb_serial.trimmed()));
    ASSERT_TRUE(waitFor([&] { return f.link_ui().btnsetoffset->isEnabled(); }));
    const struct {
        const char *what;
        int message;
        bool disconnect;
    } cases[] = {{"calibration value 0", 72, false}, {"link lost", 71, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        f.Messages().set(c.message, QStringLiteral("Kalibrierung: ") + QLatin1String(c.what));
        Param_t &positive = f.params().calib_params[0];
        positive.Value = positive.original_value = 0;
        st.answers.texts.clear();
        QTimer::singleShot(50, [&] {
            if (c.disconnect) {
                f.shell_ui().BtnDisconnect->click();
                return;
            }
            // The answers of many poll cycles at once.
            for (int i = 0; i < OffsetCalibration::SAMPLES + 1; ++i)
                st.w.sim.push(SimController::Channel::Command, st.w.sim.statusAnswer());
        });
        f.link_ui().btnsetoffset->click(); // returns when the calibration has ended
        EXPECT_EQ(st.answers.texts.join(" | ").toStdString(), f.Messages()[c.message].toStdString());
        EXPECT_TRUE(f.link_ui().btnsetoffset->isEnabled());
    }
}

// The header's measuring range keeps one text through "Save Parameters to
// File", which reloads every program on its way.
TEST(ParamPagesWindow, MeasuringRangeKeepsItsFormatThroughASave)
{
    DialogAnswers answers;
    ConnectedWindow w{SimParams::complete(2, 2)};
    ASSERT_TRUE(w.loaded());
    const QLabel *range = w.form->link_ui().xlb_torque_range;
    ASSERT_TRUE(waitFor([&] { return range->text() == QStringLiteral("20.000 Nm"); }));
    QStringList seen{range->text()};
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (seen.last() != range->text())
            seen << range->text();
    });
    watch.start(1);
    w.form->settings().bc_parameter_path = w.dir.path();
    answers.files.push_back(w.dir.filePath("all.sdp"));
    w.form->pages().btn_param_save->click();
    ASSERT_TRUE(QFile::exists(w.dir.filePath("all.sdp")));
    w.form->pages().refresh_values();
    QApplication::processEvents();
    EXPECT_EQ(seen, QStringList{"20.000 Nm"});
}
