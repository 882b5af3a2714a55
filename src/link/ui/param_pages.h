#pragma once
// The parameter pages of the main window: the programs page with its
// "General" tab and sixteen step tabs (the first designed, fifteen cloned
// from it by one factory), the controller pages (general, network,
// counters, clock), the calibration pages (sensor specification, sensor
// calibration, compensation, test stand) and the sensor captions of the
// header row. Every control carries its name for the language files and
// the access levels; the program reaches them through the typed pointers
// and arrays kept here, never by name.
#include "app/messages.h"
#include "link/link_state.h"
#include "link/param_state.h"
#include "link/parameter_pages.h"
#include "link/ui/param_box.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPoint>
#include <array>

class QBoxLayout;
class QCheckBox;
class QPushButton;
class QTabWidget;
class QToolButton;
struct ParamView;

// What a refresh needs from the rest of the main window.
class ParamPagesWindow {
public:
    virtual ~ParamPagesWindow() = default;
    // The loaded torque-over-angle curve has real angles (its largest x
    // differs from its largest y).
    virtual bool loaded_curve_has_angle() = 0;
    // The angle, speed and power views offered (or withdrawn, their curves
    // dropped); the force view always.
    virtual void show_angle_views(bool available) = 0;
    // The sensor kind changed: the display unit is selected anew.
    virtual void sensor_kind_changed() = 0;
};

// The main window's widgets the pages go into.
struct ParamPageParents {
    QWidget *programs = nullptr;            // TabSheet11 "Programs"
    QWidget *controller = nullptr;          // TabSheet3 "Controller Parameters"
    QTabWidget *controller_pages = nullptr; // PageControl2
    QWidget *general = nullptr;             // TabSheet6
    QWidget *network = nullptr;             // TabSheet8
    QWidget *calibration = nullptr;         // TabSheet4 "Calibration"
    QBoxLayout *header = nullptr;           // the header row (Panel7) ...
    int header_at = 0;                      // ... and where its sensor captions go
};

using ParamBoxTable = std::array<ParamBox, PARAM_COUNT>;

// The branding of the boxes' up/down buttons: their icons (the calibration
// and basic pages have their own "up"), and the colour of the jog wheel in a
// box with such buttons.
struct ParamBoxBranding {
    QIcon down, up, up_listed;
    QColor wheel;
};

class ParamPages : public QObject, public ParameterPages {
    Q_OBJECT
public:
    ParamPages(ParamState &params, LinkState &link, const MessageTable &messages, const GbHeaders &gb_headers,
               ParamPagesWindow &window);
    // The designed pages, once, into the main window's page widgets.
    void build(const ParamPageParents &parents);

    // Start-up, before any connect: the step tabs 2 to 16. Their boxes,
    // clones of the first step tab's, are made when a tab is first shown
    // (or by build_step_boxes()): they are most of the window's controls,
    // and the first screen needs none of them.
    void number_step_tab_order() override;
    void create_step_sheets() override;
    // The boxes of every step tab whose boxes are not made yet; true when it
    // made some.
    bool build_step_boxes();
    // The up/down buttons' branding, on the boxes made so far and later.
    void set_branding(const ParamBoxBranding &branding);
    // Every control filled from the tables; only what differs is touched.
    void refresh_values() override;
    // The loader's progress range: designed boxes it counts.
    int designed_param_boxes() override;
    // A calibration or basic box shown or hidden by the loader.
    void set_param_box_visible(ParamKind kind, int n, bool visible) override;
    // The program chosen for editing: the selector shows it and the
    // program's parameters are reloaded.
    void select_edit_program(int p);

    // Parameter controls: per number, and per step and number.
    ParamBoxTable program;
    std::array<ParamBoxTable, STEP_COUNT> step; // row 0 designed, rows 1..15 cloned
    ParamBoxTable calib;
    ParamBoxTable basic;

