/*
 * Draws a status bar as a row of panels laid side by side from the left, each with its own width,
 * text, tooltip and owner-drawn flag. panelRect derives each panel's place from the widths before
 * it, and the painting, the tooltip lookup and the partial repaints in the setters all rely on it.
 * Owner-drawn panels are painted by the drawPanel callback; the others show their text, shortened
 * in the middle when it is too wide.
 */
#include "app/ui/status_bar.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

TStatusBar::TStatusBar(QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    // The bar is one text line tall plus eight pixels, which leaves room for the panel frames and
    // the insets from panelRect.
    setMinimumHeight(fontMetrics().height() + 8);
}

void TStatusBar::addPanel(int width, bool ownerDrawn)
{
    panels_.push_back({width, ownerDrawn, QString(), QString()});
    update();
}

QString TStatusBar::panelText(int panel) const
{
    if (panel < 0 || panel >= panels_.size())
        return QString();
    return panels_[panel].text;
}

void TStatusBar::setPanelText(int panel, const QString &text)
{
    // An index out of range is ignored, and setting the same text again skips the repaint.
    if (panel < 0 || panel >= panels_.size() || panels_[panel].text == text)
        return;
    panels_[panel].text = text;
    update(panelRect(panel));
}

void TStatusBar::setPanelOwnerDrawn(int panel, bool ownerDrawn)
{
    if (panel < 0 || panel >= panels_.size())
        return;
    panels_[panel].ownerDrawn = ownerDrawn;
    update(panelRect(panel));
}

void TStatusBar::setPanelToolTip(int panel, const QString &text)
{
    if (panel >= 0 && panel < panels_.size())
        panels_[panel].toolTip = text;
}

bool TStatusBar::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(e);
        // The first panel under the pointer that has a tooltip shows it; passing panelRect keeps
        // the tip up only while the pointer stays inside that panel.
        for (int i = 0; i < panels_.size(); ++i)
            if (panelRect(i).contains(help->pos()) && !panels_[i].toolTip.isEmpty()) {
                QToolTip::showText(help->globalPos(), panels_[i].toolTip, this, panelRect(i));
                return true;
            }
        // When no panel with a tooltip is under the pointer, any open tip is hidden and the event
        // counts as handled, so QStatusBar's own tooltip handling never runs.
        QToolTip::hideText();
        e->ignore();
        return true;
    }
    return QStatusBar::event(e);
}

QRect TStatusBar::panelRect(int panel) const
{
    if (panel < 0 || panel >= panels_.size())
        return QRect();
    // Each panel starts where the ones before it end: with widths 100, 150 and 80, panel 2 starts
    // at 250.
    int left = 0;
    for (int i = 0; i < panel; ++i)
        left += panels_[i].width;
    // The last panel takes the rest of the bar, as a status bar's does.
    const int width =
        panel == panels_.size() - 1 ? qMax(panels_[panel].width, this->width() - left) : panels_[panel].width;
    return QRect(left, 0, width, height()).adjusted(1, 2, -1, -1);
}

void TStatusBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    for (int i = 0; i < panels_.size(); ++i) {
        const QRect r = panelRect(i);
        p.save();
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        const QRect inner = r.adjusted(1, 1, -1, -1);
        if (panels_[i].ownerDrawn) {
            // An owner-drawn panel with no callback set stays an empty frame.
            if (drawPanel)
                drawPanel(p, i, inner);
        } else {
            p.setPen(palette().color(QPalette::WindowText));
            // A text wider than its panel loses its middle, so both ends
            // (the start of a message, the end of a path) stay readable.
            const QRect box = inner.adjusted(2, 0, -2, 0);
            p.drawText(box, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                       fontMetrics().elidedText(panels_[i].text, Qt::ElideMiddle, box.width()));
        }
        p.restore();
    }
}
