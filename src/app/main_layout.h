#pragma once
// Size rules of the main window and the sequencer page's 2 x 2 grid.
#include <QRect>

// The main window never gets narrower (outer width) or lower (client
// height) than this, except where the screen is lower (minClientHeight).
constexpr int MIN_OUTER_WIDTH = 1366;
constexpr int MIN_CLIENT_HEIGHT = 700;

// The least client height on a work area of the given height (the screen
// less the desktop's panels): MIN_CLIENT_HEIGHT, or less where the work area
// cannot hold that with the window's frame and menu bar, so that the status
// bar at the window's foot stays on the screen.
int minClientHeight(int workAreaHeight, int frameExtraHeight, int menuBarHeight);

// The frame of a main window that the settings file keeps no size for (the
// first start): most of the work area, at least the least frame size the
// window keeps and never more than the work area, centred in it.
QRect firstStartFrame(const QRect &workArea, const QSize &leastFrame);

// A frame whose top lies in the work area, moved up and, where it is higher
// than the work area, shortened, so that it lies inside the work area from
// top to bottom; across, it stays. A frame whose top lies elsewhere stays
// where the settings put it.
QRect keptInWorkAreaHeight(const QRect &frame, const QRect &workArea);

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
