// The parameter pages as a window shows them, filled from the tables of a
// controller loaded through the link core, and the user's edits.
#include "link/param_page_design.h"
#include "link/ui/jog_wheel.h"
#include "link/ui/param_pages.h"
#include "link/ui/param_step_button.h"
#include "support/sync_link.h"
#include "support/wait.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct RecordingWindow : ParamPagesWindow {
    bool curve_angle = false;
    QList<bool> angle_views;
    int kind_changes = 0;
    bool loaded_curve_has_angle() override { return curve_angle; }
    void show_angle_views(bool available) override { angle_views << available; }
    void sensor_kind_changed() override { ++kind_changes; }
};

// The main window's page widgets the pages are built into.
struct Shell {
    QWidget root;
    QTabWidget *pages = new QTabWidget(&root);
    QWidget *programs = new QWidget;
    QWidget *controller = new QWidget;
    QTabWidget *controller_pages = new QTabWidget(controller);
    QWidget *general = new QWidget;
    QWidget *network = new QWidget;
    QWidget *calibration = new QWidget;
    QHBoxLayout *header = new QHBoxLayout;

    Shell()
    {
        root.setObjectName(QStringLiteral("Form1"));
        auto *col = new QVBoxLayout(&root);
        col->addLayout(header);
        col->addWidget(pages);
        pages->addTab(programs, QStringLiteral("Programs"));
        pages->addTab(controller, QStringLiteral("Controller Parameters"));
        pages->addTab(calibration, QStringLiteral("Calibration"));
        controller_pages->addTab(general, QStringLiteral("General Settings"));
        controller_pages->addTab(network, QStringLiteral("Network"));
        (new QVBoxLayout(controller))->addWidget(controller_pages);
        root.resize(1352, 800);
    }
    ParamPageParents parents()
    {
        return {programs, controller, controller_pages, general, network, calibration, header, 0};
    }
};

struct Pages {
    SyncLink b{2, 3};
    MessageTable messages;
    GbHeaders headers;
    RecordingWindow window;
    Shell shell;
    ParamPages pages{b.params, b.link, messages, headers, window};

    // The window makes the step tabs' boxes as their tabs are shown.
    explicit Pages(bool make_step_boxes = true)
    {
        messages.setDefaults();
        pages.build(shell.parents());
        pages.create_step_sheets();
        if (make_step_boxes)
            pages.build_step_boxes();
    }
    void load()
    {
        b.connect_and_load();
        ASSERT_FALSE(b.params.loader.get_params_request);
        pages.refresh_values();
        b.sent.clear();
    }
    template <typename T> T *named(const QString &name) const { return shell.root.findChild<T *>(name); }
    // Ticks until the queue is idle, so every pending write went out.
    void settle()
    {
        for (int i = 0; i < 20; ++i)
            b.tick();
    }
    // The parameter writes sent.
    QList<QByteArray> writes() const
    {
        QList<QByteArray> out;
        for (const QByteArray &c : b.sent)
            if (c.startsWith("PS") || c.startsWith("CS") || c.startsWith("BS"))
                out << c;
        return out;
    }
};

void type_text(QWidget *w, const QString &text)
{
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
    }
}

