/*
 * Steps a parameter once on a left or right press and again while a button is held. Each step
 * restarts a single-shot timer whose wait comes from repeat_wait_ms of the step count. The timer
 * steps only while some button is still held; releasing the last one, or hiding, stops it.
 */
#include "link/ui/param_step_button.h"

#include "link/param_stepping.h"

#include <QMouseEvent>

ParamStepButton::ParamStepButton(QWidget *parent) : QToolButton(parent)
{
    m_repeat.setSingleShot(true);
    m_repeat.setTimerType(Qt::PreciseTimer);
    connect(&m_repeat, &QTimer::timeout, this, [this] {
        if (held())
            make_step();
    });
}

void ParamStepButton::make_step()
{
    ++m_steps;
    m_repeat.start(repeat_wait_ms(m_steps));
    emit step();
}

void ParamStepButton::mousePressEvent(QMouseEvent *e)
{
    const Qt::MouseButton b = e->button();
    // Only the left press reaches QToolButton, so the right button steps without the button being
    // drawn pressed.
    if (b != Qt::LeftButton && b != Qt::RightButton) {
        QToolButton::mousePressEvent(e);
        return;
    }
    if (b == Qt::LeftButton)
        QToolButton::mousePressEvent(e); // drawn pressed
    const bool first = !held();
    m_held |= b;
    // A second button pressed while one is held is only recorded, with no extra step.
    if (first) {
        m_steps = 0;
        make_step();
    }
}

void ParamStepButton::mouseReleaseEvent(QMouseEvent *e)
{
    m_held &= ~e->button();
    if (!held())
        m_repeat.stop();
    if (e->button() == Qt::LeftButton)
        QToolButton::mouseReleaseEvent(e);
}

void ParamStepButton::hideEvent(QHideEvent *e)
{
    // A hidden button gets no release.
    m_held = Qt::NoButton;
    m_repeat.stop();
    QToolButton::hideEvent(e);
}
