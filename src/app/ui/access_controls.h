#pragma once
// Controls the access level switches that other parts of the window create
// (the parameter pages, the sequencer page). The code that creates one
// stores its pointer here; until then it is null and the level leaves it
// alone. The shell's own pages and menus are in ShellControls and
// LinkControls.
#include <array>

class QAbstractButton;
class QWidget;

struct AccessControls {
    // Locked at level 0 while the parameter password is in force (with the
    // shell's TabSheet6 and TabSheet8).
    QWidget *TabSheet12 = nullptr;    // counters
    QWidget *TabSheet13 = nullptr;    // controller clock
    QWidget *pg_s_FF = nullptr;       // "General" of the programs page
    std::array<QWidget *, 16> pg_s{}; // pg_s_00 .. pg_s_0F, those that exist
    QAbstractButton *BtnSeqEdit = nullptr;
    // Opened at the service level.
    QWidget *TabSheet7 = nullptr;  // sensor specification
    QWidget *TabSheet9 = nullptr;  // sensor calibration
    QWidget *TabSheet10 = nullptr; // compensation
    QAbstractButton *btncalibsave = nullptr;
    QAbstractButton *bt_debug = nullptr; // its click shows the frame log window
    QWidget *gb_time_debug = nullptr;
    QAbstractButton *bt_counter_clear = nullptr;
};
