/*
 * Draws sixteen curve series on a QCustomPlot and handles zooming, panning, clicks and axis
 * labels. TChartView creates one CurvePlottable per series plus a ChartOverlay for the cross-hair
 * and the tolerance windows. Before every replot, Chart1BeforeDrawAxes recomputes the titles, the
 * visibility, the axis ranges and the tick steps. A repaint timer replots only when the view is
 * dirty or the series revision moved, and the zoomed, panning, panning_defeat and bottom_auto
 * flags decide whether that pass may reset the ranges. Left drags zoom, right drags pan, and short
 * left clicks emit Chart1ClickSeries.
 */
#include "results/ui/chart_view.h"

#include "common/str_convert.h"
#include "link/units.h"

#include <QRubberBand>

#include <algorithm>
#include <cmath>

namespace {

QColor rgb(uint32_t c)
{
    // Unpacks red, green and blue from the low 24 bits; any higher byte is ignored.
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

// Fixed label step; the axis may take a multiple of it so labels never crowd.
class ChartTicker : public QCPAxisTickerFixed {
public:
    std::function<QString(double)> label;

protected:
    QString getTickLabel(double tick, const QLocale &, QChar, int) override
    {
        // Without a label function the plain chart number is shown; QCustomPlot's locale and
        // precision arguments are ignored.
        return label ? label(tick) : chartNumber(tick);
    }
};

// The bottom axis picks its own steps; only its label texts are ours.
class BottomTicker : public QCPAxisTicker {
protected:
    QString getTickLabel(double tick, const QLocale &, QChar, int) override
    {
        return keepLastDot(chartNumber(tick));
    }
};

} // namespace

// ---- CurvePlottable ----

CurvePlottable::CurvePlottable(QCPAxis *keyAxis, QCPAxis *valueAxis, const CurveSeries *series)
    : QCPAbstractPlottable(keyAxis, valueAxis), series(series)
{
    setAntialiased(false);
}

QCPRange CurvePlottable::getKeyRange(bool &foundRange, QCP::SignDomain) const
{
    // An empty series reports no range, so it does not stretch the automatic axis scaling.
    foundRange = !series->isEmpty();
    return foundRange ? QCPRange(series->minX(), series->maxX()) : QCPRange();
}

QCPRange CurvePlottable::getValueRange(bool &foundRange, QCP::SignDomain, const QCPRange &) const
{
    foundRange = !series->isEmpty();
    return foundRange ? QCPRange(series->minY(), series->maxY()) : QCPRange();
}

int CurvePlottable::nearestPoint(const QPointF &pos, double &distance) const
{
    int best = -1;
    double bestSq = 0;
    // A linear scan in pixel space, so the distance is what the user sees on screen whatever the
    // axis scales; with no points the result is -1 and the distance -1.
    for (int i = 0; i < series->count(); ++i) {
        const QPointF p = coordsToPixels(series->xs[i], series->ys[i]);
        const double dx = p.x() - pos.x(), dy = p.y() - pos.y();
        const double sq = dx * dx + dy * dy;
        if (best < 0 || sq < bestSq) {
            best = i;
            bestSq = sq;
        }
    }
    distance = best < 0 ? -1 : std::sqrt(bestSq);
    return best;
}

double CurvePlottable::selectTest(const QPointF &pos, bool onlySelectable, QVariant *details) const
{
    // -1 tells QCustomPlot this plottable is not hit; otherwise it gets the pixel distance to the
    // nearest point, with that point's index in details.
    if ((onlySelectable && mSelectable == QCP::stNone) || !mKeyAxis || !mValueAxis || !visible())
        return -1;
    double d = -1;
    const int i = nearestPoint(pos, d);
    if (details && i >= 0)
        *details = i;
    return d;
}

void CurvePlottable::draw(QCPPainter *painter)
{
    const CurveSeries &s = *series;
    if (s.isEmpty())
        return;
    // Both axes are linear: pixel = origin + scale x value.
    QCPAxis *kx = mKeyAxis.data(), *vy = mValueAxis.data();
    // Two coordToPixel calls give the origin and the scale, so each point below costs a multiply
    // and an add instead of an axis call.
    const double x0 = kx->coordToPixel(0), xs = kx->coordToPixel(1) - x0;
    const double y0 = vy->coordToPixel(0), ys = vy->coordToPixel(1) - y0;
    // sampled is refilled with indices into the series, grouped into pieces, before anything is
    // drawn.
    columns.sync(s);
    columns.sample(s, x0, xs, sampled);

    const QColor own = rgb(s.color);
    QPen pen(own, 1);
    pen.setCosmetic(true);
    for (const SampledCurve::Piece &piece : sampled.pieces) {
        line.resize(piece.end - piece.begin);
        for (int k = piece.begin; k < piece.end; ++k) {
            const int i = sampled.points[k];
            // Clamping to plus or minus 1e6 pixels keeps points far outside a deep zoom at bounded
            // pixel values.
            line[k - piece.begin] =
                QPointF(std::clamp(x0 + xs * s.xs[i], -1e6, 1e6), std::clamp(y0 + ys * s.ys[i], -1e6, 1e6));
        }
        // A piece with its own colour overrides the series colour, and kNoColor falls back to it;
        // the cosmetic pen stays one pixel wide whatever the transform.
        pen.setColor(piece.color != curve_colors::kNoColor ? rgb(piece.color) : own);
        painter->setPen(pen);
        // A piece of one index is drawn as a point, since a polyline needs two.
        if (line.size() >= 2)
            painter->drawPolyline(line);
        else
            painter->drawPoint(line[0]);
    }
}

void CurvePlottable::drawLegendIcon(QCPPainter *painter, const QRectF &rect) const
{
    painter->setPen(QPen(rgb(series->color)));
    painter->drawLine(QLineF(rect.left(), rect.center().y(), rect.right(), rect.center().y()));
}

// ---- ChartOverlay ----

ChartOverlay::ChartOverlay(QCustomPlot *plot, TChartView *view)
    : QCPLayerable(plot, QStringLiteral("overlay")), view(view)
{
}

void ChartOverlay::applyDefaultAntialiasingHint(QCPPainter *painter) const
{
    // The overlay's lines and shading are drawn without antialiasing, whatever the plot's hints.
    painter->setAntialiasing(false);
}

void ChartOverlay::draw(QCPPainter *painter)
{
    QCustomPlot *c = view->chart;
    QCPAxis *bx = c->xAxis, *ly = c->yAxis;
    const QRect area = c->axisRect()->rect();

    if (view->show_cursor) {
        // Cross-hair; a failure here never spoils the paint.
        try {
            // If any of these conversions throws, only the cross-hair is skipped and the tolerance
            // windows below are still drawn.
            QPen pen(rgb(curve_colors::crosshair));
            painter->setPen(pen);
            const double xl = area.left(), xr = bx->coordToPixel(bx->range().upper);
            const double yb = area.bottom(), yt = ly->coordToPixel(ly->range().upper);
            const double y = ly->coordToPixel(view->cursor_y);
            const double x = bx->coordToPixel(view->cursor_x);
            // The strict comparisons keep the cross-hair off the axis lines and hide it while the
            // cursor lies outside the visible range.
            if (yt < y && y < yb)
                painter->drawLine(QLineF(xl, y, xr, y));
            if (xl < x && x < xr)
                painter->drawLine(QLineF(x, yb, x, yt));
        } catch (...) {
        }
    }

    // Whether series 2 is shown is passed to toleranceWindowRect, which uses it to place each step
    // window.
    const bool timeView = view->sets.series(2).active;
    const QRectF plot(QPointF(bx->coordToPixel(bx->range().lower), ly->coordToPixel(ly->range().upper)),
                      QPointF(bx->coordToPixel(bx->range().upper), ly->coordToPixel(ly->range().lower)));
    const QColor shade(0, 0, 0, 26); // black, 90 % transparent
    painter->setPen(Qt::NoPen);
    painter->setBrush(shade);
    auto px = [bx](double v) { return bx->coordToPixel(v); };
    auto py = [ly](double v) { return ly->coordToPixel(v); };
    // Each step window is shaded only when toleranceWindowRect yields a rectangle for it.
    for (int i = 0; i < kStepWindows; ++i) {
        QRectF r;
        if (toleranceWindowRect(view->rec.step[i], timeView, px, py, plot, r))
            painter->drawRect(r);
    }
}

// ---- TChartView ----

TChartView::TChartView(QCustomPlot *chart, CurveSets &sets, CurveRecording &rec,
                       std::function<QString(int)> messages)
    : QObject(chart), chart(chart), sets(sets), rec(rec), logic(sets, std::move(messages))
{
    chart->setBackground(Qt::white);
    chart->legend->setVisible(false);
    chart->setCursor(Qt::CrossCursor);
    chart->setNoAntialiasingOnDrag(true);
    chart->setPlottingHints(QCP::phFastPolylines | QCP::phCacheLabels);
    // A new top row of the layout holds the bold title element above the axis rect.
    chart->plotLayout()->insertRow(0);
    titleElement = new QCPTextElement(chart, QString(), QFont(chart->font().family(), 10, QFont::Bold));
    titleElement->setObjectName(QStringLiteral("Chart1Title"));
    chart->plotLayout()->addElement(0, 0, titleElement);
    chart->yAxis2->setVisible(false); // until a curve is shown on it
    chart->yAxis2->setLabel(logic.right_title);
    chart->xAxis->setTicker(QSharedPointer<BottomTicker>::create());
    chart->xAxis->setBasePen(QPen(Qt::black, 1));
    chart->xAxis->ticker()->setTickCount(10);
    for (QCPAxis *a : {chart->yAxis, chart->yAxis2}) {
        auto ticker = QSharedPointer<ChartTicker>::create();
        ticker->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
        // A placeholder step: Chart1BeforeDrawAxes sets the real one before each replot, and
        // ssMultiples lets the axis take whole multiples of it, so the labels do not crowd.
        ticker->setTickStep(1e-08);
        ticker->setTickCount(8);
        if (a == chart->yAxis)
            ticker->label = [this](double v) { return leftLabel(v); };
        else
            ticker->label = [this](double v) { return rightLabel(v); };
        a->setTicker(ticker);
        a->setBasePen(QPen(Qt::black, 1));
    }

    for (int n = 1; n <= 16; ++n) {
        CurveSeries &s = sets.series(n);
        // Series flagged right_axis plot against yAxis2 and the rest against the left axis; each
        // plottable points into sets, so sets has to outlive the chart's curves.
        curves[n] = new CurvePlottable(chart->xAxis, s.right_axis ? chart->yAxis2 : chart->yAxis, &s);
        curves[n]->setName(QStringLiteral("Series%1").arg(n));
        curves[n]->setObjectName(curves[n]->name());
    }
    new ChartOverlay(chart, this);
    // Everything is painted anew on each replot, so one paint buffer does:
    // a buffered overlay layer costs a second full-size buffer, cleared and
    // blended over the first on every paint.
    chart->layer(QStringLiteral("overlay"))->setMode(QCPLayer::lmLogical);

    connect(chart, &QCustomPlot::beforeReplot, this, &TChartView::Chart1BeforeDrawAxes);
    connect(chart, &QCustomPlot::mousePress, this, &TChartView::mousePress);
    connect(chart, &QCustomPlot::mouseMove, this, &TChartView::mouseMove);
    connect(chart, &QCustomPlot::mouseRelease, this, &TChartView::mouseRelease);

    // However fast samples arrive, the chart paints at most every 50 ms.
    repaintTimer.setInterval(kRepaintMs);
    // A queued replot merges with any replot already pending; skipping it when nothing changed
    // keeps an idle chart from repainting.
    connect(&repaintTimer, &QTimer::timeout, this, [this] {
        if (dirty || this->sets.revision != seen_revision)
            this->chart->replot(QCustomPlot::rpQueuedReplot);
    });
    repaintTimer.start();
}

void TChartView::panningDefeatTick()
{
    // Repaints only on the tick where the countdown reaches zero, so the axes return to their
    // automatic ranges once.
    const int before = panning_defeat;
    countDownPanningDefeat(panning_defeat);
    if (before != panning_defeat && panning_defeat == 0)
        scheduleRepaint();
}

void TChartView::repaint()
{
    chart->replot(QCustomPlot::rpImmediateRefresh);
}

void TChartView::setTitle(const QString &title)
{
    logic.title = title;
    titleElement->setText(title);
    scheduleRepaint();
}

QString TChartView::title() const
{
    return titleElement->text();
}

QString TChartView::leftLabel(double value)
{
    // The label is formatted and then parsed back with str2float, so the unit formatting starts
    // from the value the axis text shows.
    const QString text = keepLastDot(chartNumber(value));
    if (!units)
        return text;
    const double v = str2float(text);
    const bool isConnected = connected && connected();
    // Without calibration data the live format takes its decimals from the
    // curves on the axis; with none there it would round every label to a
    // whole number, so an empty axis reads as the loaded curves' would.
    const bool empty_axis = left_range.min == 0 && left_range.max == 0;
    // Live formatting needs a connection and either known nominal data or curves on the axis;
    // otherwise the loaded curves' format is used.
    const bool live = isConnected && (units->nominal_known() || !empty_axis);
    return live ? units->get_torque_string_value(v) : units->get_torque_string_value_loaded(v);
}

QString TChartView::rightLabel(double value)
{
    const QString text = keepLastDot(chartNumber(value));
    // Speed, power or nothing: the step is the left axis' (a raw tenth of
    // its span without calibration data), so the labels are rounded to it.
    if (!(sets.series(13).active || sets.series(14).active))
        return roundedAxisLabel(value, right_step);
    // ext_label, when set, takes precedence over the unit object's external torque format.
    if (ext_label)
        return ext_label(str2float(text));
    return units ? units->get_ext_torque_string_value(logic.ext_tf, str2float(text)) : text;
}

// Example: min = max = 0 gives -1..1; the same negated test also catches a NaN bound.
static void applyRange(QCPAxis *axis, double min, double max)
{
    // An axis needs some span to draw; an empty chart keeps 0..0 in range
    // bookkeeping and shows a unit around it.
    if (!(max > min))
        axis->setRange(min - 1, max + 1);
    else
        axis->setRange(min, max);
}

void TChartView::Chart1BeforeDrawAxes()
{
    // Recorded first, so the repaint timer counts this revision as drawn and only later changes
    // start the next replot.
    seen_revision = sets.revision;
    dirty = false;
    if (titleElement->text() != logic.title)
        titleElement->setText(logic.title);
    for (int n = 1; n <= 16; ++n)
        curves[n]->setVisible(sets.series(n).active);

    chart->xAxis->setLabel(logic.bottomTitle());
    chart->yAxis->setLabel(
        logic.leftTitle(units ? units->unit_type : 0, units ? units->unit_string : QStringLiteral("Nm")));
    chart->yAxis2->setLabel(logic.right_title);
    // With no curve on it the right axis would only repeat the left axis'
    // steps under a quantity that is not shown.
    chart->yAxis2->setVisible(logic.rightAxisShown());
    // Each replot during a pan renews a short hold-off, so the automatic ranges do not jump back
    // the moment the drag ends.
    if (panning)
        panning_defeat = 3;

    // Automatic ranges apply only when the user has neither zoomed nor panned recently: series
    // 1..4 set the left axis and series 5..16 the right.
    if (!zoomed && !panning && panning_defeat == 0) {
        left_range = autoAxisRange(sets, 1, 4);
        right_range = autoAxisRange(sets, 5, 16);
        applyRange(chart->yAxis, left_range.min, left_range.max);
        applyRange(chart->yAxis2, right_range.min, right_range.max);
    }
    if (bottom_auto) {
        // The bottom range spans every active non-empty series; with none, lo = hi = 0 and
        // applyRange shows -1..1.
        bool found = false;
        double lo = 0, hi = 0;
        for (int n = 1; n <= 16; ++n) {
            const CurveSeries &s = sets.series(n);
            if (!s.active || s.isEmpty())
                continue;
            lo = found ? std::min(lo, s.minX()) : s.minX();
            hi = found ? std::max(hi, s.maxX()) : s.maxX();
            found = true;
        }
        applyRange(chart->xAxis, lo, hi);
    }

    // Label step from the left axis' span in the display unit.
    const QCPRange lr = chart->yAxis->range();
    const double factor = units ? units->unit_factor : 1.0;
    const int digits = units ? units->global_digits : 255;
    // While zoomed or panned the visible span sets the label step; otherwise the automatic left
    // range does.
    const double span = (zoomed || panning || panning_defeat) ? lr.size() : left_range.max - left_range.min;
    increment = labelIncrement(0, span, factor, digits);
    for (QCPAxis *a : {chart->yAxis, chart->yAxis2}) {
        auto t = a->ticker().dynamicCast<QCPAxisTickerFixed>();
        if (!t)
            continue;
        // The axis takes whole multiples of the step; keep that multiple
        // within what the ticker can count.
        const double size = a->range().size();
        double step = increment > 0 ? increment : 1e-08;
        // Example: a span of 1e5 with no increment would need 1e13 ticks at 1e-08, so the step
        // becomes 1e4.
        if (size / step > 1e12)
            step = size / 10;
        t->setTickStep(step);
        // right_step is kept for rightLabel, which rounds its labels to it when neither series 13
        // nor series 14 is shown.
        if (a == chart->yAxis2)
            right_step = step;
    }
}

void TChartView::Chart1UndoZoom()
{
    zoomed = false;
    bottom_auto = true;
    // The hold-off keeps the automatic ranges from applying at once; when the countdown ends,
    // panningDefeatTick schedules the repaint that restores them.
    panning_defeat = 10;
    repaint();
}

void TChartView::Chart1Zoom(const QRect &r)
{
    auto zoomAxis = [](QCPAxis *a, double p1, double p2) {
        // Pixel y grows downwards, so min and max are taken to keep each range ordered.
        const double v1 = a->pixelToCoord(p1), v2 = a->pixelToCoord(p2);
        a->setRange(std::min(v1, v2), std::max(v1, v2));
    };
    zoomAxis(chart->xAxis, r.left(), r.right());
    zoomAxis(chart->yAxis, r.top(), r.bottom());
    zoomAxis(chart->yAxis2, r.top(), r.bottom());
    zoomed = true;
    bottom_auto = false;
    repaint();
}

void TChartView::Chart1Scroll()
{
    // A long hold-off keeps the panned view before the automatic ranges may take over again.
    panning_defeat = 100;
    bottom_auto = false;
}

void TChartView::mousePress(QMouseEvent *e)
{
    press_pos = e->pos();
    press_button = e->button();
    if (e->button() == Qt::LeftButton) {
        // The rubber band is created on the first left press as a child of the chart and is reused
        // afterwards.
        if (!band)
            band = new QRubberBand(QRubberBand::Rectangle, chart);
        band->setGeometry(QRect(press_pos, QSize()));
        band->show();
    }
}

void TChartView::mouseMove(QMouseEvent *e)
{
    if (press_button == Qt::LeftButton && band) {
        band->setGeometry(QRect(press_pos, e->pos()).normalized());
    } else if (press_button == Qt::RightButton) {
        // Panning moves all three axes by the mouse's way.
        const QPoint d = e->pos() - press_pos;
        // Moves under three pixels do not start a pan, so a right click leaves the axes alone.
        if (!panning && d.manhattanLength() < 3)
            return;
        panning = true;
        for (QCPAxis *a : {chart->xAxis, chart->yAxis, chart->yAxis2}) {
            const bool horizontal = a->orientation() == Qt::Horizontal;
            const double from = horizontal ? press_pos.x() : press_pos.y();
            const double to = horizontal ? e->pos().x() : e->pos().y();
            // The shift is the coordinate difference between the two pixels, worked out per axis,
            // so each axis keeps its own scale.
            a->moveRange(a->pixelToCoord(from) - a->pixelToCoord(to));
        }
        // Resetting the anchor makes each move shift the axes only by its own increment.
        press_pos = e->pos();
        chart->replot(QCustomPlot::rpQueuedReplot);
    }
}

void TChartView::mouseRelease(QMouseEvent *e)
{
    const Qt::MouseButton button = press_button;
    // Cleared before the branches, so a stray move after the release neither pans nor stretches
    // the band.
    press_button = Qt::NoButton;
    if (band)
        band->hide();
    if (button == Qt::RightButton) {
        if (panning) {
            panning = false;
            Chart1Scroll();
            scheduleRepaint();
        }
        return;
    }
    if (button != Qt::LeftButton)
        return;
    const QPoint d = e->pos() - press_pos;
    if (d.manhattanLength() < 4) {
        // A click: the nearest point of a shown curve within a few pixels.
        int bestSeries = 0, bestIndex = -1;
        // Only points closer than 6 pixels count; the closest one over all active series wins, and
        // nothing is emitted otherwise.
        double bestDist = 6;
        for (int n = 1; n <= 16; ++n) {
            if (!sets.series(n).active)
                continue;
            double dist = -1;
            const int i = curves[n]->nearestPoint(e->position(), dist);
            if (i >= 0 && dist >= 0 && dist < bestDist) {
                bestDist = dist;
                bestSeries = n;
                bestIndex = i;
            }
        }
        if (bestSeries)
            emit Chart1ClickSeries(bestSeries, bestIndex);
        return;
    }
    // Dragged down and right: zoom in; any other way: undo the zoom.
    if (d.x() > 0 && d.y() > 0)
        Chart1Zoom(QRect(press_pos, e->pos()).normalized());
    else
        Chart1UndoZoom();
}
