// The main window's unit buttons and the parameter subsystem's controls.
#include "app/ui/unit_main.h"

#include <QBoxLayout>
#include <QTabWidget>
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
    const UnitItemsLayout l = unit_items_layout(
        u.unit_type == 0 ? settings.visible_torque_units : settings.visible_force_units, settings.disable_set_button);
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