void press_key(QWidget *w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// The edit loses the keyboard focus.
void leave(QWidget *w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

void mouse(QWidget *w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(ParamPages, EveryControlByItsNameAndTheStepClones)
{
    Pages p;
    // Every designed control exists once by its name, for every step.
    for (const ParamBoxDesign &d : param_box_designs()) {
        const int steps = d.kind == ParamKind::step ? STEP_COUNT : 1;
        for (int k = 0; k < steps; ++k) {
            const QString gb = param_control_name("gb", d.kind, k, d.number);
            ASSERT_EQ(p.shell.root.findChildren<QGroupBox *>(gb).size(), 1) << gb.toStdString();
            const ParamBox &c = d.kind == ParamKind::step      ? p.pages.step[size_t(k)][size_t(d.number)]
                                : d.kind == ParamKind::program ? p.pages.program[size_t(d.number)]
                                : d.kind == ParamKind::calib   ? p.pages.calib[size_t(d.number)]
                                                               : p.pages.basic[size_t(d.number)];
            EXPECT_EQ(c.gb->objectName(), gb);
            EXPECT_EQ(c.cb != nullptr, bool(d.controls & PC_COMBO)) << gb.toStdString();
            EXPECT_EQ(c.jw != nullptr, bool(d.controls & PC_JOG)) << gb.toStdString();
            EXPECT_EQ(c.lu != nullptr, bool(d.controls & PC_LABEL)) << gb.toStdString();
            EXPECT_EQ(c.bu != nullptr && c.bd != nullptr, bool(d.controls & PC_UPDOWN)) << gb.toStdString();
            if (c.cb) {
                EXPECT_EQ(c.cb->count(), d.items.size());
            }
            if (k > 0) { // a clone stands where its design does, on its own tab
                EXPECT_EQ(c.gb->geometry(), p.pages.step[0][size_t(d.number)].gb->geometry());
            }
        }
    }
    EXPECT_EQ(p.pages.basic[0x23].ed->objectName(), QStringLiteral("ed_bp_23"));
    EXPECT_EQ(p.pages.step[10][3].jw->objectName(), QStringLiteral("jw_sp_0A03"));
    EXPECT_EQ(p.pages.step[10][3].gb->parentWidget(), p.pages.s_tab_set[10]);

    // Step tabs after "General", cloned once.
    p.pages.create_step_sheets();
    ASSERT_EQ(p.pages.pg_sp_00->count(), 17);
    EXPECT_EQ(p.pages.pg_sp_00->widget(0)->objectName(), QStringLiteral("pg_s_FF"));
    for (int j = 0; j < STEP_COUNT; ++j) {
        EXPECT_EQ(p.pages.s_tab_set[size_t(j)]->objectName(), QStringLiteral("pg_s_") + hex2(j));
        EXPECT_EQ(p.pages.pg_sp_00->tabText(j + 1), QStringLiteral("Step %1").arg(j + 1));
    }

    // The other controls of these pages.
    const char *names[] = {"cb_ed_program",    "TabSheet12",       "TabSheet13",
                           "TabSheet7",        "TabSheet9",        "TabSheet10",
                           "TabSheet5",        "lb_counter_total", "lb_counter_system_error",
                           "bt_counter_clear", "lb_date",          "lb_set_time",
                           "lb_deviation",     "bt_setclock",      "gb_time_debug",
                           "bt_debug",         "btnsetoffset",     "cb_teststand",
                           "cb_screw_unscrew", "lb_rundowns",      "xlb_sensor_type",
                           "xlb_serial",       "xlb_ctr_serial",   "xlb_torque_range",
                           "btn_param_open",   "BitBtn11",         "btn_calib_open",
                           "btn_param_save",   "BitBtn10",         "btn_calib_save",
                           "btnParamSave",     "BitBtn9",          "btncalibsave",
                           "btnstart1",        "btnreset1",        "btnunscrew1",
                           "btnzero1",         "btnstart2",        "btnreset2",
                           "btnunscrew2",      "btnzero2"};
    for (const char *name : names)
        EXPECT_EQ(p.shell.root.findChildren<QWidget *>(QLatin1String(name)).size(), 1) << name;
    EXPECT_EQ(p.pages.ed_rundowns->text(), QStringLiteral("10"));
    EXPECT_EQ(p.pages.ed_pausetime->text(), QStringLiteral("1"));
    EXPECT_TRUE(p.shell.programs->isAncestorOf(p.pages.btnzero2)); // in the page's command group
    EXPECT_EQ(p.pages.btnstart1->parentWidget(), p.pages.TabSheet9);
}

TEST(ParamPages, RefreshPlacesStepBoxesAndShowsTheProgramsSteps)
{
    Pages p;
    p.headers.set(6, 3, QStringLiteral("Final torque"));
    p.load();
    ParamState &s = p.b.params;
    s.step_params[1][0].Value = 6;
    s.program_params[0].Value = 2;
    s.calib_params[0x1F] = Param_t{true, 20008, 20008, 36000, 0, {}, {}};
    s.step_params[2][7].Value = 20008;
    p.pages.refresh_values();

    const auto &second = p.pages.step[1];
    EXPECT_EQ(second[4].gb->pos(), QPoint(291, 4));
    EXPECT_EQ(second[3].gb->pos(), QPoint(579, 4));
    EXPECT_EQ(second[3].gb->title(), QStringLiteral("Final torque"));
    EXPECT_EQ(second[4].gb->title(), QString()); // no language line for it
    EXPECT_TRUE(second[6].gb->isHidden());
    EXPECT_FALSE(second[4].gb->isHidden());
    for (int j = 0; j < STEP_COUNT; ++j)
        EXPECT_EQ(p.pages.pg_sp_00->isTabVisible(j + 1), j <= 2) << j;

    EXPECT_EQ(p.pages.calib[0x1F].ed->text(), QStringLiteral("2001.0"));
    EXPECT_EQ(p.pages.step[2][7].ed->text(), QStringLiteral("2000.8"));
    EXPECT_EQ(p.pages.step[0][3].ed->text(), QStringLiteral("10.000"));
    EXPECT_EQ(p.pages.step[0][3].lu->text(), QStringLiteral("Nm"));
    EXPECT_EQ(p.pages.step[0][3].jw->maximum(), 32000);
    EXPECT_EQ(p.pages.xlb_sensor_type->text(), QStringLiteral("SENSOR TYPE 20  "));
    EXPECT_EQ(p.pages.xlb_torque_range->text(), QStringLiteral("20.000 Nm"));
    EXPECT_FALSE(p.pages.program[0x02].gb->isVisibleTo(p.pages.pg_s_FF)); // not implemented
    EXPECT_TRUE(p.pages.program[0x01].gb->isVisibleTo(p.pages.pg_s_FF));
    EXPECT_EQ(p.window.angle_views.last(), false); // no encoder, no loaded angle curve

    // Disconnected: the sensor captions are emptied.
    p.b.drop();
    p.pages.xlb_serial->setText(QStringLiteral("SENSOR000001"));
    p.pages.refresh_values();
    EXPECT_EQ(p.pages.xlb_serial->text(), QString());
    EXPECT_EQ(p.pages.xlb_torque_range->text(), QString());
}

TEST(ParamPages, StepBoxesMadeAfterARefreshStartWhereTheyWereDesigned)
{
    // A tab's boxes are made when it is first shown, maybe long after a
    // refresh placed the first tab's boxes by its step's type. The tabs of
    // steps the controller does not have are never refreshed: their boxes
    // stand where the design puts them, as if they had been made at start.
    Pages p(false);
    std::array<QPoint, PARAM_COUNT> designed{};
    for (int n = 0; n < PARAM_COUNT; ++n)
        if (const QGroupBox *gb = p.pages.step[0][size_t(n)].gb)
            designed[size_t(n)] = gb->pos();
    p.load();
    p.b.params.step_params[0][0].Value = 6;
    p.pages.refresh_values();
    int moved = 0;
    for (int n = 0; n < PARAM_COUNT; ++n)
        if (const QGroupBox *gb = p.pages.step[0][size_t(n)].gb)
            moved += gb->pos() != designed[size_t(n)];
    ASSERT_GT(moved, 0); // the refresh did place the first tab's boxes
    p.pages.build_step_boxes();
    const int refreshed = p.b.link.num_of_steps;
    ASSERT_LT(refreshed, STEP_COUNT);
    for (int k = refreshed; k < STEP_COUNT; ++k)
        for (int n = 0; n < PARAM_COUNT; ++n) {
            if (const QGroupBox *gb = p.pages.step[size_t(k)][size_t(n)].gb) {
                EXPECT_EQ(gb->pos(), designed[size_t(n)]) << gb->objectName().toStdString();
            }
        }
}

TEST(ParamPages, ComboBoxesKeepTheirItemsAndSelectOnlyAnItem)
{
    Pages p;
    p.load();
    ParamState &s = p.b.params;
    QComboBox *unscrew_graph = p.pages.program[0x06].cb;
    QComboBox *step_type = p.pages.step[0][0].cb;
    QComboBox *clone_type = p.pages.step[1][0].cb;

    // Before the limits are known (max -1) a refresh empties them ...
    s.program_params[6] = Param_t{true, 0, 0, -1, 0, {}, {}};
    s.step_params[0][0].max = -1;
    s.step_params[1][0].max = -1;
    p.pages.refresh_values();
    EXPECT_EQ(unscrew_graph->count(), 0);
    EXPECT_EQ(step_type->count(), 0);
    EXPECT_EQ(clone_type->count(), 0);
    // ... but not for good.
    s.program_params[6].max = 1;
    s.program_params[6].Value = 1;
    s.step_params[0][0].max = 8;
    s.step_params[1][0].max = 2;
    p.pages.refresh_values();
    EXPECT_EQ(unscrew_graph->count(), 2);
    EXPECT_EQ(unscrew_graph->currentIndex(), 1);
    EXPECT_EQ(step_type->count(), 9); // one item per step type, 0 to 8
    EXPECT_EQ(clone_type->count(), 3);

    // A value equal to the item count selects nothing, leaving the box as it was.
    s.program_params[6].Value = 2;
    s.program_params[6].max = 2;
    p.pages.refresh_values();
    EXPECT_EQ(unscrew_graph->currentIndex(), 1);

    // Items a language file put in stay, trimmed by the maximum, and the
    // clones take the first step's.
    {
        const QSignalBlocker block(step_type);
        step_type->clear();
        step_type->addItems({"A", "B", "C", "D", "E", "F", "G", "H"});
    }
    p.pages.refresh_values();
    EXPECT_EQ(clone_type->itemText(2), QStringLiteral("C"));
    s.step_params[0][0].max = 1;
    p.pages.refresh_values();
    s.step_params[0][0].max = 8;
    p.pages.refresh_values();
    EXPECT_EQ(step_type->itemText(7), QStringLiteral("H"));

    // Calibration combo boxes never lose items.
    s.calib_params[0x07].max = 0;
    p.pages.refresh_values();
    EXPECT_EQ(p.pages.calib[0x07].cb->count(), 4);
}

TEST(ParamPages, TypingWritesOnceARefreshNever)
{
    Pages p;
    p.load();
    // Refreshes alone send nothing.
    for (int i = 0; i < 3; ++i)
        p.pages.refresh_values();
    p.settle();
    EXPECT_TRUE(p.writes().isEmpty());

    // Typed and Enter: bold until the refresh shows the applied value.
    QLineEdit *max_time = p.pages.program[0x02].ed;
    p.b.params.program_params[2] = Param_t{true, 10, 10, 9999, 0, {}, {}};
    p.pages.refresh_values();
    EXPECT_EQ(max_time->text(), QStringLiteral("1.0"));
    max_time->selectAll();
    type_text(max_time, QStringLiteral("2.5"));
    EXPECT_TRUE(max_time->font().bold());
    press_key(max_time, Qt::Key_Return);
    EXPECT_EQ(p.b.params.program_params[2].Value, 25);
    p.settle();
    p.pages.refresh_values();
    p.settle();
    EXPECT_FALSE(max_time->font().bold());
    EXPECT_EQ(max_time->text(), QStringLiteral("2.5"));
    EXPECT_EQ(p.writes(), QList<QByteArray>{"PS0000FFFF000200000019"});

    // Leaving an edit after typing applies it; leaving it untouched does not.
    p.b.sent.clear();
    max_time->selectAll();
    type_text(max_time, QStringLiteral("3"));
    leave(max_time);
    p.settle();
    p.pages.refresh_values();
    leave(max_time);
    p.settle();
    EXPECT_EQ(p.writes(), QList<QByteArray>{"PS0000FFFF00020000001E"});

    // A jog wheel and a combo box write what the user chose.
    p.b.sent.clear();
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(p.pages.step[1][7].jw, &wheel);
    emit p.pages.basic[0x02].cb->activated(1);
    p.settle();
    // The write-back goes by parameter number.
    EXPECT_EQ(p.writes(), QList<QByteArray>({"BS000200000001", "PS00000001000700000E11"}));
}

// Escape takes the typing back: the box shows what it showed before, and
// leaving it then sends nothing. Every kind of parameter edit, numbers and
// texts; afterwards Enter still sends.
TEST(ParamPages, EscapeTakesTheTypingBackAndLeavingSendsNothing)
{
    Pages p;
    p.load();
    ParamState &s = p.b.params;
    const Param_t number{true, 10, 10, 9999, 0, {}, {}};
    s.program_params[0x02] = s.step_params[1][0x01] = s.calib_params[0x1A] = s.basic_params[0x2C] =
        s.basic_params[0x21] = number;
    struct Case {
        const char *name;
        QLineEdit *ed;
    };
    const Case cases[] = {
        {"program number", p.pages.program[0x02].ed},
        {"program name", p.pages.program[0xF0].ed},
        {"step 2 speed (a cloned step)", p.pages.step[1][0x01].ed},
        {"calibration number", p.pages.calib[0x1A].ed},
        {"sensor identification", p.pages.calib[0xF0].ed},
        {"basic number", p.pages.basic[0x2C].ed},
        {"address byte", p.pages.basic[0x21].ed},
    };
    p.pages.refresh_values();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.ed);
        const QString shown = c.ed->text();
        ASSERT_FALSE(shown.isEmpty());
        c.ed->selectAll();
        type_text(c.ed, QStringLiteral("333"));
        ASSERT_EQ(c.ed->text(), QStringLiteral("333"));
        press_key(c.ed, Qt::Key_Escape);
        EXPECT_EQ(c.ed->text(), shown);
        EXPECT_FALSE(c.ed->font().bold());
        leave(c.ed);
        p.settle();
        EXPECT_TRUE(p.writes().isEmpty()) << p.writes().join(' ').toStdString();
    }

    QLineEdit *speed = p.pages.step[1][0x01].ed;
    speed->selectAll();
    type_text(speed, QStringLiteral("333"));
    press_key(speed, Qt::Key_Return);
    p.settle();
    EXPECT_EQ(p.writes(), QList<QByteArray>{"PS00000001000100000D02"});
}

// The up and down buttons take no focus, yet clicking one leaves the edit
// being typed in as a click on any other control does: its text is applied
// before the step, so the step starts from it and the box shows the result.
TEST(ParamPages, AStepButtonClickedWhileTypingAppliesTheTypingFirst)
{
    Pages p;
    p.load();
    ParamState &s = p.b.params;
    s.program_params[1] = s.program_params[2] = Param_t{true, 10, 10, 9999, 0, {}, {}};
    p.shell.root.show();
    p.shell.root.activateWindow();
    ASSERT_TRUE(waitFor([&] { return p.shell.root.isActiveWindow(); }, 10000));
    p.pages.refresh_values();
    QLineEdit *min_time = p.pages.program[0x01].ed, *max_time = p.pages.program[0x02].ed;
    const struct {
        const char *what;
        QLineEdit *typed_in;
        ParamStepButton *clicked;
        int min_after, max_after;
    } cases[] = {
        {"its own up button", max_time, p.pages.program[0x02].bu, 10, 26},
        {"another box's down button", min_time, p.pages.program[0x02].bd, 25, 25},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.typed_in->setFocus();
        ASSERT_TRUE(waitFor([&] { return c.typed_in->hasFocus(); }, 10000));
        c.typed_in->selectAll();
        type_text(c.typed_in, QStringLiteral("2.5"));
        mouse(c.clicked, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        mouse(c.clicked, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(s.program_params[1].Value, c.min_after);
        EXPECT_EQ(s.program_params[2].Value, c.max_after);
        p.pages.refresh_values();
        EXPECT_FALSE(c.typed_in->font().bold());
        EXPECT_EQ(min_time->text(), QString::number(c.min_after / 10.0, 'f', 1));
        EXPECT_EQ(max_time->text(), QString::number(c.max_after / 10.0, 'f', 1));
    }
}

TEST(ParamPages, HoldingUpStepsOnTheScheduleAndStopsAtMax)
{
    Pages p;
    p.load();
    ParamState &s = p.b.params;
    Param_t &torque = s.step_params[0][3];
    torque.Value = 31997;
    ParamStepButton *up = p.pages.step[0][3].bu;
    p.shell.root.show();
    p.pages.pg_sp_00->setCurrentWidget(p.pages.s_tab_set[0]);

    // A click makes one step of one shown digit.
    mouse(up, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    mouse(up, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(torque.Value, 31998); // "19.999" from "19.998"
    EXPECT_EQ(up->steps(), 1);

    // Held with the right button: steps follow until max, then nothing more.
    mouse(up, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(waitFor([&] { return up->steps() >= 4; }, 3000));
    EXPECT_EQ(torque.Value, 32000);
    mouse(up, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
    const int made = up->steps();
    waitFor([] { return false; }, 400);
    EXPECT_EQ(up->steps(), made);
    p.settle();
    EXPECT_EQ(p.writes().last(), QByteArray("PS00000000000300007D00"));
}

TEST(ParamPages, StepCorrectionsGoToTheControllerAsWrites)
{
    Pages p;
    p.load();
    ParamState &s = p.b.params;
    auto set = [](Param_t &q, int32_t v) { q.Value = q.original_value = v; };
    set(s.calib_params[0x13], 1200); // minimum torque
    set(s.step_params[0][0], 2);     // below the minimum torque: raised
    set(s.step_params[0][3], 1000);
    set(s.step_params[1][0], 0); // above a fifth of its maximum (32000): lowered
    set(s.step_params[1][3], 9000);
    p.pages.refresh_values();
    p.settle();
    EXPECT_EQ(p.writes(), QList<QByteArray>({"PS000000000003000004B0", "PS00000001000300001900"}));
}
