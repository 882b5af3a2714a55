#include "results/ui/chart_plot.h"

#include <utility>

// The bottom paint buffer: "clear to transparent" means the plot's
// background here, since nothing lies under this buffer but the background.
class OpaqueChartBuffer : public QCPPaintBufferPixmap {
public:
    OpaqueChartBuffer(const QSize &size, double devicePixelRatio, const ChartPlot *plot)
        : QCPPaintBufferPixmap(size, devicePixelRatio), plot(plot)
    {
    }

    void clear(const QColor &color) override
    {
        const QColor background = plot->opaqueBackground();
        opaque = color.alpha() == 0 && background.isValid();
        mBuffer.fill(opaque ? background : color);
    }

    // Holds the background under the plot, so the widget needs no fill.
    bool opaque = false;

private:
    const ChartPlot *plot;
};

ChartPlot::ChartPlot(QWidget *parent) : QCustomPlot(parent)
{
    auto buffer = QSharedPointer<QCPAbstractPaintBuffer>(
        new OpaqueChartBuffer(viewport().size(), bufferDevicePixelRatio(), this));
    if (mPaintBuffers.isEmpty())
        mPaintBuffers.append(buffer);
    else
        mPaintBuffers.first() = buffer;
}

QColor ChartPlot::opaqueBackground() const
{
    if (mBackgroundBrush.style() != Qt::SolidPattern || mBackgroundBrush.color().alpha() != 255 ||
        !mBackgroundPixmap.isNull())
        return QColor();
    return mBackgroundBrush.color();
}

void ChartPlot::paintEvent(QPaintEvent *event)
{
    auto *bottom =
        mPaintBuffers.isEmpty() ? nullptr : dynamic_cast<OpaqueChartBuffer *>(mPaintBuffers.first().data());
    // A buffer not cleared to the background, one of another size than the
    // widget (a paint before the replot after a resize) and a new device
    // pixel ratio (the buffers are rebuilt) are QCustomPlot's to handle.
    if (!bottom || !bottom->opaque || bottom->size() != size() || mViewport != rect() ||
        !qFuzzyCompare(devicePixelRatioF(), bufferDevicePixelRatio())) {
        QCustomPlot::paintEvent(event);
        return;
    }
    QCPPainter painter(this);
    if (!painter.isActive())
        return;
    for (const QSharedPointer<QCPAbstractPaintBuffer> &buffer : std::as_const(mPaintBuffers))
        buffer->draw(&painter);
}
