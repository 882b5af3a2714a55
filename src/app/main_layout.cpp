#include "app/main_layout.h"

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
