#include "results/ui/unit_values.h"

#include "app/main_layout.h"
#include "app/ui/window_placement.h"
#include "results/ui/result_panel.h"
#include "results/value_panels.h"
#include "results/values_window_place.h"

#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

Tform_values *form_values = nullptr;

namespace {

// Margin left and right of the panels. The panels' own column leaves 1
// pixel above them and 5 below, so the client height stays 50 x n + 6.
constexpr int kSide = 6;

} // namespace

QRect Tform_values::work_area() const
{
    return screen() ? screen()->availableGeometry() : QRect(0, 0, 1366, 728);
}

Tform_values::Tform_values(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_values"));
    setWindowTitle(tr("Values"));
    // A tool window of the main window: the window manager keeps it above
    // that window, but not above the program's message boxes or other
    // programs' windows.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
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
    // Room between the panels' captions and frames and the window's sides.
    lay->setContentsMargins(kSide, 0, kSide, 0);
    lay->addWidget(scroll);
    fit_to_screen(value_panel_layout(0x3FE0).client_height());
}

void Tform_values::fit_to_screen(int panels_height)
{
    column->setFixedSize(270, panels_height);
    // Room within the screen's work area below the title bar; the frame is
    // known only once the window was shown, so at least a usual title bar's
    // height is kept free.
    const QRect work = work_area();
    const int known_frame = frameGeometry().height() - height();
    const int frame = std::max(known_frame, 30);
    const int room = work.height() - frame;
    if (panels_height <= room) {
        setFixedSize(270 + 2 * kSide, panels_height);
        return;
    }
    setFixedSize(270 + 2 * kSide + scroll->verticalScrollBar()->sizeHint().width(), std::max(room, 50));
}

void Tform_values::attach(QWidget *main, const int64_t *visible_values_values, const QWidget *keep_clear_)
{
    main_window = main;
    mask = visible_values_values;
    keep_clear = keep_clear_;
}

QPoint Tform_values::first_place()
{
    const QRect work = work_area();
    if (!main_window)
        return work.topLeft();
    // Tool windows get the same frame here as the main window.
    const DrawnFrame main = drawn_frame(main_window);
    const int clear_bottom =
        keep_clear ? keep_clear->mapToGlobal(QPoint(0, keep_clear->height() - 1)).y() : main.frame.top();
    FormShow(); // its size by the mask
    return valuesWindowFirstFrame(main.frame, clear_bottom, work, size().grownBy(main.margins)).topLeft();
}

QPoint Tform_values::frame_place()
{
    if (isVisible())
        return frame_top_left(this);
    return place ? *place : first_place();
}

void Tform_values::set_frame_place(QPoint at)
{
    place = at;
    place_frame(this, at);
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
    if (visible && !isVisible()) {
        FormShow();
        // Where it was last, or beside the main window the first time; its
        // foot moved up into the work area where more panels made it higher.
        const QPoint at = place ? *place : first_place();
        const QRect work = work_area();
        const int title = std::max(frameGeometry().height() - height(), 30);
        place_frame(this, keptInWorkAreaHeight(QRect(at, size() + QSize(0, title)), work).topLeft());
    }
    if (!visible && isVisible())
        place = frame_top_left(this);
    QDialog::setVisible(visible);
}

void Tform_values::hideEvent(QHideEvent *e)
{
    QDialog::hideEvent(e);
    if (!e->spontaneous())
        FormClose();
}
