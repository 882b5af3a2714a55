#include "results/values_window_place.h"

#include <algorithm>

QRect valuesWindowFirstFrame(const QRect &mainFrame, int keepClearBottom, const QRect &workArea,
                             const QSize &frame)
{
    QRect r(QPoint(), frame);
    const int workRight = workArea.left() + workArea.width(); // one past the last column
    if (mainFrame.right() + 1 + frame.width() <= workRight)
        r.moveTopLeft(QPoint(mainFrame.right() + 1, mainFrame.top()));
    else if (mainFrame.left() - frame.width() >= workArea.left())
        r.moveTopLeft(QPoint(mainFrame.left() - frame.width(), mainFrame.top()));
    else
        r.moveTopLeft(QPoint(workRight - frame.width(), keepClearBottom + 1));
    // Into the work area: its foot first, then its top, which counts more
    // (the title bar is what the user moves it by).
    const int workBottom = workArea.top() + workArea.height();
    r.moveTop(std::max(workArea.top(), std::min(r.top(), workBottom - frame.height())));
    r.moveLeft(std::max(workArea.left(), std::min(r.left(), workRight - frame.width())));
    return r;
}
