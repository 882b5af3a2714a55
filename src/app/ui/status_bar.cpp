#include "app/ui/status_bar.h"

#include <QPainter>
#include <QStyle>

TStatusBar::TStatusBar(QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    setMinimumHeight(fontMetrics().height() + 8);
}

void TStatusBar::addPanel(int width, bool ownerDrawn)
{
    panels_.push_back({width, ownerDrawn, QString()});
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

QRect TStatusBar::panelRect(int panel) const
{
    if (panel < 0 || panel >= panels_.size())
        return QRect();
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
            if (drawPanel)
                drawPanel(p, i, inner);
        } else {
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(inner.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                       panels_[i].text);
        }
        p.restore();
    }
}
