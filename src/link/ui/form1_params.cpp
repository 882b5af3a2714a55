// The main window's unit buttons and the parameter subsystem's controls.
#include "app/caption.h"
#include "app/ui/unit_main.h"

#include "app/access_level.h"
#include "app/ui/changed_only.h"
#include "app/ui/unit_progress.h"
#include "link/cyclic_generator.h"
#include "link/link_connect.h"
#include "link/param_loader.h"
#include "results/cursor_and_values.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <qcustomplot.h>

#include <algorithm>

void TForm1::build_params_controls()
{
    build_unit_buttons();
    const ShellControls &ui = shell_ui_;
    ParamPageParents parents;
    parents.programs = ui.TabSheet11;
    parents.controller = ui.TabSheet3;
    parents.controller_pages = ui.PageControl2;
    parents.general = ui.TabSheet6;
    parents.network = ui.TabSheet8;
    parents.calibration = ui.TabSheet4;
    parents.header = qobject_cast<QBoxLayout *>(ui.Panel7->layout());
    parents.header_at = parents.header ? parents.header->indexOf(ui.btn_set) + 1 : 0;
    pages_.build(parents);

    // What the link fills and switches.
    const ParamPages &p = pages_;
    LinkControls &link = link_ui_;
    link.xlb_sensor_type = p.xlb_sensor_type;
    link.xlb_serial = p.xlb_serial;
    link.xlb_ctr_serial = p.xlb_ctr_serial;
    link.xlb_torque_range = p.xlb_torque_range;
    link.lb_counter_total = p.lb_counter_total;
    link.lb_counter_ok = p.lb_counter_ok;
    link.lb_counter_bad = p.lb_counter_bad;
    link.lb_counter_unscrew = p.lb_counter_unscrew;
    link.lb_counter_system_error = p.lb_counter_system_error;
    link.lb_date = p.lb_date;
    link.lb_time = p.lb_time;
    link.lb_diffsec = p.lb_diffsec;
    link.lb_runtime = p.lb_runtime;
    link.lb_diffticks = p.lb_diffticks;
    link.lb_deviation = p.lb_deviation;
    link.lb_set_date = p.lb_set_date;
    link.lb_set_time = p.lb_set_time;
    link.cb_ed_program = p.cb_ed_program;
    link.btnstart1 = p.btnstart1, link.btnreset1 = p.btnreset1, link.btnunscrew1 = p.btnunscrew1,
    link.btnzero1 = p.btnzero1;
    link.btnstart2 = p.btnstart2, link.btnreset2 = p.btnreset2, link.btnunscrew2 = p.btnunscrew2,
    link.btnzero2 = p.btnzero2;
    link.TabSheet5 = p.TabSheet5;
    link.cb_teststand = p.cb_teststand;
    link.ed_rundowns = p.ed_rundowns;
    link.ed_pausetime = p.ed_pausetime;
    link.cb_screw_unscrew = p.cb_screw_unscrew;
    link.lb_rundowns = p.lb_rundowns;
    link.btnsetoffset = p.btnsetoffset;
    link.bt_setclock = p.bt_setclock;

    access_params_controls();

    // The handlers of these pages' buttons.
    for (QToolButton *b : {p.btn_param_open, p.BitBtn11, p.btn_calib_open})
        connect(b, &QToolButton::clicked, this, [this, b] { btn_param_openClick(b); });
    for (QToolButton *b : {p.btn_param_save, p.BitBtn10, p.btn_calib_save})
        connect(b, &QToolButton::clicked, this, &TForm1::btn_param_saveClick);
    for (QToolButton *b : {p.btnParamSave, p.BitBtn9})
        connect(b, &QToolButton::clicked, this, &TForm1::btnParamSaveClick);
    connect(p.btncalibsave, &QToolButton::clicked, this, &TForm1::btncalibsaveClick);
    connect(p.btnsetoffset, &QPushButton::clicked, this, &TForm1::btnsetoffsetClick);
    connect(p.bt_counter_clear, &QPushButton::clicked, this, &TForm1::bt_counter_clearClick);
}

void TForm1::access_params_controls()
{
    // What the access level opens and locks on these pages; the step tabs
    // 2 to 16 join once the show handler has cloned them.
    const ParamPages &p = pages_;
    AccessControls &a = access_ui_;
    a.TabSheet12 = p.TabSheet12;
    a.TabSheet13 = p.TabSheet13;
    a.pg_s_FF = p.pg_s_FF;
    std::copy(p.s_tab_set.begin(), p.s_tab_set.end(), a.pg_s.begin());
    a.TabSheet7 = p.TabSheet7;
    a.TabSheet9 = p.TabSheet9;
    a.TabSheet10 = p.TabSheet10;
    a.btncalibsave = p.btncalibsave;
    a.bt_debug = p.bt_debug;
    a.gb_time_debug = p.gb_time_debug;
    a.bt_counter_clear = p.bt_counter_clear;
}

