#pragma once
// A step picture in the sequence editor: a 1200 x 488 bitmap shown
// stretched over its view, with the part-in-work circle drawn over it. The
// bitmap itself stays clean, so the picture that is saved never holds a
// circle; bitmap() gives the two together, as they are shown.
#include "sequencer/step_picture_geometry.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>

class StepImage : public QWidget {
    Q_OBJECT
public:
    explicit StepImage(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }

    void setCircle(const CircleOnBitmap &circle, const QColor &colour);
    void clearCircle();
    bool hasCircle() const { return m_circle.has_value(); }

    // Picture and circle, as in the view, at bitmap size.
    QImage bitmap() const;
    // Takes another image's picture and circle.
    void copyFrom(const StepImage &other);

signals:
    // Any mouse button, in view coordinates.
    void pressed(QPoint at);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void drawCircle(QPainter &painter) const;

    QImage m_picture;
    std::optional<CircleOnBitmap> m_circle;
    QColor m_colour;
};

// A white step bitmap (shared, so a hundred of them cost one; one bit a
// pixel, so convert it before drawing on it).
QImage white_step_bitmap();
