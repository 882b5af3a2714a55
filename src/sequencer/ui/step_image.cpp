#include "sequencer/ui/step_image.h"

#include <QMouseEvent>
#include <QPainter>

StepImage::StepImage(QWidget *parent) : QWidget(parent), m_picture(white_step_bitmap()) {}

void StepImage::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void StepImage::setCircle(const CircleOnBitmap &circle, const QColor &colour)
{
    m_circle = circle;
    m_colour = colour;
    update();
}

void StepImage::clearCircle()
{
    m_circle.reset();
    update();
}

QImage StepImage::bitmap() const
{
    if (!m_circle)
        return m_picture;
    QImage out = m_picture.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&out);
    drawCircle(painter);
    return out;
}

void StepImage::copyFrom(const StepImage &other)
{
    m_picture = other.m_picture;
    m_circle = other.m_circle;
    m_colour = other.m_colour;
    update();
}

void StepImage::drawCircle(QPainter &painter) const
{
    // Outline only, the pen a fifth of the diameter (a pen of 0 is one
    // pixel wide).
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_colour, m_circle->pen, Qt::SolidLine));
    const CircleOnBitmap &c = *m_circle;
    painter.drawEllipse(QRectF(c.left, c.top, c.right - c.left, c.bottom - c.top));
}

void StepImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    painter.drawImage(rect(), m_picture);
    if (m_circle) {
        painter.scale(double(width()) / step_bitmap_width, double(height()) / step_bitmap_height);
        drawCircle(painter);
    }
}

void StepImage::mousePressEvent(QMouseEvent *event)
{
    emit pressed(event->position().toPoint());
}

QImage white_step_bitmap()
{
    // One bit a pixel: 73 KB where 24 bits took 1.7 MB, kept for the
    // program's whole run. Whoever draws on a picture converts it first
    // (bitmap() above, the sequencer page's circle); saving writes 24 bits.
    static const QImage white = [] {
        QImage img(step_bitmap_width, step_bitmap_height, QImage::Format_Mono);
        img.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        img.fill(0);
        return img;
    }();
    return white;
}