namespace {

void set_tab_visible(QWidget *page, bool visible)
{
    // A page's tab lives in the QTabWidget two levels up (the stack between).
    // The tab widget lays itself out anew on every call, even one that
    // changes nothing, so an unchanged tab is left alone: the generator
    // asks on every tick.
    QWidget *stack = page ? page->parentWidget() : nullptr;
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    const int index = tabs ? tabs->indexOf(page) : -1;
    if (index >= 0 && tabs->isTabVisible(index) != visible)
        tabs->setTabVisible(index, visible);
}

bool tab_visible(QWidget *page)
{
    QWidget *stack = page ? page->parentWidget() : nullptr;
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    return tabs && tabs->indexOf(page) >= 0 && tabs->isTabVisible(tabs->indexOf(page));
}

} // namespace

void TForm1::progress_changed()
{
    if (!form_progress)
        return;
    const LoaderState &l = params_.loader;
    form_progress->Progressbar1->setMin(0);
    form_progress->Progressbar1->setMax(l.progress_max);
    form_progress->Progressbar1->setPosition(l.progress_position);
    if (l.progress_visible)
        form_progress->show();
    else
        form_progress->close();
}

void TForm1::process_events()
{
    QCoreApplication::processEvents();
}

void TForm1::hide_param_tabs()
{
    for (QWidget *page : {shell_ui_.TabSheet3, shell_ui_.TabSheet11, shell_ui_.TabSheet4})
        set_tab_visible(page, false);
}

void TForm1::show_tabs()
{
    // Asked on every tick: the pages' places are kept rather than searched
    // for, and an unchanged tab is left alone. Hiding a tab keeps every
    // page's place; only a page added or taken away (the page control's
    // count changed) has them looked up again.
    QTabWidget *tabs = shell_ui_.PageControl1;
    if (!tabs)
        return;
    const bool sequencer = settings_.sequencer_enabled;
    const std::pair<QWidget *, bool> wanted[] = {{shell_ui_.TabSheet11, true},
                                                 {shell_ui_.TabSheet3, true},
                                                 {shell_ui_.TabSheet4, parts_.access->supervisor() > 1},
                                                 {shell_ui_.Sequencer1, sequencer},
                                                 {shell_ui_.Sequencer2, sequencer}};
    if (shown_tab_count != tabs->count()) {
        shown_tab_count = tabs->count();
        for (size_t i = 0; i < shown_tab_index.size(); ++i)
            shown_tab_index[i] = wanted[i].first ? tabs->indexOf(wanted[i].first) : -1;
    }
    for (size_t i = 0; i < shown_tab_index.size(); ++i) {
        const int index = shown_tab_index[i];
        const bool visible = wanted[i].second;
        if (index >= 0 && tabs->isTabVisible(index) != visible)
            tabs->setTabVisible(index, visible);
    }
}

void TForm1::first_connect_sequencer()
{
    shell_ui_.PageControl1->setCurrentWidget(shell_ui_.Sequencer1);
}

void TForm1::set_color()
{
    set_color(shell_.DEFAULT_VENDOR);
}

void TForm1::loadlanguage()
{
    try {
        loadlanguage(settings_.program_language);
    } catch (...) {
        // The load goes on with the texts it has.
    }
}

void TForm1::firmware_notice()
{
    // A confirmation box (question icon) with an OK button only, asked at the
    // end of the connect-time load inside the tick: shown once it returned.
    ticks_.questions.ask(Messages_[14], [this] {
        QMessageBox box(QMessageBox::Question, messageBoxCaption(), Messages_[14], QMessageBox::Ok, this);
        box.exec();
    });
}

void TForm1::zero_buttons_visible(bool visible)
{
    for (QAbstractButton *b : {link_ui_.btnzero, link_ui_.btnzero1, link_ui_.btnzero2})
        if (b)
            b->setVisible(visible);
}