    // Programs page.
    QComboBox *cb_ed_program = nullptr;
    QTabWidget *pg_sp_00 = nullptr;
    QWidget *pg_s_FF = nullptr;
    std::array<QWidget *, STEP_COUNT> s_tab_set{}; // pg_s_00 .. pg_s_0F
    QToolButton *btn_param_open = nullptr, *btn_param_save = nullptr, *btnParamSave = nullptr;
    QToolButton *btnstart2 = nullptr, *btnreset2 = nullptr, *btnunscrew2 = nullptr, *btnzero2 = nullptr;
    // Controller pages.
    QToolButton *BitBtn11 = nullptr, *BitBtn10 = nullptr, *BitBtn9 = nullptr;
    QWidget *TabSheet12 = nullptr, *TabSheet13 = nullptr;
    QLabel *lb_counter_total = nullptr, *lb_counter_ok = nullptr, *lb_counter_bad = nullptr,
           *lb_counter_unscrew = nullptr, *lb_counter_system_error = nullptr;
    QPushButton *bt_counter_clear = nullptr;
    QLabel *lb_date = nullptr, *lb_time = nullptr, *lb_set_date = nullptr, *lb_set_time = nullptr,
           *lb_diffsec = nullptr, *lb_runtime = nullptr, *lb_diffticks = nullptr, *lb_deviation = nullptr;
    QPushButton *bt_setclock = nullptr;
    QGroupBox *gb_time_debug = nullptr;
    // Calibration pages.
    QTabWidget *PageControl3 = nullptr;
    QWidget *TabSheet7 = nullptr, *TabSheet9 = nullptr, *TabSheet10 = nullptr, *TabSheet5 = nullptr;
    QToolButton *btn_calib_open = nullptr, *btn_calib_save = nullptr, *btncalibsave = nullptr;
    QPushButton *bt_debug = nullptr, *btnsetoffset = nullptr;
    QToolButton *btnstart1 = nullptr, *btnreset1 = nullptr, *btnunscrew1 = nullptr, *btnzero1 = nullptr;
    // Test stand.
    QCheckBox *cb_teststand = nullptr, *cb_screw_unscrew = nullptr;
    QLineEdit *ed_rundowns = nullptr, *ed_pausetime = nullptr;
    QLabel *lb_rundowns = nullptr;
    // Header row.
    QLabel *xlb_sensor_type = nullptr, *xlb_serial = nullptr, *xlb_ctr_serial = nullptr,
           *xlb_torque_range = nullptr;

protected:
    // Escape in a parameter edit (edit_cancelled); an edit left (edit_done).
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void build_programs(QWidget *page);
    void build_controller(const ParamPageParents &parents);
    void build_calibration(QWidget *page);
    void build_header(QBoxLayout *row, int at);
    void build_boxes(ParamPage page, QWidget *on);
    void build_teststand(QWidget *page);
    void build_counters(QWidget *page);
    void build_clock(QWidget *page);
    ParamBox *controls(const ParamAddress &a);
    void connect_handlers(ParamBox &c);
    void build_step_sheet(int j);
    void brand(ParamBox &c) const;

    // Refresh parts.
    void refresh_sensor_captions();
    void refresh_program(int n);
    void refresh_step(int k, int n);
    void refresh_calib(int n);
    void refresh_basic(int n);
    void refresh_controls(ParamBox &c, const QStringList *clone_items);
    void show_edit_text(QLineEdit *ed, const ParamView &v);
    void refresh_step_tab_order(int k, int type);
    void refresh_step_tabs();

    // Handlers.
    void edit_done(ParamBox &c);
    // The parameter edit that has the focus, when typed in.
    void apply_focused_edit();
    void edit_cancelled(ParamBox &c);

    ParamState &s;
    LinkState &link;
    const MessageTable &messages;
    const GbHeaders &gb_headers;
    ParamPagesWindow &window;
    std::array<int, STEP_COUNT> ordered_type;        // step type whose tab order is in place
    std::array<bool, STEP_COUNT> step_built{};       // the tab's boxes are made
    std::array<QPoint, PARAM_COUNT> step_design_pos; // where the first tab's boxes were designed
    ParamBoxBranding branding_;
    bool branded_ = false;
    // The parameter each edit stands for, for the keys it passes on.
    QHash<const QObject *, ParamAddress> edit_address;
    // During a refresh: the combo box whose list the user has open, and
    // whether a control was left to the user.
    QComboBox *open_list = nullptr;
    bool left_to_user = false;
};
