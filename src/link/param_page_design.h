#pragma once
// The designed parameter boxes of the parameter pages: which parameters have
// a box, its caption, the editor controls inside it and a combo box's items.
// Controls are named kind_block_number ("ed_pp_03", "cb_bp_02") and, for
// steps, kind_sp_ + step + number ("jw_sp_0003"); language files and the
// access levels find them by these names.
#include "link/param_model.h"

#include <QString>
#include <QStringList>
#include <vector>

// Editor controls of a box.
enum ParamControlBit : unsigned {
    PC_EDIT = 1,   // ed_
    PC_COMBO = 2,  // cb_
    PC_JOG = 4,    // jw_
    PC_UPDOWN = 8, // bu_ and bd_
    PC_LABEL = 16, // lu_ (unit label)
    PC_ALL = PC_EDIT | PC_JOG | PC_UPDOWN | PC_LABEL,
    PC_CHOICE = PC_COMBO | PC_JOG | PC_UPDOWN,
};

// The page a box stands on.
enum class ParamPage {
    program,            // pg_s_FF "General"
    step,               // pg_s_00 .. pg_s_0F
    basic_general,      // TabSheet6
    basic_network,      // TabSheet8
    calib_sensor,       // TabSheet7 "Sensor specification"
    calib_calibration,  // TabSheet9 "Sensor calibration"
    calib_compensation, // TabSheet10 "Compensation"
};

struct ParamBoxDesign {
    ParamKind kind = ParamKind::program;
    int number = 0;
    QString caption;
    unsigned controls = 0;
    QStringList items;     // design items of the combo box
    int address_edits = 0; // 4: one edit per address byte, numbered number .. number + 3
    ParamPage page = ParamPage::program;
};

// Every designed box, in page order.
const std::vector<ParamBoxDesign> &param_box_designs();
// The design of one box; nullptr when the parameter has none (step boxes
// are looked up by parameter number alone).
const ParamBoxDesign *param_box_design(ParamKind kind, int number);
// Whether the design has an edit for the number: the box's own or one of
// an address group's.
bool param_design_has_edit(ParamKind kind, int number);

// Boxes the connect-time loader counts into its progress range: for each
// number 1 to 254 one per program and calibration box, one per basic box
// or basic edit.
int param_design_progress_count();

// "ed_pp_03", "gb_sp_0A03": prefix, block letter, then the number (for step
// controls the step first), each as two upper-case hexadecimal digits.
QString param_control_name(const char *prefix, ParamKind kind, int step, int number);
// Two upper-case hexadecimal digits.
QString hex2(int value);
