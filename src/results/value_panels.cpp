/*
 * Shows panel i when mask bit i is set; mask 0b101 puts panels 0 and 2 at tops 1 and 51.
 */
#include "results/value_panels.h"

ValuePanelLayout value_panel_layout(uint64_t mask)
{
    ValuePanelLayout l;
    for (int i = 0; i < kValuePanels; ++i) {
        l.visible[size_t(i)] = (mask >> i) & 1u;
        if (l.visible[size_t(i)])
            l.top[size_t(i)] = 1 + 50 * l.shown++;
    }
    return l;
}
