#include "results/ui/unit_values.h"

#include "results/ui/result_panel.h"
#include "results/value_panels.h"

#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

Tform_values *form_values = nullptr;

Tform_values::Tform_values(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_values"));
    setWindowTitle(tr("Values"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setModal(false);
    // The panels stand in a column that scrolls once it is higher than the
    // screen has room for (42 panels are 2106 pixels high).
    scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column = new QWidget;
    for (int i = 0; i < kValuePanels; ++i) {
        gb[size_t(i)] = make_value_panel(column, i, rlabel[size_t(i)]);
        gb[size_t(i)]->move(0, 1 + 50 * i);
    }
    scroll->setWidget(column);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(scroll);
    fit_to_screen(value_panel_layout(0x3FE0).client_height());
}

void Tform_values::fit_to_screen(int panels_height)
{
    column->setFixedSize(270, panels_height);
    // Room within the screen's work area below the title bar; the frame is
    // known only once the window was shown, so at least a usual title bar's
    // height is kept free.
    const QRect work = screen() ? screen()->availableGeometry() : QRect(0, 0, 1366, 728);
    const int known_frame = frameGeometry().height() - height();
    const int frame = std::max(known_frame, 30);
    const int room = work.height() - frame;
    if (panels_height <= room) {
        setFixedSize(270, panels_height);
        return;
    }
    setFixedSize(270 + scroll->verticalScrollBar()->sizeHint().width(), std::max(room, 50));
    // Moved up where its lower part would lie below the work area; only with
    // a known frame, since before that a move places the client area there
    // and the title bar would lie above the screen.
    if (known_frame > 0 && y() + height() + known_frame > work.bottom() + 1)
        move(x(), std::max(work.top(), work.bottom() + 1 - height() - known_frame));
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
    fit_to_screen(value_panel_layout(m).client_height());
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

void Tform_values::setVisible(bool visible)
{
    // Laid out and sized before the window system maps it: a window that
    // changes its size while being mapped may be placed with its title bar
    // above the screen.
    if (visible && !isVisible())
        FormShow();
    QDialog::setVisible(visible);
}

void Tform_values::hideEvent(QHideEvent *e)
{
    QDialog::hideEvent(e);
    if (!e->spontaneous())
        FormClose();
}
