#pragma once
// Size rules of the main window and the sequencer page's 2 x 2 grid.
#include <QRect>

// The main window never gets narrower (outer width) or lower (client
// height) than this.
constexpr int MIN_OUTER_WIDTH = 1366;
constexpr int MIN_CLIENT_HEIGHT = 700;

// The four equal cells of the sequencer page for a panel of the given size,
// each with a 3-pixel margin on every side: chart top-left, control group
// top-right, picture 1 bottom-left, picture 2 bottom-right.
struct SequencerCells {
    QRect chart;
    QRect control;
    QRect picture1;
    QRect picture2;
};
SequencerCells sequencerCells(int panelWidth, int panelHeight);
