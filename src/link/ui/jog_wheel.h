#pragma once
// A jog wheel: a horizontal wheel with ridges that the user turns by
// dragging or with the mouse wheel. Minimum, maximum and value are set by
// the program without any signal; only the user's turns emit valueChanged,
// bounded by the wheel's range.
#include <QColor>
#include <QWidget>

class JogWheel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor continuousColor READ continuousColor WRITE setContinuousColor)
public:
    explicit JogWheel(QWidget *parent = nullptr);

    double minimum() const { return m_min; }
    double maximum() const { return m_max; }
    double value() const { return m_value; }
    // Each repaints only when the number differs.
    void setMinimum(double v);
    void setMaximum(double v);
    void setValue(double v);

    // Value change per pixel dragged and per mouse-wheel notch.
    double dragStep() const { return m_drag_step; }
    void setDragStep(double step) { m_drag_step = step; }
    double wheelStep() const { return m_wheel_step; }
    void setWheelStep(double step) { m_wheel_step = step; }

    QColor continuousColor() const { return m_color; }
    void setContinuousColor(const QColor &c);

    QSize sizeHint() const override { return {200, 18}; }

signals:
    // The user turned the wheel to this value.
    void valueChanged(double value);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;

private:
    // A user's turn by delta, kept within the range; emits when it moved.
    void turn(double delta);

    double m_min = 0, m_max = 100, m_value = 0;
    double m_drag_step = 1, m_wheel_step = 1;
    QColor m_color = QColor(0xBA, 0x5B, 0x06);
    bool m_dragging = false;
    int m_last_x = 0;
    double m_phase = 0; // ridge offset in pixels, follows the turns
};
