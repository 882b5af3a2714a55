#pragma once
// Where each step parameter's box stands on a step tab, by the step's type:
// a display slot counted from 1 in a grid of four columns (0 hides the box),
// its position and its tab order.
#include "app/step_tab_order.h"

// step_param_visible[t][n]: display slot of parameter n for step type t.
extern const int (&step_param_visible)[STEP_TYPES][STEP_PARAMS];

// Design size of one parameter box and the grid pitch of the slots.
constexpr int PARAM_BOX_WIDTH = 282;
constexpr int PARAM_BOX_HEIGHT = 77;
constexpr int SLOT_PITCH_X = 288;
constexpr int SLOT_PITCH_Y = 76;

struct SlotPosition {
    int left = 0;
    int top = 0;
};

// Slot p (from 1) is column (p - 1) mod 4 and row (p - 1) div 4.
constexpr SlotPosition slot_position(int slot)
{
    return {3 + SLOT_PITCH_X * ((slot - 1) % 4), 4 + SLOT_PITCH_Y * ((slot - 1) / 4)};
}

// Where slot p of a step type stands: its column, and its row counted
// among the rows that hold a box of that type, so a row left empty by the
// type takes no room between the shown boxes.
SlotPosition step_slot_position(int step_type, int slot);

// The tab order of every shown step box, numbered per step type in slot order.
const int (&step_tab_index())[STEP_TYPES][STEP_PARAMS];
