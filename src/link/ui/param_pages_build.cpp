// Building the parameter pages: every page, box and button with its name.
#include "app/ui/wrap_row_layout.h"
#include "link/param_loader.h"
#include "link/param_refresh.h"
#include "link/step_layout.h"
#include "link/ui/jog_wheel.h"
#include "link/ui/param_pages.h"
#include "link/ui/param_step_button.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Sets the object name from a Latin-1 literal and hands the widget back, so creation and naming
// fit in one expression.
template <typename W> W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// The page is made without a parent; addTab gives it to the tab widget, which then owns it.
QWidget *add_page(QTabWidget *pages, const char *name, const QString &caption)
{
    auto *page = named(new QWidget, name);
    pages->addTab(page, caption);
    return page;
}

// The hint serves as both the button's text and its tooltip, and the button joins the end of the
// row.
QToolButton *tool_button(QWidget *parent, QBoxLayout *row, const char *name, const QString &hint)
{
    auto *b = named(new QToolButton(parent), name);
    b->setText(hint);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    row->addWidget(b);
    return b;
}

QLabel *value_label(QWidget *parent, QFormLayout *form, const char *name, const QString &caption)
{
    auto *l = named(new QLabel(parent), name);
    form->addRow(caption, l);
    return l;
}

// The row of buttons above a page's content.
QHBoxLayout *button_row(QVBoxLayout *column)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(4, 4, 4, 0);
    // Inserted at index 0, so the row stays above whatever the column already holds.
    column->insertLayout(0, row);
    return row;
}

QVBoxLayout *column_of(QWidget *page)
{
    // A page that already has a vertical layout keeps it, and rows added here join what is there.
    if (auto *col = qobject_cast<QVBoxLayout *>(page->layout()))
        return col;
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    return col;
}

// Operator commands of a page: start, stop (its hint names what the stop
// also clears), unscrew, zero.
void tool_buttons(QWidget *parent, QBoxLayout *row, const char *start, const char *reset,
                  const QString &reset_hint, const char *unscrew, const char *zero, QToolButton **out)
{
    // out receives start, stop, unscrew and zero in this order; callers copy them into their named
    // members.
    out[0] = tool_button(parent, row, start, QObject::tr("Start Driver"));
    out[1] = tool_button(parent, row, reset, reset_hint);
    out[2] = tool_button(parent, row, unscrew, QObject::tr("Unscrew"));
    out[3] = tool_button(parent, row, zero, QObject::tr("Set the Sensor Zero Point"));
    for (int i = 0; i < 4; ++i)
        out[i]->setEnabled(false); // the connect enables them
}

} // namespace

ParamPages::ParamPages(ParamState &params, LinkState &link_state, const MessageTable &message_table,
                       const GbHeaders &headers, ParamPagesWindow &w)
    : s(params), link(link_state), messages(message_table), gb_headers(headers), window(w)
{
    // -1 matches no step type, so no step tab counts as ordered until a refresh puts its order in
    // place.
    ordered_type.fill(-1);
}

void ParamPages::build(const ParamPageParents &parents)
{
    // build_programs sets pg_sp_00, so a second call finds it and builds nothing twice.
    if (pg_sp_00)
        return; // once
    build_programs(parents.programs);
    build_controller(parents);
    build_calibration(parents.calibration);
    // Without a header row, the four sensor captions stay null.
    if (parents.header)
        build_header(parents.header, parents.header_at);
}

