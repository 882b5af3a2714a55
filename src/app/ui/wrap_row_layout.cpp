/*
 * Lays items out left to right and starts a new line when the next item's size hint no longer fits
 * the width. Items added through addTrailingWidget sit at the right end of their line, and all
 * others fill from the left. arrange does both the measuring and the placing: heightForWidth calls
 * it with apply false to get a height, and setGeometry calls it with apply true to set each item's
 * geometry. Items whose isEmpty is true are skipped everywhere.
 */
#include "app/ui/wrap_row_layout.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

WrapRowLayout::WrapRowLayout(QWidget *parent) : QLayout(parent) {}

WrapRowLayout::~WrapRowLayout()
{
    // takeAt(0) returns null once the list is empty, so this loop deletes every item, including
    // the QWidgetItem wrappers made in addTrailingWidget.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void WrapRowLayout::addTrailingWidget(QWidget *w)
{
    // addChildWidget makes w a child of the layout's widget, as addWidget would. The entry is
    // marked trailing so that arrange places it from the right.
    addChildWidget(w);
    entries.append({new QWidgetItem(w), true});
    invalidate();
}

void WrapRowLayout::addItem(QLayoutItem *item)
{
    entries.append({item, false});
    invalidate();
}

int WrapRowLayout::count() const
{
    return int(entries.size());
}

QLayoutItem *WrapRowLayout::itemAt(int index) const
{
    // An out-of-range index returns null, which is how QLayout's callers know they have reached
    // the end of the items.
    return index >= 0 && index < entries.size() ? entries[index].item : nullptr;
}

QLayoutItem *WrapRowLayout::takeAt(int index)
{
    if (index < 0 || index >= entries.size())
        return nullptr;
    // The caller now owns the returned item.
    QLayoutItem *item = entries.takeAt(index).item;
    invalidate();
    return item;
}

Qt::Orientations WrapRowLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

bool WrapRowLayout::hasHeightForWidth() const
{
    return true;
}

int WrapRowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

int WrapRowLayout::gap() const
{
    if (spacing() >= 0)
        return spacing();
    const QWidget *w = parentWidget();
    // A negative spacing() means none was set. The style's horizontal spacing is used instead, or
    // 6 pixels when there is no parent widget.
    return w ? w->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, w) : 6;
}

QSize WrapRowLayout::minimumSize() const
{
    // As narrow as the widest item; the height of one line (the parent asks
    // heightForWidth for the real one).
    QSize size;
    for (const Entry &e : entries)
        if (!e.item->isEmpty())
            size = size.expandedTo(e.item->sizeHint());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize WrapRowLayout::sizeHint() const
{
    // Everything on one line.
    int width = 0, height = 0, shown = 0;
    for (const Entry &e : entries) {
        if (e.item->isEmpty())
            continue;
        const QSize s = e.item->sizeHint();
        width += s.width();
        height = std::max(height, s.height());
        ++shown;
    }
    if (shown > 1)
        width += (shown - 1) * gap();
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void WrapRowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrapRowLayout::arrange(const QRect &rect, bool apply) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    const int spacing = gap();

    // Break into lines: an item that does not fit on the line starts the next.
    QList<QList<const Entry *>> lines(1);
    int lineWidth = 0;
    for (const Entry &e : entries) {
        if (e.item->isEmpty())
            continue;
        const int w = e.item->sizeHint().width();
        // The first item on a line always stays there, even when it is wider than the area, so
        // each line holds at least one item. For example, with width 100, gap 6 and items 40, 40
        // and 30, the running width is 40, then 86, then 122, so the 30 starts the second line.
        if (!lines.last().isEmpty() && lineWidth + spacing + w > area.width()) {
            lines.append(QList<const Entry *>());
            lineWidth = 0;
        }
        lineWidth += (lines.last().isEmpty() ? 0 : spacing) + w;
        lines.last().append(&e);
    }

    int y = area.top();
    // When no item is shown, the height is just the top and bottom margins.
    if (lines.first().isEmpty())
        return m.top() + m.bottom();
    for (const QList<const Entry *> &line : lines) {
        int lineHeight = 0;
        for (const Entry *e : line)
            lineHeight = std::max(lineHeight, e->item->sizeHint().height());
        if (apply) {
            // Leading items from the left, trailing ones from the right.
            int left = area.left();
            for (const Entry *e : line) {
                if (e->trailing)
                    continue;
                const QSize s = e->item->sizeHint();
                e->item->setGeometry(QRect(QPoint(left, y + (lineHeight - s.height()) / 2), s));
                left += s.width() + spacing;
            }
            // QRect::right() is one pixel short of the edge, hence the +1. Trailing items are
            // walked from the last one so that they keep their left-to-right order.
            int right = area.right() + 1;
            for (auto it = line.crbegin(); it != line.crend(); ++it) {
                if (!(*it)->trailing)
                    continue;
                const QSize s = (*it)->item->sizeHint();
                right -= s.width();
                (*it)->item->setGeometry(QRect(QPoint(right, y + (lineHeight - s.height()) / 2), s));
                right -= spacing;
            }
        }
        y += lineHeight + spacing;
    }
    return y - spacing - area.top() + m.top() + m.bottom();
}
