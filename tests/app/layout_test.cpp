/*
 * Checks three layout helpers: the sequencer's four cell rectangles from a window size, each step
 * type's tab order from its visible-slot table, and the transmit indicator chosen from a status
 * panel's text.
 */
#include "app/main_layout.h"
#include "app/status_panels.h"
#include "app/step_tab_order.h"

#include <gtest/gtest.h>

#include <memory>

TEST(SequencerCells, TwoByTwoGridWithIntegerDivision)
{
    // Integer halves give 500 by 300 per cell; a 3-pixel margin on each side leaves 494 by 294, so
    // the second column starts at 503.
    const SequencerCells c = sequencerCells(1001, 601);
    EXPECT_EQ(c.chart, QRect(3, 3, 494, 294));
    EXPECT_EQ(c.control, QRect(503, 3, 494, 294));
    EXPECT_EQ(c.picture1, QRect(3, 303, 494, 294));
    EXPECT_EQ(c.picture2, QRect(503, 303, 494, 294));
}

TEST(StepTabIndex, SlotOrderThenParameterNumber)
{
    struct Tables {
        int visible[STEP_TYPES][STEP_PARAMS] = {};
        int index[STEP_TYPES][STEP_PARAMS] = {};
    };
    auto tables = std::make_unique<Tables>();
    auto &v = tables->visible;
    auto &t = tables->index;
    // Type 2: parameter 40 in slot 1, parameters 5 and 3 share slot 4,
    // parameter 7 in slot 30, parameter 9 beyond the last slot.
    v[2][40] = 1;
    v[2][5] = 4;
    v[2][3] = 4;
    v[2][7] = 30;
    v[2][9] = 31;
    v[0][1] = 2; // every type counts from 0
    // Ranks run by slot, ties by lower parameter number; slot 31 gets 0 like a hidden one.
    computeStepTabIndex(v, t);
    EXPECT_EQ(t[2][40], 0);
    EXPECT_EQ(t[2][3], 1);
    EXPECT_EQ(t[2][5], 2);
    EXPECT_EQ(t[2][7], 3);
    EXPECT_EQ(t[2][9], 0);
    EXPECT_EQ(t[0][1], 0);
}

TEST(StatusPanels, TransmitIndicatorByText)
{
    // Only these exact texts choose an indicator; any other text, even two spaces, leaves it
    // unchanged.
    EXPECT_EQ(transmitIndicator(" "), TransmitIndicator::Poll);
    EXPECT_EQ(transmitIndicator(">"), TransmitIndicator::Command);
    EXPECT_EQ(transmitIndicator(""), TransmitIndicator::Idle);
    EXPECT_EQ(transmitIndicator("E"), TransmitIndicator::Timeout);
    EXPECT_EQ(transmitIndicator("x"), TransmitIndicator::Unchanged);
    EXPECT_EQ(transmitIndicator("  "), TransmitIndicator::Unchanged);
}