void ParamPages::build_programs(QWidget *page)
{
    // The program's buttons and the operator commands make a row wider than
    // a 1366-pixel screen has room for: the commands go onto a line of their
    // own when the window is narrow.
    QVBoxLayout *col = column_of(page);
    // The wrap layout holds two widgets, the program's controls and, trailing, the commands, so
    // each moves as a whole when the row wraps.
    auto *row = new WrapRowLayout;
    row->setContentsMargins(4, 4, 4, 0);
    col->insertLayout(0, row);
    auto *program = new QWidget(page);
    auto *program_row = new QHBoxLayout(program);
    program_row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(program);
    auto *caption = named(new QLabel(tr("Program:"), program), "Label_ed_program");
    program_row->addWidget(caption);
    cb_ed_program = named(new QComboBox(program), "cb_ed_program");
    cb_ed_program->setMinimumWidth(220);
    program_row->addWidget(cb_ed_program);
    // activated fires only on a user's choice, not on setCurrentIndex, so select_edit_program sets
    // the index and calls choose_edit_program itself.
    connect(cb_ed_program, &QComboBox::activated, this, [this](int i) { choose_edit_program(link, s, i); });
    btn_param_open = tool_button(program, program_row, "btn_param_open", tr("Load Parameters from File"));
    btn_param_save = tool_button(program, program_row, "btn_param_save", tr("Save Parameters to File"));
    btnParamSave = tool_button(program, program_row, "btnParamSave", tr("Save Parameters in Sensor"));
    auto *commands = new QWidget(page);
    auto *commands_row = new QHBoxLayout(commands);
    commands_row->setContentsMargins(0, 0, 0, 0);
    row->addTrailingWidget(commands);
    QToolButton *cmds[4];
    tool_buttons(commands, commands_row, "btnstart2", "btnreset2", tr("Clear Min, Max and Average Values"),
                 "btnunscrew2", "btnzero2", cmds);
    // The pointers come back through the array and are stored in the members that LinkControls
    // also lists.
    btnstart2 = cmds[0], btnreset2 = cmds[1], btnunscrew2 = cmds[2], btnzero2 = cmds[3];

    pg_sp_00 = named(new QTabWidget(page), "pg_sp_00");
    // Stretch 1 gives the tab widget all the height that the button row leaves.
    col->addWidget(pg_sp_00, 1);
    pg_s_FF = add_page(pg_sp_00, "pg_s_FF", tr("General"));
    build_boxes(ParamPage::program, pg_s_FF);
    // General is tab 0 and Step 1 is tab 1. create_step_sheets appends Steps 2 to 16 after them,
    // and only this first step tab gets boxes now.
    s_tab_set[0] = add_page(pg_sp_00, "pg_s_00", tr("Step 1"));
    build_boxes(ParamPage::step, s_tab_set[0]);
}

void ParamPages::build_controller(const ParamPageParents &parents)
{
    // Each parent is optional; a missing one leaves its pages and pointers null.
    if (parents.controller) {
        QHBoxLayout *row = button_row(column_of(parents.controller));
        BitBtn11 = tool_button(parents.controller, row, "BitBtn11", tr("Load Parameters from File"));
        BitBtn10 = tool_button(parents.controller, row, "BitBtn10", tr("Save Parameters to File"));
        BitBtn9 = tool_button(parents.controller, row, "BitBtn9", tr("Save Parameters in Sensor"));
        row->addStretch(1);
    }
    if (parents.general)
        build_boxes(ParamPage::basic_general, parents.general);
    if (parents.network)
        build_boxes(ParamPage::basic_network, parents.network);
    if (parents.controller_pages) {
        TabSheet12 = add_page(parents.controller_pages, "TabSheet12", tr("Counters"));
        build_counters(TabSheet12);
        TabSheet13 = add_page(parents.controller_pages, "TabSheet13", tr("Clock"));
        build_clock(TabSheet13);
    }
}

void ParamPages::build_counters(QWidget *page)
{
    auto *group = named(new QGroupBox(tr("Counters"), page), "gb_counters");
    // As tall as its rows, and taller when the service level shows Zero.
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(3, 4, 0, 0);
    group->setFixedWidth(282);
    col->addWidget(group, 0, Qt::AlignLeft);
    // The stretch takes the spare height, so the group keeps only what its form needs and stays at
    // the top left.
    col->addStretch(1);
    auto *form = new QFormLayout(group);
    lb_counter_total = value_label(group, form, "lb_counter_total", tr("Total:"));
    lb_counter_ok = value_label(group, form, "lb_counter_ok", tr("OK:"));
    lb_counter_bad = value_label(group, form, "lb_counter_bad", tr("NOK:"));
    lb_counter_unscrew = value_label(group, form, "lb_counter_unscrew", tr("Unscrew:"));
    lb_counter_system_error = value_label(group, form, "lb_counter_system_error", tr("System error:"));
    bt_counter_clear = named(new QPushButton(tr("Zero"), group), "bt_counter_clear");
    // A hidden row widget takes no space in the form until it is shown.
    bt_counter_clear->hide(); // the service level shows it
    form->addRow(bt_counter_clear);
}

