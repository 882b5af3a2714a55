#pragma once
// Window Tform_progress (single instance form_progress): the shared progress
// window. Callers set the bar's range and position and show it; the
// disconnect closes it.
#include <QDialog>
#include <QProgressBar>

// A progress bar with real-valued minimum, maximum and position that shows
// the percentage.
class RealProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit RealProgressBar(QWidget *parent = nullptr);

    double Min() const { return m_min; }
    double Max() const { return m_max; }
    double Position() const { return m_position; }
    void setMin(double v);
    void setMax(double v);
    void setPosition(double v);
    // "%.0f%%" of the position within the range.
    QString text() const override;

private:
    void update_bar();
    double m_min = 0, m_max = 100, m_position = 0;
};

class Tform_progress : public QDialog {
    Q_OBJECT
public:
    explicit Tform_progress(QWidget *parent = nullptr);

    RealProgressBar *Progressbar1;
};

extern Tform_progress *form_progress;
