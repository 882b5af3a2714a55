/*
 * Paints its colour over the contents with the caption centred, then lets QFrame draw the raised
 * frame on top; a left release inside the panel emits clicked.
 */
#include "app/ui/caption_panel.h"

#include <QMouseEvent>
#include <QPainter>

CaptionPanel::CaptionPanel(const QString &caption, QWidget *parent) : QFrame(parent), m_caption(caption)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setMinimumSize(28, 24);
    // Starts in the palette's button colour until setColor changes it.
    m_color = palette().color(QPalette::Button);
}

// The status answers set every panel several times a second: only a change
// repaints.
void CaptionPanel::setCaption(const QString &caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    update();
}

void CaptionPanel::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void CaptionPanel::paintEvent(QPaintEvent *e)
{
    {
        QPainter p(this);
        p.fillRect(contentsRect(), m_color);
        p.drawText(contentsRect(), Qt::AlignCenter, m_caption);
    }
    QFrame::paintEvent(e);
}

void CaptionPanel::mouseReleaseEvent(QMouseEvent *e)
{
    QFrame::mouseReleaseEvent(e);
    // A press dragged off the panel before release emits nothing.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
}
