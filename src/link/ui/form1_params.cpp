// The main window's unit buttons and the parameter subsystem's controls.
#include "app/ui/unit_main.h"

#include "app/ui/unit_progress.h"
#include "link/cyclic_generator.h"
#include "link/param_loader.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <qcustomplot.h>

namespace {

QToolButton *unit_button(QWidget *panel, int i)
{
    return panel ? panel->findChild<QToolButton *>(QStringLiteral("btnPhysUnit%1").arg(i)) : nullptr;
}

} // namespace

void TForm1::build_params_controls()
{
    build_unit_buttons();
    wire_param_hooks();
}

namespace {

void set_tab_visible(QWidget *page, bool visible)
{
    // A page's tab lives in the QTabWidget two levels up (the stack between).
    QWidget *stack = page ? page->parentWidget() : nullptr;
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    if (tabs && tabs->indexOf(page) >= 0)
        tabs->setTabVisible(tabs->indexOf(page), visible);
}

bool tab_visible(QWidget *page)
{
    QWidget *stack = page ? page->parentWidget() : nullptr;
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    return tabs && tabs->indexOf(page) >= 0 && tabs->isTabVisible(tabs->indexOf(page));
}

} // namespace

void TForm1::wire_param_hooks()
{
    attach_param_answers(link, params);
    ParamHooks &h = params.hooks;
    h.config_source = [this] {
        PollerConfig c;
        c.connect_type = settings.connect_type == 0 ? 0 : 1;
        c.connect_graph_port = settings.connect_graph_port;
        c.connect_results_port = settings.connect_results_port;
        c.sequencer_enabled = settings.sequencer_enabled;
        c.auto_graph = settings.auto_graph;
        c.auto_results = settings.auto_results;
        c.transmit_digital_in = settings.transmit_digital_in;
        return c;
    };
    h.control_exists = [this](const QString &name) { return findChild<QWidget *>(name) != nullptr; };
    h.set_control_visible = [this](const QString &name, bool on) {
        if (QWidget *w = findChild<QWidget *>(name))
            w->setVisible(on);
    };
    h.progress_changed = [this] {
        if (!form_progress)
            return;
        const LoaderState &l = params.loader;
        form_progress->Progressbar1->setMin(0);
        form_progress->Progressbar1->setMax(l.progress_max);
        form_progress->Progressbar1->setPosition(l.progress_position);
        if (l.progress_visible)
            form_progress->show();
        else
            form_progress->close();
    };
    h.process_events = [] { QCoreApplication::processEvents(); };
    h.set_color = [this] { set_color(DEFAULT_VENDOR); };
    h.btngraphtimeClick = [this] { btngraphtimeClick(); };
    h.loadlanguage = [this] {
        try {
            loadlanguage(settings.program_language);
        } catch (...) {
            // The load goes on with the texts it has.
        }
    };
    h.firmware_notice = [this] {
        // A confirmation box (question icon) with an OK button only.
        QMessageBox box(QMessageBox::Question, QString(), Messages[14], QMessageBox::Ok, this);
        box.exec();
    };
    h.show_unit_items = [this] { show_unit_items(); };
    h.hide_param_tabs = [this] {
        for (QWidget *page : {TabSheet3, TabSheet11, TabSheet4})
            set_tab_visible(page, false);
    };
    h.show_tabs = [this] {
        set_tab_visible(TabSheet11, true);
        set_tab_visible(TabSheet3, true);
        set_tab_visible(TabSheet4, params.hooks.supervisor && params.hooks.supervisor() > 1);
        set_tab_visible(Sequencer1, settings.sequencer_enabled);
        set_tab_visible(Sequencer2, settings.sequencer_enabled);
    };
    h.first_connect_sequencer = [this] { PageControl1->setCurrentWidget(Sequencer1); };
    h.teststand_inputs = [this] {
        TestStandInputs in;
        auto *on = findChild<QCheckBox *>(QStringLiteral("cb_teststand"));
        in.active = tab_visible(findChild<QWidget *>(QStringLiteral("TabSheet5"))) && on && on->isChecked();
        if (auto *e = findChild<QLineEdit *>(QStringLiteral("ed_rundowns")))
            in.rundowns = e->text();
        if (auto *e = findChild<QLineEdit *>(QStringLiteral("ed_pausetime")))
            in.pausetime = e->text();
        if (auto *c = findChild<QCheckBox *>(QStringLiteral("cb_screw_unscrew")))
            in.screw_unscrew = c->isChecked();
        if (auto *c = findChild<QComboBox *>(QStringLiteral("cb_programs")))
            in.program_index = c->currentIndex();
        return in;
    };
    h.rundowns_changed = [this](int n) {
        if (auto *l = findChild<QLabel *>(QStringLiteral("lb_rundowns")))
            l->setText(QString::number(n));
    };
    params.program_name_changed = [this](int p) {
        // Entry p of both selectors, each keeping its selection; a program
        // beyond their entries changes only the name.
        for (const char *name : {"cb_programs", "cb_ed_program"}) {
            auto *c = findChild<QComboBox *>(QLatin1String(name));
            if (c && p < c->count()) {
                const QSignalBlocker block(c);
                const int selected = c->currentIndex();
                c->setItemText(p, program_selector_text(p, params.program_names[size_t(p)]));
                c->setCurrentIndex(selected);
            }
        }
    };
}

