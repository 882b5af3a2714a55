#include "app/main_layout.h"

#include <algorithm>

int minClientHeight(int workAreaHeight, int frameExtraHeight, int menuBarHeight)
{
    // A screen too low even for the menu bar keeps a client area of one
    // pixel: the window never collapses.
    const int fits = workAreaHeight - frameExtraHeight - menuBarHeight;
    return std::clamp(fits, 1, MIN_CLIENT_HEIGHT);
}

QRect firstStartFrame(const QRect &workArea, const QSize &leastFrame)
{
    // A tenth of the work area left free around the window shows that it
    // is a window; where that leaves less than the window keeps, it takes
    // what it keeps, up to the whole work area.
    const auto extent = [](int area, int least) { return std::min(area, std::max(least, area * 9 / 10)); };
    QRect frame(0, 0, extent(workArea.width(), leastFrame.width()),
                extent(workArea.height(), leastFrame.height()));
    frame.moveCenter(workArea.center());
    return frame;
}

QRect keptInWorkAreaHeight(const QRect &frame, const QRect &workArea)
{
    if (frame.top() < workArea.top() || frame.top() > workArea.bottom())
        return frame;
    QRect kept = frame;
    kept.setHeight(std::min(frame.height(), workArea.height()));
    if (kept.bottom() > workArea.bottom())
        kept.moveBottom(workArea.bottom());
    if (kept.top() < workArea.top())
        kept.moveTop(workArea.top());
    return kept;
}

SequencerCells sequencerCells(int panelWidth, int panelHeight)
{
    const int w = panelWidth / 2 - 6;
    const int h = panelHeight / 2 - 6;
    const int right = panelWidth / 2 + 3;
    const int bottom = panelHeight / 2 + 3;
    SequencerCells c;
    c.chart = QRect(3, 3, w, h);
    c.control = QRect(right, 3, w, h);
    c.picture1 = QRect(3, bottom, w, h);
    c.picture2 = QRect(right, bottom, w, h);
    return c;
}
