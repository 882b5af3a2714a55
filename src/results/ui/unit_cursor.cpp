/*
 * A non-modal tool window that shows the values under the chart cursor and steps the cursor along
 * a curve. attach supplies a CursorModel over the curve sets, plus the unit state and the chart.
 * Each step, click or curve switch asks the model for values, fills the five labels through
 * cursor_labels, copies the cursor position to the chart and repaints it. The window closes when
 * the model has nothing to show. The cursor is prepared before the window is mapped, and a hide
 * made by the program turns the chart's cursor off.
 */
#include "results/ui/unit_cursor.h"

#include "link/units.h"
#include "results/ui/chart_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

// Starts null; the result windows' handlers test it before each use.
Tform_cursor *form_cursor = nullptr;

namespace {

// A right-aligned value field on a filled white background, at least 130 pixels wide.
QLabel *valueLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    l->setPalette(p);
    l->setMinimumWidth(130);
    return l;
}

} // namespace

Tform_cursor::Tform_cursor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_cursor"));
    setWindowTitle(tr("Cursor"));
    // A small tool window on top of the main window with only a close box.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(false);

    auto *grid = new QGridLayout(this);
    // Each row names a member pointer, so the loop creates every value label and stores it in its
    // own field.
    const struct {
        const char *caption, *name;
        QLabel *Tform_cursor::*label;
    } rows[] = {{"Torque:", "lb_y", &Tform_cursor::lb_y},
                {"Time:", "lb_time", &Tform_cursor::lb_time},
                {"Angle:", "lb_angle", &Tform_cursor::lb_angle},
                {"Speed:", "lb_speed", &Tform_cursor::lb_speed},
                {"Power:", "lb_power", &Tform_cursor::lb_power}};
    int r = 0;
    for (const auto &row : rows) {
        grid->addWidget(new QLabel(tr(row.caption), this), r, 0);
        // Stores the new label in the member the row names, for example lb_y for the Torque row.
        this->*row.label = valueLabel(this, row.name);
        // The value spans columns 1 and 2, above the two step buttons.
        grid->addWidget(this->*row.label, r, 1, 1, 2);
        ++r;
    }
    cb_stored = new QCheckBox(tr("Stored Curve Cursor"), this);
    cb_stored->setObjectName(QStringLiteral("cb_stored"));
    grid->addWidget(cb_stored, r++, 0, 1, 3);
    bd = new QPushButton(QStringLiteral("<"), this);
    bd->setObjectName(QStringLiteral("bd"));
    bu = new QPushButton(QStringLiteral(">"), this);
    bu->setObjectName(QStringLiteral("bu"));
    grid->addWidget(bd, r, 1);
    grid->addWidget(bu, r, 2);
    // The window takes the layout's size and cannot be resized by the user.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(bd, &QPushButton::clicked, this, &Tform_cursor::bdClick);
    connect(bu, &QPushButton::clicked, this, &Tform_cursor::buClick);
    connect(cb_stored, &QCheckBox::toggled, this, &Tform_cursor::cb_storedClick);
    // The keypad keys act wherever the focus is in the window.
    for (QWidget *w :
         {static_cast<QWidget *>(bd), static_cast<QWidget *>(bu), static_cast<QWidget *>(cb_stored)})
        w->installEventFilter(this);
}

void Tform_cursor::attach(const CurveSets *sets, UnitState *u, TChartView *c)
{
    // A null sets argument drops the model, and every handler that needs the cursor then does
    // nothing.
    cursor = sets ? std::make_unique<CursorModel>(*sets) : nullptr;
    units = u;
    chart = c;
}

void Tform_cursor::repaintChart()
{
    if (!chart)
        return;
    // Without a model the chart is still repainted, but with its old cursor position.
    if (cursor) {
        chart->cursor_x = cursor->v.x;
        chart->cursor_y = cursor->v.y;
    }
    chart->repaint();
}

void Tform_cursor::get_values()
{
    // Closes the window only if it is open and the model has no values left.
    if (cursor && !cursor->get_values() && isVisible())
        close();
}

void Tform_cursor::showCursor()
{
    if (!cursor || !units)
        return;
    const CursorLabels l = cursor_labels(cursor->v, cursor->stored, *units);
    lb_y->setText(l.y);
    lb_time->setText(l.time);
    lb_angle->setText(l.angle);
    lb_speed->setText(l.speed);
    lb_power->setText(l.power);
}

