#include "results/ui/unit_values.h"

#include "results/ui/result_panel.h"
#include "results/value_panels.h"

#include <QGroupBox>
#include <QLabel>
#include <QShowEvent>

Tform_values *form_values = nullptr;

Tform_values::Tform_values(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_values"));
    setWindowTitle(tr("Values"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setModal(false);
    for (int i = 0; i < kValuePanels; ++i) {
        gb[size_t(i)] = make_value_panel(this, i, rlabel[size_t(i)]);
        gb[size_t(i)]->move(0, 1 + 50 * i);
    }
    setFixedSize(270, value_panel_layout(0x3FE0).client_height());
}

void Tform_values::attach(QWidget *main, const int64_t *visible_values_values)
{
    main_window = main;
    mask = visible_values_values;
}

int layout_value_panels(const std::array<QGroupBox *, 42> &gb, uint64_t mask)
{
    const ValuePanelLayout l = value_panel_layout(mask);
    for (int i = 0; i < kValuePanels; ++i) {
        QGroupBox *box = gb[size_t(i)];
        if (!box)
            continue;
        if (l.visible[size_t(i)])
            box->move(box->x(), l.top[size_t(i)]);
        box->setVisible(l.visible[size_t(i)]);
    }
    return l.shown;
}

void Tform_values::FormShow()
{
    const uint64_t m = mask ? uint64_t(*mask) : 0x3FE0;
    layout_value_panels(gb, m);
    setFixedSize(270, value_panel_layout(m).client_height());
}

void Tform_values::FormClose()
{
    // The main window comes back; its start-up does not run again.
    if (main_hidden && main_window)
        main_window->show();
    main_hidden = false;
}

void Tform_values::show_instead_of_main()
{
    if (isVisible())
        return;
    show();
    if (main_window) {
        main_hidden = true;
        main_window->hide();
    }
}

void Tform_values::showEvent(QShowEvent *e)
{
    if (!e->spontaneous())
        FormShow();
    QDialog::showEvent(e);
}

void Tform_values::hideEvent(QHideEvent *e)
{
    QDialog::hideEvent(e);
    if (!e->spontaneous())
        FormClose();
}
