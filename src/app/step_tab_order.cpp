/*
 * Fills each step type's tab index from its parameters' display slots.
 */
#include "app/step_tab_order.h"

void computeStepTabIndex(const int (&visible)[STEP_TYPES][STEP_PARAMS],
                         int (&tabIndex)[STEP_TYPES][STEP_PARAMS])
{
    for (int t = 0; t < STEP_TYPES; ++t) {
        // Counting restarts for each type, so each type's first numbered box gets 0.
        int counter = 0;
        // Slot outer, parameter inner: parameter 5 in slot 1 gets 0, and parameter 2 in slot 3
        // gets 1.
        for (int k = 1; k <= STEP_SLOTS; ++k)
            for (int n = 0; n < STEP_PARAMS; ++n)
                if (visible[t][n] == k)
                    tabIndex[t][n] = counter++;
    }
}