void ParamPages::build_clock(QWidget *page)
{
    auto *group = named(new QGroupBox(tr("Controller clock"), page), "gb_clock");
    // The clock groups are placed by fixed geometry, because the page gets no layout of its own.
    group->setGeometry(3, 4, 282, 190);
    auto *form = new QFormLayout(group);
    lb_date = value_label(group, form, "lb_date", tr("Date:"));
    lb_time = value_label(group, form, "lb_time", tr("Time:"));
    lb_set_date = value_label(group, form, "lb_set_date", tr("Set on:"));
    lb_set_time = value_label(group, form, "lb_set_time", tr("at:"));
    lb_diffsec = value_label(group, form, "lb_diffsec", tr("Drift (s):"));
    bt_setclock = named(new QPushButton(tr("Set Clock"), group), "bt_setclock");
    form->addRow(bt_setclock);
    gb_time_debug = named(new QGroupBox(tr("Time debug"), page), "gb_time_debug");
    // Stands right of the clock group: 3 + 282 + 6 = 291.
    gb_time_debug->setGeometry(291, 4, 282, 120);
    auto *debug = new QFormLayout(gb_time_debug);
    lb_runtime = value_label(gb_time_debug, debug, "lb_runtime", tr("Run time (min):"));
    lb_diffticks = value_label(gb_time_debug, debug, "lb_diffticks", tr("Drift (ticks):"));
    lb_deviation = value_label(gb_time_debug, debug, "lb_deviation", tr("Deviation:"));
    gb_time_debug->hide(); // shown only under a debugger at the service level
}

void ParamPages::build_calibration(QWidget *page)
{
    // Without a calibration page, none of its tabs are made and all their pointers stay null.
    if (!page)
        return;
    QVBoxLayout *col = column_of(page);
    QHBoxLayout *row = button_row(col);
    btn_calib_open = tool_button(page, row, "btn_calib_open", tr("Load Calibration Parameters from File"));
    btn_calib_save = tool_button(page, row, "btn_calib_save", tr("Save Calibration Parameters to File"));
    btncalibsave = tool_button(page, row, "btncalibsave", tr("Save Calibration Parameters in Sensor"));
    row->addStretch(1);
    PageControl3 = named(new QTabWidget(page), "PageControl3");
    col->addWidget(PageControl3, 1);

    TabSheet7 = add_page(PageControl3, "TabSheet7", tr("Sensor specification"));
    build_boxes(ParamPage::calib_sensor, TabSheet7);
    bt_debug = named(new QPushButton(tr("Debug"), TabSheet7), "bt_debug");
    // Placed where the page's slot 21 would start, by position rather than in a layout.
    bt_debug->move(slot_position(21).left, slot_position(21).top);
    bt_debug->hide(); // the service code shows it

    // The sensor calibration page: its boxes, the offset and the operator
    // commands; the sensor readings below them are added by the results.
    TabSheet9 = add_page(PageControl3, "TabSheet9", tr("Sensor calibration"));
    auto *calib_col = new QVBoxLayout(TabSheet9);
    auto *boxes = named(new QWidget(TabSheet9), "sensor_calibration_boxes");
    // The boxes are placed by geometry and give the layout no size. The container therefore
    // reserves the height down to where slot 9 would start, keeping the command row below them.
    boxes->setMinimumHeight(slot_position(9).top);
    build_boxes(ParamPage::calib_calibration, boxes);
    calib_col->addWidget(boxes);
    auto *cmds_row = new QHBoxLayout;
    calib_col->addLayout(cmds_row);
    btnsetoffset = named(new QPushButton(tr("Set Offset"), TabSheet9), "btnsetoffset");
    cmds_row->addWidget(btnsetoffset);
    QToolButton *cmds[4];
    // These copies get their own names and stop hint; LinkControls lists them beside the Graph
    // page's and the programs page's buttons.
    tool_buttons(TabSheet9, cmds_row, "btnstart1", "btnreset1", tr("Clears Min, Max and average values"),
                 "btnunscrew1", "btnzero1", cmds);
    btnstart1 = cmds[0], btnreset1 = cmds[1], btnunscrew1 = cmds[2], btnzero1 = cmds[3];
    cmds_row->addStretch(1);

    TabSheet10 = add_page(PageControl3, "TabSheet10", tr("Compensation"));
    build_boxes(ParamPage::calib_compensation, TabSheet10);
    TabSheet5 = add_page(PageControl3, "TabSheet5", tr("Teststand"));
    build_teststand(TabSheet5);
}