int TForm1::language_unit_type() const
{
    return params.units.unit_type;
}

void TForm1::Timer2Timer()
{
    ::Timer2Timer(link, params);
}

void TForm1::params_connect_request()
{
    params.refresh_running = false;
    params.generator.restore_running = false;
    params_connect(params);
}

void TForm1::params_disconnect()
{
    params.generator.timer2_enabled = false;
}

void TForm1::cb_ed_programChange(int index)
{
    choose_edit_program(link, params, index);
}

void TForm1::btnParamSaveClick()
{
    link.param_save_request = true;
}

void TForm1::btncalibsaveClick()
{
    link.calib_param_save_request = true;
}

void TForm1::btnsetoffsetClick()
{
    auto *button = findChild<QPushButton *>(QStringLiteral("btnsetoffset"));
    if (button)
        button->setEnabled(false);
    // The status answers feed the collection (the status parser hands each
    // one to params.offset).
    params.offset.start(link.monotonic_ms());
    const OffsetCalibration::Outcome outcome = params.offset.run(
        params,
        [] {
            QThread::msleep(1);
            QCoreApplication::processEvents();
        },
        [this] { return params.generator.timer2_enabled; }, [this] { return link.monotonic_ms(); });
    if (outcome == OffsetCalibration::Outcome::no_calibration_value)
        QMessageBox::warning(this, QString(),
                             QStringLiteral("The positive calibration value (calibration parameter 0) is 0: "
                                            "the maximum offset deviation was left unchanged."));
    if (button)
        button->setEnabled(true);
}

void TForm1::build_unit_buttons()
{
    // The unit buttons stand in a column left of the pages.
    Panel8 = new QWidget(centralWidget());
    Panel8->setObjectName(QStringLiteral("Panel8"));
    Panel8->setFixedWidth(52);
    for (int i = 1; i <= 8; ++i) {
        auto *b = new QToolButton(Panel8);
        b->setObjectName(QStringLiteral("btnPhysUnit%1").arg(i));
        b->setCheckable(true);
        b->setGeometry(7, 11 + 47 * (i - 1), 38, 30);
        connect(b, &QToolButton::clicked, this, [this, b] { SelectUnit(b); });
    }
    if (auto *column = qobject_cast<QBoxLayout *>(centralWidget()->layout())) {
        const int at = column->indexOf(PageControl1);
        if (at >= 0) {
            column->removeWidget(PageControl1);
            auto *row = new QHBoxLayout;
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            row->addWidget(Panel8, 0, Qt::AlignTop);
            row->addWidget(PageControl1, 1);
            column->insertLayout(at, row, 1);
        }
    }
}

void TForm1::SelectUnit()
{
    SelectUnit(this);
}

void TForm1::SelectUnit(QObject *Sender)
{
    UnitState &u = params.units;
    int button = 0;
    const QString name = Sender ? Sender->objectName().toLower() : QString();
    if (name.startsWith(QLatin1String("btnphysunit")))
        button = name.mid(11).toInt();
    // The stored choice lives in the settings, which the close writes back.
    u.unit_selected = settings.unit_selected;
    const bool changed = u.select_unit(button);
    settings.unit_selected = u.unit_selected;
    for (int i = 1; i <= 8; ++i) {
        QToolButton *b = unit_button(Panel8, i);
        if (!b)
            continue;
        const bool selected = i == u.unit_selected;
        b->setChecked(selected);
        b->setStyleSheet(selected ? QStringLiteral("color: white") : QStringLiteral("color: black"));
        b->setText(u.unit_button_caption(i));
    }
    if (!changed)
        return;
    if (Sender != this && !params.refresh_running)
        params.refresh_required = true;
    if (Chart1)
        Chart1->replot(); // axis labels follow the unit
    if (params.hooks.unit_changed)
        params.hooks.unit_changed();
}

void TForm1::show_unit_items()
{
    const UnitState &u = params.units;
    const UnitItemsLayout l =
        unit_items_layout(u.unit_type == 0 ? settings.visible_torque_units : settings.visible_force_units,
                          settings.disable_set_button);
    for (int i = 1; i <= 8; ++i) {
        QToolButton *b = unit_button(Panel8, i);
        if (!b)
            continue;
        b->setVisible(l.visible[size_t(i)]);
        if (l.visible[size_t(i)])
            b->move(b->x(), l.top[size_t(i)]);
    }
    if (btn_set)
        btn_set->setVisible(l.set_button_visible);
    if (Panel8)
        Panel8->setFixedHeight(l.panel_height);
    FormResize();
}