// The order is values, then labels, then chart. If the model has no values, the window closes and
// false is returned, so callers can skip their follow-up.
bool Tform_cursor::readAndShow()
{
    if (!cursor)
        return false;
    if (!cursor->get_values()) {
        close();
        return false;
    }
    showCursor();
    repaintChart();
    return true;
}

void Tform_cursor::bdClick()
{
    if (!cursor)
        return;
    cursor->stepBack();
    readAndShow();
}

void Tform_cursor::buClick()
{
    if (!cursor)
        return;
    cursor->stepForward();
    readAndShow();
}

void Tform_cursor::cb_storedClick()
{
    // click_running stops re-entry while a switch is under way; both exits clear it again.
    if (click_running || !cursor)
        return;
    click_running = true;
    // If switchCurve returns false there is nothing to follow, and the window closes.
    const bool keep = cursor->switchCurve(cb_stored->isChecked());
    if (!keep) {
        click_running = false;
        close();
        return;
    }
    // A choice without a curve is turned back.
    {
        // The blocker keeps setChecked from emitting toggled and running this handler again.
        const QSignalBlocker block(cb_stored);
        cb_stored->setChecked(cursor->stored);
    }
    readAndShow();
    click_running = false;
}

void Tform_cursor::FormShow()
{
    click_running = false;
    if (!cursor)
        return;
    cursor->stored = false;
    cursor->stored = cursor->pointCount() == 0; // no actual curve: follow the stored one
    {
        const QSignalBlocker block(cb_stored);
        cb_stored->setChecked(cursor->stored);
    }
    // Showing the window always starts at the first point.
    cursor->v.index = 0;
    // The close is queued because FormShow runs inside setVisible before the dialog is shown; a
    // direct close would be undone by the show that follows.
    if (!cursor->get_values()) {
        // Nothing to follow: the window does not stay open.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    if (chart)
        chart->show_cursor = true;
    showCursor();
    repaintChart();
}

void Tform_cursor::FormClose()
{
    // Turns the chart's cursor off and repaints, even when no model is attached.
    if (!chart)
        return;
    chart->show_cursor = false;
    chart->repaint();
}

void Tform_cursor::refresh()
{
    if (isVisible())
        readAndShow();
}

void Tform_cursor::reference_wiped()
{
    if (!isVisible())
        return;
    // Unchecking emits toggled, which runs cb_storedClick and switches back to the actual curve.
    if (cb_stored->isChecked())
        cb_stored->setChecked(false);
    // Queued, so the refresh runs after the current event has been handled.
    QMetaObject::invokeMethod(this, &Tform_cursor::refresh, Qt::QueuedConnection);
}

void Tform_cursor::Chart1ClickSeries(int series, int index)
{
    // Clicks are ignored while the window is hidden or when the model rejects the point; an
    // accepted click also brings the window to the front.
    if (!isVisible() || !cursor || !cursor->clickSeries(series, index))
        return;
    if (readAndShow()) {
        activateWindow();
        raise();
    }
}

void Tform_cursor::setVisible(bool visible)
{
    // Filled and sized before the window system maps it: a window that
    // takes its size while being mapped for the first time is placed with
    // its client area at the stored position, its title bar above it.
    if (visible && !isVisible()) {
        FormShow();
        adjustSize();
    }
    QDialog::setVisible(visible);
}

void Tform_cursor::hideEvent(QHideEvent *e)
{
    QDialog::hideEvent(e);
    // Only a hide made by the program, such as close or hide, switches the chart's cursor off. A
    // spontaneous hide from the window system, such as minimizing, leaves it on.
    if (!e->spontaneous())
        FormClose();
}

void Tform_cursor::keyPressEvent(QKeyEvent *e)
{
    // The numeric keypad's plus and minus step the cursor.
    if (e->modifiers() & Qt::KeypadModifier) {
        if (e->key() == Qt::Key_Plus) {
            buClick();
            return;
        }
        if (e->key() == Qt::Key_Minus) {
            bdClick();
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

bool Tform_cursor::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Keypad plus and minus sent to a child widget go to the dialog's keyPressEvent and are
        // consumed, so the child never sees them. All other keys pass on.
        if ((k->modifiers() & Qt::KeypadModifier) &&
            (k->key() == Qt::Key_Plus || k->key() == Qt::Key_Minus)) {
            keyPressEvent(k);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