void ParamPages::build_teststand(QWidget *page)
{
    auto *group = named(new QGroupBox(tr("Test Stand"), page), "gb_teststand");
    group->setGeometry(3, 4, 282, 170);
    auto *form = new QFormLayout(group);
    cb_teststand = named(new QCheckBox(tr("Test Stand"), group), "cb_teststand");
    form->addRow(cb_teststand);
    // The edits start at 10 rundowns and a 1-second pause, and the done count starts at 0.
    ed_rundowns = named(new QLineEdit(QStringLiteral("10"), group), "ed_rundowns");
    form->addRow(tr("Rundowns:"), ed_rundowns);
    ed_pausetime = named(new QLineEdit(QStringLiteral("1"), group), "ed_pausetime");
    form->addRow(tr("Pause (s):"), ed_pausetime);
    cb_screw_unscrew = named(new QCheckBox(tr("Screw / Unscrew"), group), "cb_screw_unscrew");
    form->addRow(cb_screw_unscrew);
    lb_rundowns = value_label(group, form, "lb_rundowns", tr("Rundowns done:"));
    lb_rundowns->setText(QStringLiteral("0"));
}

void ParamPages::build_header(QBoxLayout *row, int at)
{
    // Pointers to the members let one loop create and store all four captions.
    QLabel **labels[] = {&xlb_sensor_type, &xlb_serial, &xlb_ctr_serial, &xlb_torque_range};
    const char *names[] = {"xlb_sensor_type", "xlb_serial", "xlb_ctr_serial", "xlb_torque_range"};
    for (int i = 0; i < 4; ++i) {
        *labels[i] = named(new QLabel, names[i]);
        (*labels[i])->setMinimumWidth(110);
        (*labels[i])->setAlignment(Qt::AlignCenter);
        // at + i keeps the four in order at the position the window chose in its row.
        row->insertWidget(at + i, *labels[i]);
    }
}

ParamBox *ParamPages::controls(const ParamAddress &a)
{
    // A number outside the table gives null for any kind, and so does a step outside 0 to
    // STEP_COUNT − 1.
    if (a.number < 0 || a.number >= PARAM_COUNT)
        return nullptr;
    switch (a.kind) {
    case ParamKind::program:
        return &program[size_t(a.number)];
    case ParamKind::step:
        return a.step >= 0 && a.step < STEP_COUNT ? &step[size_t(a.step)][size_t(a.number)] : nullptr;
    case ParamKind::calib:
        return &calib[size_t(a.number)];
    case ParamKind::basic:
        return &basic[size_t(a.number)];
    }
    // Reached only by a kind value that none of the cases name.
    return nullptr;
}

// The boxes of one page in design order, slot by slot.
void ParamPages::build_boxes(ParamPage page, QWidget *on)
{
    // Slots count from 1 within each page, in the order the designs come, whatever their parameter
    // numbers.
    int slot = 1;
    for (const ParamBoxDesign &d : param_box_designs()) {
        if (d.page != page)
            continue;
        const SlotPosition at = slot_position(slot++);
        ParamBox more[3];
        // Boxes are built for step 0 only; the other step tabs' clones come later from
        // build_step_sheet.
        ParamBox c = make_param_box(on, d, 0, QPoint(at.left, at.top), more);
        *controls(c.address) = c;
        // connect_handlers gets the table's entry, which outlives this loop iteration, not the
        // local copy.
        connect_handlers(*controls(c.address));
        // For an address design of four edits, i runs from 0 to 2, the three entries that
        // make_param_box filled in more.
        for (int i = 0; i + 1 < d.address_edits; ++i) {
            *controls(more[i].address) = more[i];
            connect_handlers(*controls(more[i].address));
        }
    }
}

void ParamPages::create_step_sheets()
{
    // Runs only after build made the tab widget, and only while tab 1 is still missing.
    if (!pg_sp_00 || s_tab_set[1])
        return; // once, after the pages were built
    for (int j = 1; j < STEP_COUNT; ++j) {
        QWidget *tab = new QWidget;
        tab->setObjectName(QStringLiteral("pg_s_") + hex2(j));
        // Captions count from 1, so tab j = 1 reads Step 2.
        pg_sp_00->addTab(tab, tr("Step %1").arg(j + 1));
        s_tab_set[size_t(j)] = tab;
    }
    // The boxes of the first tab stand where they were designed until a
    // refresh places them by the step's type; the clones start there too,
    // however late they are made.
    for (int n = 0; n < PARAM_COUNT; ++n)
        if (const QGroupBox *gb = step[0][size_t(n)].gb)
            step_design_pos[size_t(n)] = gb->pos();
    // Signalled before the tab is painted.
    connect(pg_sp_00, &QTabWidget::currentChanged, this, [this](int index) {
        // Only tabs 1 to 15 are built on demand. General and Step 1 match none of them, and a tab
        // already built returns at once.
        for (int j = 1; j < STEP_COUNT; ++j)
            if (pg_sp_00->widget(index) == s_tab_set[size_t(j)])
                build_step_sheet(j);
    });
}

