/*
 * Turns the per-type lists of (parameter, slot) pairs into a table that gives each step type and
 * parameter a display slot, with 0 for a hidden box. It then places a slot on the tab so that rows
 * a type leaves empty take no height, and builds the tab-order table from the slot table once, on
 * first use.
 */
#include "link/step_layout.h"

#include <initializer_list>
#include <utility>

namespace {

using Row = std::initializer_list<std::pair<int, int>>; // parameter, slot

struct VisibleTable {
    int v[STEP_TYPES][STEP_PARAMS] = {};
    // The k-th row fills type k; parameters a row does not name keep 0 and stay hidden.
    VisibleTable(std::initializer_list<Row> rows)
    {
        int t = 0;
        for (const Row &row : rows) {
            for (const auto &[n, slot] : row)
                v[t][n] = slot;
            ++t;
        }
    }
};

// clang-format off
// Types 2 and 7 lay out their boxes alike.
const Row type2 = {{0, 1}, {1, 18}, {2, 19}, {3, 2}, {5, 3}, {6, 5}, {7, 7}, {8, 6}, {9, 21}, {10, 10},
                   {11, 9}, {12, 13}, {13, 14}, {14, 15}, {15, 16}, {16, 17}, {19, 22}};

const VisibleTable visible = {
    /* 0 */ {{0, 1}, {1, 18}, {2, 19}, {3, 2}, {7, 3}, {9, 21}, {16, 17}, {18, 22}, {19, 23}},
    /* 1 */ {{0, 1}, {1, 18}, {2, 19}, {3, 6}, {4, 5}, {7, 2}, {9, 21}, {16, 17}, {17, 20}, {18, 22}, {19, 23}},
    /* 2 */ type2,
    /* 3 */ {{0, 1}, {1, 18}, {2, 19}, {3, 6}, {4, 5}, {9, 21}, {10, 2}, {16, 17}, {17, 20}, {18, 22}, {19, 23}},
    /* 4 */ {{0, 1}, {1, 18}, {2, 19}, {3, 6}, {4, 5}, {7, 2}, {9, 21}, {16, 17}, {17, 20}, {18, 22}, {19, 23}},
    /* 5 */ {{0, 1}, {1, 18}, {2, 19}, {3, 6}, {4, 5}, {7, 8}, {8, 7}, {9, 21}, {10, 10}, {11, 9}, {12, 13},
             {13, 14}, {14, 15}, {15, 16}, {16, 17}, {17, 20}, {18, 22}, {19, 23}, {20, 2}, {21, 3}},
    /* 6 */ {{0, 1}, {1, 18}, {2, 19}, {3, 3}, {4, 2}, {5, 4}, {7, 10}, {8, 9}, {9, 21}, {10, 8}, {11, 7},
             {12, 13}, {13, 14}, {14, 15}, {15, 16}, {16, 17}, {19, 22}, {22, 5}, {23, 6}},
    /* 7 */ type2,
    /* 8 */ {{0, 1}, {1, 18}, {2, 19}, {3, 6}, {4, 5}, {7, 8}, {8, 7}, {9, 21}, {10, 10}, {11, 9}, {13, 2},
             {16, 17}, {17, 20}, {18, 22}, {19, 23}},
};
// clang-format on

struct TabIndexTable {
    int v[STEP_TYPES][STEP_PARAMS] = {};
    TabIndexTable() { computeStepTabIndex(visible.v, v); }
};

} // namespace

const int (&step_param_visible)[STEP_TYPES][STEP_PARAMS] = visible.v;

SlotPosition step_slot_position(int step_type, int slot)
{
    SlotPosition at = slot_position(slot);
    // An out-of-range type or a slot below 1 keeps the plain grid position.
    if (step_type < 0 || step_type >= STEP_TYPES || slot < 1)
        return at;
    const int row = (slot - 1) / 4;
    // Rows above this one that hold at least one box of the type.
    bool held[STEP_PARAMS] = {};
    for (int n = 0; n < STEP_PARAMS; ++n) {
        const int p = visible.v[step_type][n];
        // Type 0 uses slots 1 to 3 (row 0), 17 to 19 (row 4) and 21 to 23 (row 5), so for slot 21
        // the rows below row 5 that hold a box are 0 and 4.
        if (p > 0 && (p - 1) / 4 < row)
            held[(p - 1) / 4] = true;
    }
    int rows = 0;
    for (int r = 0; r < row; ++r)
        rows += held[r];
    // In that example rows is 2, so the top is that of slot 9: 4 + 76 × 2 = 156.
    at.top = slot_position(4 * rows + 1).top;
    return at;
}

const int (&step_tab_index())[STEP_TYPES][STEP_PARAMS]
{
    // Built once, on the first call, from the finished slot table.
    static const TabIndexTable table;
    return table.v;
}
