// The operator's commands: the tool buttons of the Graph page and of the
// parameter pages, the foot switch they share, "Set Clock", the small graph
// handlers around them, the SET button and View > "I/O Status".
#include "app/ui/unit_main.h"

#include "app/ui/menus.h"
#include "app/ui/unit_dio.h"
#include "app/ui/unit_settings.h"
#include "link/operator_commands.h"
#include "results/cursor_and_values.h"
#include "results/ui/tool_buttons.h"

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

// The chooser's item index is the 0-based program number; -1 while the
// controller's program list has not arrived.
int program_index(const QComboBox *box)
{
    return box ? box->currentIndex() : -1;
}

bool enabled(const QAbstractButton *b)
{
    return b && b->isEnabled();
}

} // namespace

void TForm1::build_command_controls()
{
    // Graph page: "Wipe" with the curve buttons, the tool group on the right.
    QWidget *bar = curve_ui_.Panel2;
    auto *layout = qobject_cast<QBoxLayout *>(bar->layout());
    link_ui_.btnWipe = add_tool_button(bar, "btnWipe", tr("Wipe"), tr("Wipe Loaded Graph"));
    layout->removeWidget(link_ui_.btnWipe);
    layout->insertWidget(layout->indexOf(curve_ui_.btnrotate) + 1, link_ui_.btnWipe);
    link_ui_.cb_programs = new QComboBox(bar);
    link_ui_.cb_programs->setObjectName(QStringLiteral("cb_programs"));
    // Room for the number and a program name such as "Program 16"; a longer
    // name is read in full in the opened list.
    link_ui_.cb_programs->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    link_ui_.cb_programs->setMinimumContentsLength(13);
    layout->addWidget(link_ui_.cb_programs);
    link_ui_.btnStart = add_tool_button(bar, "btnStart", tr("Start"), tr("Start Driver"));
    link_ui_.btnreset = add_tool_button(bar, "btnreset", tr("Stop"), tr("Stop Driver"));
    link_ui_.btnUnscrew = add_tool_button(bar, "btnUnscrew", tr("Unscrew"), tr("Unscrew"));
    link_ui_.btnzero = add_tool_button(bar, "btnzero", tr("Zero"), tr("Set the Sensor Zero Point"));
    // Enabled by the connect.
    for (QAbstractButton *b : {link_ui_.btnStart, link_ui_.btnreset, link_ui_.btnUnscrew, link_ui_.btnzero})
        b->setEnabled(false);

    // The tool buttons, here and on the parameter pages that exist by now.
    const auto on_click = [this](QAbstractButton *b, void (TForm1::*handler)()) {
        if (b)
            connect(b, &QAbstractButton::clicked, this, handler);
    };
    LinkControls &c = link_ui_;
    on_click(c.btnStart, &TForm1::btnStartClick);
    on_click(c.btnstart1, &TForm1::btnStartClick);
    on_click(c.btnstart2, &TForm1::btnstart2Click);
    on_click(c.btnUnscrew, &TForm1::btnUnscrewClick);
    on_click(c.btnunscrew1, &TForm1::btnUnscrewClick);
    on_click(c.btnunscrew2, &TForm1::btnunscrew2Click);
    on_click(c.btnreset, &TForm1::btnresetClick);
    on_click(c.btnreset1, &TForm1::btnresetClick);
    on_click(c.btnreset2, &TForm1::btnresetClick);
    on_click(c.btnzero, &TForm1::btnzeroClick);
    on_click(c.btnzero1, &TForm1::btnzero1Click);
    on_click(c.btnzero2, &TForm1::btnzero2Click);
    on_click(c.bt_setclock, &TForm1::bt_setclockClick);
    on_click(c.btnWipe, &TForm1::btnWipeClick);
    on_click(curve_ui_.btnrotate, &TForm1::btnrotateClick);
    connect(shell_ui_.btn_set, &QAbstractButton::clicked, this, &TForm1::btn_setClick);

    QMenu *view = menuBarMenu(this, QStringLiteral("View1"), tr("View"));
    QAction *io_status = view->addAction(tr("I/O Status"));
    io_status->setObjectName(QStringLiteral("IOStatus1"));
    connect(io_status, &QAction::triggered, this, &TForm1::IOStatus1Click);
}

void TForm1::btnStartClick()
{
    queue_tool_command(link_, tool_cmd::START, program_index(link_ui_.cb_programs));
}

void TForm1::btnUnscrewClick()
{
    queue_tool_command(link_, tool_cmd::UNSCREW, program_index(link_ui_.cb_programs));
}

void TForm1::btnzeroClick()
{
    queue_tool_command(link_, tool_cmd::ZERO, program_index(link_ui_.cb_programs));
}

void TForm1::btnzero2Click()
{
    queue_tool_command(link_, tool_cmd::ZERO, program_index(link_ui_.cb_programs));
}

void TForm1::btnzero1Click()
{
    queue_tool_command(link_, tool_cmd::ZERO, program_index(link_ui_.cb_ed_program));
}

void TForm1::btnstart2Click()
{
    queue_tool_command(link_, tool_cmd::START, program_index(link_ui_.cb_ed_program));
}

void TForm1::btnunscrew2Click()
{
    queue_tool_command(link_, tool_cmd::UNSCREW, program_index(link_ui_.cb_ed_program));
}

void TForm1::bt_setclockClick()
{
    clock_setter_.start();
}

void TForm1::btnWipeClick()
{
    parts_.cursor->reference_wiped();
    curves_.sets.clearReference();
    if (!link_.connected() && curves_.sets.series(2).isEmpty()) {
        for (QToolButton *b : {curve_ui_.btngraphtime, curve_ui_.btngraphangle, curve_ui_.btngraphspeed,
                               curve_ui_.btngraphpower, curve_ui_.btnCursor})
            b->setEnabled(false);
    }
}

void TForm1::btnrotateClick()
{
    // Nothing to do: the live samples read whether the button is down.
}

void TForm1::btn_setClick()
{
    form_settings->exec();
    settings_dialog_closed();
}

void TForm1::IOStatus1Click()
{
    if (form_dio->isVisible())
        form_dio->close();
    else
        form_dio->show();
}

FootswitchContext TForm1::footswitch_context() const
{
    FootswitchContext c;
    c.mode = settings_.footswitch_mode;
    c.start_inhibit = link_.start_inhibit;
    c.start_enabled = enabled(link_ui_.btnStart);
    c.unscrew_enabled = enabled(link_ui_.btnUnscrew);
    c.reset_enabled = enabled(link_ui_.btnreset);
    return c;
}

void TForm1::footswitch_start()
{
    btnStartClick();
}

void TForm1::footswitch_unscrew()
{
    btnUnscrewClick();
}

void TForm1::footswitch_stop()
{
    btnresetClick();
}

void TForm1::footswitch_validate()
{
    footswitch_validate_result();
}
