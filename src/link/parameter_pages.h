#pragma once
// What the loader, the 100 ms tick and the window's start-up need from the
// parameter pages. The pages keep their controls in arrays of typed
// pointers; nothing here is looked up by name.
#include "link/param_model.h"

class ParameterPages {
public:
    virtual ~ParameterPages() = default;

    // The designed group boxes a load counts for its progress: every
    // "gb_pp_NN", every "gb_cp_NN" and every basic parameter with a
    // "gb_bp_NN" or "ed_bp_NN" (NN from 01 to FE).
    virtual int designed_param_boxes() = 0;
    // The group box of parameter n of the calibration or basic page shown
    // or hidden (a box that was not designed is left alone).
    virtual void set_param_box_visible(ParamKind kind, int n, bool visible) = 0;
    // The pages show the tables anew (100 ms tick, when refresh_required).
    virtual void refresh_values() = 0;
    // Start-up: step_tab_index from step_param_visible, then the step tabs
    // 2 to 16 (whose boxes may be made when a tab is first shown).
    virtual void number_step_tab_order() = 0;
    virtual void create_step_sheets() = 0;
};
