#pragma once
// Tab order of the step-parameter boxes per step type.

constexpr int STEP_TYPES = 9; // step types 0 to 8
constexpr int STEP_PARAMS = 256;
constexpr int STEP_SLOTS = 30; // display slots 1 to 30

// For each step type, the parameters with a display slot from 1 to 30 are
// numbered 0, 1, 2, ... in slot order, ties by parameter number; hidden
// parameters (slot 0) and slots beyond 30 keep 0.
void computeStepTabIndex(const int (&visible)[STEP_TYPES][STEP_PARAMS],
                         int (&tabIndex)[STEP_TYPES][STEP_PARAMS]);
