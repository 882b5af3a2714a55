/*
 * Turns mouse drags and wheel notches into value steps through turn(), which clamps to the range,
 * shifts the ridge phase and emits valueChanged only when the value really moved. The setters
 * store silently and repaint. paintEvent draws a shaded rounded bar with 24 ridges placed by a
 * cosine, and the phase shifts them so the drum appears to spin.
 */
#include "link/ui/jog_wheel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

JogWheel::JogWheel(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::WheelFocus);
    setCursor(Qt::SizeHorCursor);
}

void JogWheel::setMinimum(double v)
{
    if (v != m_min) {
        m_min = v;
        update();
    }
}

void JogWheel::setMaximum(double v)
{
    if (v != m_max) {
        m_max = v;
        update();
    }
}

void JogWheel::setValue(double v)
{
    if (v != m_value) {
        m_value = v;
        update();
    }
}

void JogWheel::setContinuousColor(const QColor &c)
{
    if (c != m_color) {
        m_color = c;
        update();
    }
}

void JogWheel::turn(double delta)
{
    // A range whose minimum lies above its maximum (nothing loaded yet)
    // takes no turns.
    if (m_min > m_max)
        return;
    const double v = std::clamp(m_value + delta, m_min, m_max);
    // The phase moves a fixed 3 pixels per turn, whatever the size of delta; only its sign follows
    // the direction.
    m_phase += delta > 0 ? 3 : -3;
    if (v == m_value)
        return;
    m_value = v;
    update();
    emit valueChanged(m_value);
}

void JogWheel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient shade(r.topLeft(), r.bottomLeft());
    const QColor base = isEnabled() ? m_color : palette().color(QPalette::Disabled, QPalette::Button);
    shade.setColorAt(0, base.lighter(160));
    shade.setColorAt(0.5, base);
    shade.setColorAt(1, base.darker(160));
    p.setPen(palette().color(QPalette::Mid));
    p.setBrush(shade);
    p.drawRoundedRect(r, 4, 4);
    // Ridges spaced like those of a drum seen from the front: dense at the
    // edges, wide in the middle.
    p.setPen(QPen(base.darker(200), 1));
    const double w = r.width();
    for (int i = 0; i < 24; ++i) {
        // Ridge i sits at angle i·π/24 plus phase over width, wrapped below π, and x = left + w(1
        // − cos a)/2. With w = 200 and phase 0, ridge 12 (a = π/2) lands at left + 100 and ridge 1
        // at about left + 0.9.
        const double a = std::fmod(i * M_PI / 24 + m_phase / w, M_PI);
        const double x = r.left() + w * (1 - std::cos(a)) / 2;
        p.drawLine(QPointF(x, r.top() + 3), QPointF(x, r.bottom() - 3));
    }
}

void JogWheel::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        m_dragging = true;
        m_last_x = int(e->position().x());
    }
}

void JogWheel::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_dragging)
        return;
    const int x = int(e->position().x());
    if (x != m_last_x) {
        // Pixels moved times the drag step: 5 pixels right with a step of 0.1 turns by +0.5.
        turn((x - m_last_x) * m_drag_step);
        m_last_x = x;
    }
}

void JogWheel::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

void JogWheel::wheelEvent(QWheelEvent *e)
{
    // Qt reports 120 per standard notch, so integer division turns a delta of 60 into no turn at
    // all.
    const int notches = e->angleDelta().y() / 120;
    if (notches != 0)
        turn(notches * m_wheel_step);
    e->accept();
}