// Read on every generator call: the controls the test stand's tab keeps.
TestStandInputs TForm1::teststand_inputs()
{
    const LinkControls &ui = link_ui_;
    TestStandInputs in;
    // Asked on every tick: the rest only when the test stand runs.
    in.active = ui.cb_teststand && ui.cb_teststand->isChecked() && tab_visible(ui.TabSheet5);
    if (!in.active)
        return in;
    if (ui.ed_rundowns)
        in.rundowns = ui.ed_rundowns->text();
    if (ui.ed_pausetime)
        in.pausetime = ui.ed_pausetime->text();
    if (ui.cb_screw_unscrew)
        in.screw_unscrew = ui.cb_screw_unscrew->isChecked();
    if (ui.cb_programs)
        in.program_index = ui.cb_programs->currentIndex();
    return in;
}

bool TForm1::loaded_curve_has_angle()
{
    const CurveSeries &torque_angle = curves_.sets.series(3);
    return !torque_angle.isEmpty() && torque_angle.maxX() != torque_angle.maxY();
}

// The force view always; the angle, speed and power views only where
// angles exist. Withdrawn views drop their curves from the chart, once.
void TForm1::show_angle_views(bool available)
{
    CurveControls &ui = curve_ui_;
    ui.btnGraphvarenta->show();
    ui.btnGraphvarenta->setEnabled(true);
    QToolButton *const views[] = {ui.btngraphtime, ui.btngraphangle, ui.btngraphspeed, ui.btngraphpower};
    if (available) {
        for (QToolButton *b : views)
            b->show();
        ui.btngraphspeed->setEnabled(true);
        ui.btngraphpower->setEnabled(true);
        if (!ui.btngraphangle->isEnabled() && !ui.btngraphtime->isEnabled())
            ui.btngraphangle->setEnabled(true);
        return;
    }
    const bool shown =
        !ui.btngraphspeed->isHidden() || ui.btngraphspeed->isChecked() || ui.btngraphpower->isChecked();
    for (QToolButton *b : views)
        b->hide();
    for (QToolButton *b : {ui.btngraphspeed, ui.btngraphpower}) {
        b->setEnabled(false);
        b->setChecked(false);
    }
    if (shown) {
        btngraphspeedClick();
        btngraphpowerClick();
    }
}

void TForm1::sensor_kind_changed()
{
    SelectUnit(this);
    // The unit's name and factor change with the kind even where the unit's
    // index stays: the chart's axes (title, range labels) and the cursor
    // window say the new quantity at once, not with the next rundown.
    if (shell_ui_.Chart1)
        shell_ui_.Chart1->replot(QCustomPlot::rpQueuedReplot);
    parts_.cursor->unit_changed();
}

void TForm1::rundowns_changed(int n)
{
    set_label_text(link_ui_.lb_rundowns, QString::number(n));
}

void TForm1::program_name_changed(int p)
{
    // Entry p of both selectors, each keeping its selection; a program
    // beyond their entries changes only the name.
    for (QComboBox *c : {link_ui_.cb_programs, link_ui_.cb_ed_program}) {
        if (c && p < c->count()) {
            const QSignalBlocker block(c);
            const int selected = c->currentIndex();
            c->setItemText(p, program_selector_text(p, params_.program_names[size_t(p)]));
            c->setCurrentIndex(selected);
        }
    }
}

int TForm1::language_unit_type() const
{
    return params_.units.unit_type;
}

void TForm1::Timer2Timer()
{
    ::Timer2Timer(link_, params_);
}

void TForm1::params_connect_request()
{
    params_.refresh_running = false;
    params_.generator.restore_running = false;
    params_.config = poller_config(settings_);
    params_connect(params_);
}

void TForm1::params_disconnect()
{
    params_.generator.timer2_enabled = false;
}

void TForm1::cb_ed_programChange(int index)
{
    choose_edit_program(link_, params_, index);
}

void TForm1::btnParamSaveClick()
{
    link_.param_save_request = true;
}

void TForm1::btncalibsaveClick()
{
    link_.calib_param_save_request = true;
}

void TForm1::btnsetoffsetClick()
{
    QAbstractButton *button = link_ui_.btnsetoffset;
    if (button)
        button->setEnabled(false);
    // The status answers feed the collection (the status parser hands each
    // one to params.offset).
    params_.offset.start(link_.monotonic_ms());
    const OffsetCalibration::Outcome outcome = params_.offset.run(
        params_,
        [] {
            QThread::msleep(1);
            QCoreApplication::processEvents();
        },
        [this] { return params_.generator.timer2_enabled; }, [this] { return link_.monotonic_ms(); });
    const int message = OffsetCalibration::message_index(outcome);
    if (message >= 0)
        QMessageBox::warning(this, messageBoxCaption(), Messages_[message]);
    if (button)
        button->setEnabled(true);
}

