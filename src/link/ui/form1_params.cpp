// The main window's unit buttons and the parameter subsystem's controls.
#include "app/ui/unit_main.h"

#include "app/access_level.h"
#include "app/ui/unit_progress.h"
#include "link/cyclic_generator.h"
#include "link/link_connect.h"
#include "link/param_loader.h"
#include "results/cursor_and_values.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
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

void TForm1::progress_changed()
{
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
}

void TForm1::process_events()
{
    QCoreApplication::processEvents();
}

void TForm1::hide_param_tabs()
{
    for (QWidget *page : {TabSheet3, TabSheet11, TabSheet4})
        set_tab_visible(page, false);
}

void TForm1::show_tabs()
{
    set_tab_visible(TabSheet11, true);
    set_tab_visible(TabSheet3, true);
    set_tab_visible(TabSheet4, parts.access->supervisor() > 1);
    set_tab_visible(Sequencer1, settings.sequencer_enabled);
    set_tab_visible(Sequencer2, settings.sequencer_enabled);
}

void TForm1::first_connect_sequencer()
{
    PageControl1->setCurrentWidget(Sequencer1);
}

void TForm1::set_color()
{
    set_color(DEFAULT_VENDOR);
}

void TForm1::loadlanguage()
{
    try {
        loadlanguage(settings.program_language);
    } catch (...) {
        // The load goes on with the texts it has.
    }
}

void TForm1::firmware_notice()
{
    // A confirmation box (question icon) with an OK button only.
    QMessageBox box(QMessageBox::Question, QString(), Messages[14], QMessageBox::Ok, this);
    box.exec();
}

void TForm1::zero_buttons_visible(bool visible)
{
    for (const char *name : {"btnzero", "btnzero1", "btnzero2"})
        if (QWidget *w = findChild<QWidget *>(QLatin1String(name)))
            w->setVisible(visible);
}

TestStandInputs TForm1::teststand_inputs()
{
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
}

void TForm1::rundowns_changed(int n)
{
    if (auto *l = findChild<QLabel *>(QStringLiteral("lb_rundowns")))
        l->setText(QString::number(n));
}

void TForm1::program_name_changed(int p)
{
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
    params.config = poller_config(settings);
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
    parts.cursor->unit_changed();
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
