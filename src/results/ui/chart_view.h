#pragma once
// The chart Chart1 on QCustomPlot: draws the sixteen curves straight from
// the curve sets (arrival order, colours per point), scales the axes, labels
// them in the display unit, draws the step windows and the cross-hair, and
// handles zoom, undo-zoom, panning and clicks on points.
#include "results/chart_logic.h"
#include "results/curve_columns.h"

#include <QObject>
#include <QPoint>
#include <QTimer>
#include <qcustomplot.h>

#include <array>
#include <functional>

struct UnitState;
class QRubberBand;

// One curve series drawn from the model, without copying its points.
class CurvePlottable : public QCPAbstractPlottable {
    Q_OBJECT
public:
    CurvePlottable(QCPAxis *keyAxis, QCPAxis *valueAxis, const CurveSeries *series);
    double selectTest(const QPointF &pos, bool onlySelectable, QVariant *details = nullptr) const override;
    QCPRange getKeyRange(bool &foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool &foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange &inKeyRange = QCPRange()) const override;
    // Index of the point nearest to a pixel position and its distance.
    int nearestPoint(const QPointF &pos, double &distance) const;

protected:
    void draw(QCPPainter *painter) override;
    void drawLegendIcon(QCPPainter *painter, const QRectF &rect) const override;

private:
    const CurveSeries *series;
    // Kept between paints: the blocks follow the appended points, and the
    // buffers keep their memory.
    CurveColumns columns;
    SampledCurve sampled;
    QPolygonF line;
};

class TChartView;

// Drawn after the curves on every paint: tolerance windows and cross-hair.
class ChartOverlay : public QCPLayerable {
    Q_OBJECT
public:
    ChartOverlay(QCustomPlot *plot, TChartView *view);

protected:
    void applyDefaultAntialiasingHint(QCPPainter *painter) const override;
    void draw(QCPPainter *painter) override;

private:
    TChartView *view;
};

class TChartView : public QObject {
    Q_OBJECT
public:
    TChartView(QCustomPlot *chart, CurveSets &sets, CurveRecording &rec,
               std::function<QString(int)> messages);

    QCustomPlot *chart;
    CurveSets &sets;
    CurveRecording &rec;
    ChartViewLogic logic;

    // Inputs from the rest of the window.
    UnitState *units = nullptr;
    std::function<bool()> connected; // a controller is connected
    // Second-channel value text; the unit state's when unset.
    std::function<QString(double)> ext_label;

    // While non-zero the automatic scaling rests (3 panning, 100 after a
    // scroll, 10 after an undo-zoom); counted down every 100 ms.
    int panning_defeat = 0;
    bool zoomed = false;
    bool panning = false;
    // Cross-hair at the cursor window's position while it is open.
    bool show_cursor = false;
    double cursor_x = 0, cursor_y = 0;

    // The left and right axis range as computed (an empty chart spans 0..0).
    AxisRange left_range, right_range;
    double increment = 0;
    double right_step = 0; // the right axis' label step of the last paint

    // Paint now (the end of a rundown shows the finished curve at once).
    void repaint();
    // Paint at the next repaint turn if anything changed (bounded rate).
    void scheduleRepaint() { dirty = true; }
    void setTitle(const QString &title);
    QString title() const;
    CurvePlottable *plottable(int n) const { return n >= 1 && n <= 16 ? curves[n] : nullptr; }

    // The 100 ms tick's count-down of panning_defeat.
    void panningDefeatTick();

    void Chart1UndoZoom();
    void Chart1Zoom(const QRect &pixels);
    void Chart1Scroll();

    // Axis label texts in the display unit.
    QString leftLabel(double value);
    QString rightLabel(double value);

    static constexpr int kRepaintMs = 50;

signals:
    // A click on point index of series n (1..16).
    void Chart1ClickSeries(int n, int index);

private:
    void Chart1BeforeDrawAxes();
    void mousePress(QMouseEvent *e);
    void mouseMove(QMouseEvent *e);
    void mouseRelease(QMouseEvent *e);

    std::array<CurvePlottable *, 17> curves{};
    QCPTextElement *titleElement = nullptr;
    QTimer repaintTimer;
    uint64_t seen_revision = ~0ull;
    bool dirty = true;
    bool bottom_auto = true;
    QPoint press_pos;
    Qt::MouseButton press_button = Qt::NoButton;
    QRubberBand *band = nullptr;
};
