#pragma once
// Controls that the link fills and switches but that other parts of the
// window create (the parameter pages, the operator commands, the settings
// dialog's menu item, the firmware update). The code that creates one of
// them stores its pointer here; until then it is null and the link leaves
// it alone. Nothing is looked up by name. The operator commands connect the
// tool buttons and bt_setclock at the end of the window's construction, so
// pages built while the window is constructed store them before that.
#include <array>

class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

struct LinkControls {
    // Menu items: File > Settings, Extras > Firmware Update.
    QAction *Settings1 = nullptr;
    QAction *Update1 = nullptr;
    // Header row (Panel7): the connected sensor.
    QLabel *xlb_sensor_type = nullptr;
    QLabel *xlb_serial = nullptr;
    QLabel *xlb_ctr_serial = nullptr;
    QLabel *xlb_torque_range = nullptr;
    // Counters page (TabSheet12).
    QLabel *lb_counter_total = nullptr;
    QLabel *lb_counter_ok = nullptr;
    QLabel *lb_counter_bad = nullptr;
    QLabel *lb_counter_unscrew = nullptr;
    QLabel *lb_counter_system_error = nullptr;
    // Clock page (TabSheet13).
    QLabel *lb_date = nullptr;
    QLabel *lb_time = nullptr;
    QLabel *lb_diffsec = nullptr;
    QLabel *lb_runtime = nullptr;
    QLabel *lb_diffticks = nullptr;
    QLabel *lb_deviation = nullptr;
    QLabel *lb_set_date = nullptr;
    QLabel *lb_set_time = nullptr;
    // Program selectors: the Graph page's and the Programs page's.
    QComboBox *cb_programs = nullptr;
    QComboBox *cb_ed_program = nullptr;
    // Tool buttons of the Graph page and the parameter pages' copies.
    QAbstractButton *btnStart = nullptr, *btnreset = nullptr, *btnUnscrew = nullptr, *btnzero = nullptr;
    QAbstractButton *btnstart1 = nullptr, *btnreset1 = nullptr, *btnunscrew1 = nullptr, *btnzero1 = nullptr;
    QAbstractButton *btnstart2 = nullptr, *btnreset2 = nullptr, *btnunscrew2 = nullptr, *btnzero2 = nullptr;
    QAbstractButton *btnWipe = nullptr;
    // Controller clock group of the controller parameter page.
    QAbstractButton *bt_setclock = nullptr;
    // Test stand tab.
    QWidget *TabSheet5 = nullptr;
    QCheckBox *cb_teststand = nullptr;
    QLineEdit *ed_rundowns = nullptr;
    QLineEdit *ed_pausetime = nullptr;
    QCheckBox *cb_screw_unscrew = nullptr;
    QLabel *lb_rundowns = nullptr;
    // Sensor calibration page.
    QAbstractButton *btnsetoffset = nullptr;

    // The twelve tool buttons (some may be null).
    std::array<QAbstractButton *, 12> tool_buttons() const
    {
        return {btnStart,    btnreset, btnUnscrew, btnzero,   btnstart1,   btnreset1,
                btnunscrew1, btnzero1, btnstart2,  btnreset2, btnunscrew2, btnzero2};
    }
};
