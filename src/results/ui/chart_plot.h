#pragma once
// The chart's widget: QCustomPlot drawing into one opaque buffer.
//
// QCustomPlot clears its paint buffer to transparent, draws the plot into it,
// and on every paint fills the widget with the background and blends the
// buffer over it: three passes over a million pixels, twenty times a second
// while a curve is recorded. Here the bottom buffer is cleared to the
// background itself, so a paint is one plain copy. A background that is not
// one solid opaque colour falls back to QCustomPlot's own way.
#include <qcustomplot.h>

class ChartPlot : public QCustomPlot {
    Q_OBJECT
public:
    explicit ChartPlot(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The background the bottom buffer is cleared to; invalid when QCustomPlot
    // has to fill and blend.
    QColor opaqueBackground() const;
    friend class OpaqueChartBuffer;
};
