#pragma once
// The up or down button of a parameter: a press with the left or the right
// mouse button makes one step at once and, while a button is held, more on
// a timer whose waits shorten (no loop: the program goes on between steps).
#include <QTimer>
#include <QToolButton>

class ParamStepButton : public QToolButton {
    Q_OBJECT
public:
    explicit ParamStepButton(QWidget *parent = nullptr);

    // Steps made since the last press.
    int steps() const { return m_steps; }
    bool held() const { return m_held != Qt::NoButton; }

signals:
    void step();

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    void make_step();

    QTimer m_repeat;
    Qt::MouseButtons m_held = Qt::NoButton;
    int m_steps = 0;
};
