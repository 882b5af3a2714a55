/*
 * Maps a real-valued minimum, maximum and position onto a QProgressBar whose integer range is
 * fixed at 0..STEPS, and builds the fixed-size dialog that holds one such bar. Each setter stores
 * its value and calls update_bar, which turns the fraction into a step count. text() computes the
 * percent label from the same stored values without clamping.
 */
#include "app/ui/unit_progress.h"

#include <QVBoxLayout>

#include <algorithm>

Tform_progress *form_progress = nullptr;

namespace {
constexpr int STEPS = 10000;
}

RealProgressBar::RealProgressBar(QWidget *parent) : QProgressBar(parent)
{
    setRange(0, STEPS);
    setTextVisible(true);
    update_bar();
}

void RealProgressBar::setMin(double v)
{
    m_min = v;
    update_bar();
}

void RealProgressBar::setMax(double v)
{
    m_max = v;
    update_bar();
}

void RealProgressBar::setPosition(double v)
{
    m_position = v;
    update_bar();
}

QString RealProgressBar::text() const
{
    const double span = m_max - m_min;
    const double percent = span > 0 ? (m_position - m_min) * 100.0 / span : 0.0;
    return QString::asprintf("%.0f%%", percent);
}

void RealProgressBar::update_bar()
{
    const double span = m_max - m_min;
    // A zero or negative span shows an empty bar. For example, min 0, max 200 and position 50 give
    // f 0.25 and value 2500; the + 0.5 rounds to the nearest step.
    const double f = span > 0 ? std::clamp((m_position - m_min) / span, 0.0, 1.0) : 0.0;
    setValue(static_cast<int>(f * STEPS + 0.5));
    update();
}

Tform_progress::Tform_progress(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_progress"));
    setWindowTitle(QStringLiteral("Progress"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *lay = new QVBoxLayout(this);
    lay->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog frame
    Progressbar1 = new RealProgressBar(this);
    Progressbar1->setObjectName(QStringLiteral("Progressbar1"));
    Progressbar1->setMinimumWidth(360);
    lay->addWidget(Progressbar1);
}