bool ParamPages::build_step_boxes()
{
    bool built = false;
    for (int j = 1; j < STEP_COUNT; ++j) {
        // Read before build_step_sheet marks the tab, and it stays true once any tab needed
        // building.
        built = built || (s_tab_set[size_t(j)] && !step_built[size_t(j)]);
        build_step_sheet(j);
    }
    return built;
}

// Step tab j's boxes, cloned from the first tab's, then shown as the tables
// stand, as a refresh would have left them.
void ParamPages::build_step_sheet(int j)
{
    QWidget *tab = s_tab_set[size_t(j)];
    // A tab not yet created, or one already built, is left alone.
    if (!tab || step_built[size_t(j)])
        return;
    // Marked first, so any later call returns at the check above.
    step_built[size_t(j)] = true;
    for (int n = 0; n < PARAM_COUNT; ++n) {
        const ParamBox &design = step[0][size_t(n)];
        // Only parameters that have a box on the first tab get clones.
        if (!design.gb)
            continue;
        ParamBox &c = step[size_t(j)][size_t(n)];
        // Placed at the design position saved by create_step_sheets, not at the first tab's box's
        // current spot, which a refresh may have moved by step type.
        c = make_param_box(tab, *param_box_design(ParamKind::step, n), j, step_design_pos[size_t(n)]);
        connect_handlers(c);
        // Before set_branding this does nothing; set_branding then brands every table, clones
        // included.
        brand(c);
    }
    // Only tabs below refreshed_steps of the link's step count are filled from the tables here;
    // the rest keep the freshly made controls.
    if (j < refreshed_steps(link.num_of_steps))
        for (int n = 0; n < PARAM_COUNT; ++n)
            refresh_step(j, n);
}

void ParamPages::set_branding(const ParamBoxBranding &branding)
{
    branding_ = branding;
    // branded_ lets brand() apply the stored branding to boxes made after this call too.
    branded_ = true;
    for (ParamBoxTable *table : {&program, &calib, &basic})
        for (ParamBox &c : *table)
            brand(c);
    for (ParamBoxTable &table : step)
        for (ParamBox &c : table)
            brand(c);
}

void ParamPages::brand(ParamBox &c) const
{
    // Boxes without a down button are skipped, and their up button and wheel keep their defaults.
    if (!branded_ || !c.bd)
        return;
    // Calibration and basic boxes take the listed up icon; program and step boxes take the plain
    // one.
    const bool listed = c.address.kind == ParamKind::calib || c.address.kind == ParamKind::basic;
    c.bd->setIcon(branding_.down);
    if (c.bu)
        c.bu->setIcon(listed ? branding_.up_listed : branding_.up);
    // The wheel colour is set only in boxes that have the step buttons.
    if (c.jw)
        c.jw->setContinuousColor(branding_.wheel);
}

void ParamPages::number_step_tab_order()
{
    step_tab_index(); // computed once, from the slot table
}

int ParamPages::designed_param_boxes()
{
    return param_design_progress_count();
}

void ParamPages::set_param_box_visible(ParamKind kind, int n, bool visible)
{
    // Program and step boxes are never shown or hidden here.
    if (kind != ParamKind::calib && kind != ParamKind::basic)
        return;
    ParamBox *c = controls({kind, 0, n});
    // isHidden() equals visible exactly when the box is not yet in the wanted state. For example,
    // a hidden box with visible true gives true == true, and the box is shown.
    if (c && c->gb && c->gb->isHidden() == visible)
        c->gb->setVisible(visible);
}

void ParamPages::select_edit_program(int p)
{
    {
        // The blocker silences the combo box's signals while the index changes; the program is
        // then chosen once, below.
        const QSignalBlocker block(cb_ed_program);
        cb_ed_program->setCurrentIndex(p);
    }
    choose_edit_program(link, s, p);
}