void TForm1::build_unit_buttons()
{
    // The unit buttons stand in a column left of the pages.
    param_ui_.Panel8 = new QWidget(centralWidget());
    param_ui_.Panel8->setObjectName(QStringLiteral("Panel8"));
    for (int i = 1; i <= 8; ++i) {
        auto *b = new QToolButton(param_ui_.Panel8);
        b->setObjectName(QStringLiteral("btnPhysUnit%1").arg(i));
        b->setCheckable(true);
        connect(b, &QToolButton::clicked, this, [this, b] { SelectUnit(b); });
        param_ui_.btnPhysUnit[size_t(i)] = b;
    }
    // 38 pixels wide, or as wide as the longest unit name of either sensor
    // kind needs in this font ("kgf·cm" does not fit 38), so that no caption
    // is cut and the column keeps its width when the sensor kind changes.
    QToolButton *probe = param_ui_.btnPhysUnit[1];
    int width = 38;
    QStringList names(unit_t.begin(), unit_t.end());
    names.append(QStringList(unit_f.begin(), unit_f.end()));
    for (const QString &name : names) {
        probe->setText(name);
        width = std::max(width, probe->sizeHint().width());
    }
    probe->setText(QString());
    for (int i = 1; i <= 8; ++i)
        param_ui_.btnPhysUnit[size_t(i)]->setGeometry(7, 11 + 47 * (i - 1), width, 30);
    param_ui_.Panel8->setFixedWidth(width + 14);
    if (auto *column = qobject_cast<QBoxLayout *>(centralWidget()->layout())) {
        const int at = column->indexOf(shell_ui_.PageControl1);
        if (at >= 0) {
            column->removeWidget(shell_ui_.PageControl1);
            auto *row = new QHBoxLayout;
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            row->addWidget(param_ui_.Panel8, 0, Qt::AlignTop);
            row->addWidget(shell_ui_.PageControl1, 1);
            column->insertLayout(at, row, 1);
        }
    }
}

namespace {

// The selected unit is pressed with a white caption on the selection colour
// (white on the plain pressed face would read as disabled); the others are
// raised with a black caption.
void show_unit_button_selected(QToolButton *b, bool selected)
{
    QPalette p = b->parentWidget()->palette();
    if (selected)
        p.setColor(QPalette::Button, p.color(QPalette::Highlight));
    p.setColor(QPalette::ButtonText, selected ? QColor(Qt::white) : QColor(Qt::black));
    if (b->palette() != p)
        b->setPalette(p);
}

} // namespace

void TForm1::SelectUnit()
{
    SelectUnit(this);
}

void TForm1::SelectUnit(QObject *Sender)
{
    UnitState &u = params_.units;
    int button = 0;
    const QString name = Sender ? Sender->objectName().toLower() : QString();
    if (name.startsWith(QLatin1String("btnphysunit")))
        button = name.mid(11).toInt();
    // The stored choice lives in the settings, which the close writes back.
    u.unit_selected = settings_.unit_selected;
    const bool changed = u.select_unit(button);
    settings_.unit_selected = u.unit_selected;
    for (int i = 1; i <= 8; ++i) {
        QToolButton *b = param_ui_.btnPhysUnit[size_t(i)];
        const bool selected = i == u.unit_selected;
        b->setChecked(selected);
        show_unit_button_selected(b, selected);
        b->setText(u.unit_button_caption(i));
    }
    if (!changed)
        return;
    if (Sender != this && !params_.refresh_running)
        params_.refresh_required = true;
    if (shell_ui_.Chart1)
        shell_ui_.Chart1->replot(); // axis labels follow the unit
    parts_.cursor->unit_changed();
}

void TForm1::show_unit_items()
{
    const UnitState &u = params_.units;
    const UnitItemsLayout l =
        unit_items_layout(u.unit_type == 0 ? settings_.visible_torque_units : settings_.visible_force_units,
                          settings_.disable_set_button);
    for (int i = 1; i <= 8; ++i) {
        QToolButton *b = param_ui_.btnPhysUnit[size_t(i)];
        b->setVisible(l.visible[size_t(i)]);
        if (l.visible[size_t(i)])
            b->move(b->x(), l.top[size_t(i)]);
    }
    shell_ui_.btn_set->setVisible(l.set_button_visible);
    param_ui_.Panel8->setFixedHeight(l.panel_height);
    FormResize();
}
