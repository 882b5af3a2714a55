// The chart's part of the main window: set-up, view buttons, moving the
// chart between the Graph page and the Sequencer page.
#include "app/access_level.h"
#include "app/ui/unit_main.h"
#include "results/cursor_and_values.h"
#include "results/ui/chart_view.h"
#include "results/ui/tool_buttons.h"
#include "sequencer/sequencer.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>

#include <QTabWidget>
#include <QToolButton>
#include <functional>

namespace {

// Calls back on every resize of the Graph page's chart area.
class ChartAreaWatcher : public QObject {
public:
    // Parented to the area, so the watcher is deleted with it; installed on that same area as its
    // event filter.
    ChartAreaWatcher(QWidget *area, std::function<void()> resized)
        : QObject(area), area(area), resized(std::move(resized))
    {
    }
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // Returning false lets every event, a resize included, go on to the area as usual.
        if (watched == area && e->type() == QEvent::Resize)
            resized();
        return false;
    }

private:
    QWidget *area;
    std::function<void()> resized;
};

} // namespace

void TForm1::build_chart_controls()
{
    // The geometry is a placeholder; the area's first resize runs place_graph_page, which sets the
    // real one.
    shell_ui_.Chart1->setParent(curve_ui_.Panel4);
    shell_ui_.Chart1->setGeometry(3, 3, 400, 300);
    curve_ui_.Panel4->installEventFilter(
        new ChartAreaWatcher(curve_ui_.Panel4, [this] { place_graph_page(); }));

    // The five view buttons move with the chart between the pages.
    curve_ui_.graph_view_buttons = new QWidget(curve_ui_.Panel2);
    // The view buttons live in their own widget, so PageControl1Change can move all five at once
    // between Panel2 and Panel11.
    curve_ui_.graph_view_buttons->setObjectName(QStringLiteral("graph_view_buttons"));
    auto *viewsLayout = new QHBoxLayout(curve_ui_.graph_view_buttons);
    viewsLayout->setContentsMargins(0, 0, 0, 0);
    curve_ui_.Panel2->layout()->addWidget(curve_ui_.graph_view_buttons);
    curve_ui_.btngraphtime =
        add_tool_button(curve_ui_.graph_view_buttons, "btngraphtime", tr("Time"), tr("Torque/Time"));
    curve_ui_.btngraphangle =
        add_tool_button(curve_ui_.graph_view_buttons, "btngraphangle", tr("Angle"), tr("Torque/Angle"));
    // Speed, Power and Ch. 2 pass true; these are the three whose checked state read_view_toggles
    // hands to the view logic.
    curve_ui_.btngraphspeed =
        add_tool_button(curve_ui_.graph_view_buttons, "btngraphspeed", tr("Speed"), tr("Speed"), true);
    curve_ui_.btngraphpower =
        add_tool_button(curve_ui_.graph_view_buttons, "btngraphpower", tr("Power"), tr("Power"), true);
    curve_ui_.btnGraphvarenta =
        add_tool_button(curve_ui_.graph_view_buttons, "btnGraphvarenta", tr("Ch. 2"), tr("ortela"), true);
    // After this, only apply_view_buttons changes the Time button's enabled state, from the
    // logic's btngraphtime_enabled.
    curve_ui_.btngraphtime->setEnabled(false);

    curve_ui_.chart_view = new TChartView(shell_ui_.Chart1, curves_.sets, curves_.rec,
                                          [this](int i) { return message_text(i); });
    curve_ui_.chart_view->units = &params_.units;
    // The second channel's kind, unit and digits come with the status answers.
    curve_ui_.chart_view->ext_label = [this](double v) { return ext_torque_text(results_.status, v); };
    curve_ui_.chart_view->connected = [this] { return link_.connected(); };
    // Entry 4 of the calibration table, truncated to int; 0 while no table is loaded.
    curve_ui_.chart_view->logic.calib_param4 = [this] {
        const ParamTable *calib = params_.units.calib;
        return calib ? int((*calib)[4].Value) : 0;
    };
    // The pair is (max, min), in that order, taken from the view's last computed left range (0..0
    // on an empty chart).
    params_.units.left_axis_extremes = [this] {
        return std::make_pair(curve_ui_.chart_view->left_range.max, curve_ui_.chart_view->left_range.min);
    };
    connect(curve_ui_.chart_view, &TChartView::Chart1ClickSeries, this,
            [this](int series, int index) { parts_.cursor->Chart1ClickSeries(series, index); });

    connect(curve_ui_.btngraphtime, &QToolButton::clicked, this, &TForm1::btngraphtimeClick);
    connect(curve_ui_.btngraphangle, &QToolButton::clicked, this, &TForm1::btngraphangleClick);
    connect(curve_ui_.btngraphspeed, &QToolButton::clicked, this, &TForm1::btngraphspeedClick);
    connect(curve_ui_.btngraphpower, &QToolButton::clicked, this, &TForm1::btngraphpowerClick);
    connect(curve_ui_.btnGraphvarenta, &QToolButton::clicked, this, &TForm1::btnGraphvarentaClick);

    // A page change away from the Sequencer page may be refused.
    auto previous = std::make_shared<int>(shell_ui_.PageControl1->currentIndex());
    connect(shell_ui_.PageControl1, &QTabWidget::currentChanged, this, [this, previous](int index) {
        // Only leaving the Sequencer page is checked. Example: with the Sequencer on tab 2, a
        // click on tab 0 that may_leave_sequencer_page refuses sets tab 2 back under a signal
        // blocker, so this lambda and PageControl1Change do not run again and *previous stays 2.
        if (shell_ui_.PageControl1->widget(*previous) == shell_ui_.Sequencer1 && index != *previous &&
            !may_leave_sequencer_page(parts_.sequencer->seq_started(), parts_.access->supervisor())) {
            const QSignalBlocker block(shell_ui_.PageControl1);
            shell_ui_.PageControl1->setCurrentIndex(*previous);
            return;
        }
        *previous = index;
        PageControl1Change();
    });
}

void TForm1::setup_chart()
{
    // Message 80 is the starting title, painted at once.
    curve_ui_.chart_view->setTitle(message_text(80));
    curve_ui_.chart_view->repaint();
}

void TForm1::set_chart_title(const QString &title)
{
    curve_ui_.chart_view->setTitle(title);
}

// The toggles as the user left them, and the second channel as the status
// answers describe it, go into the view logic.
void TForm1::read_view_toggles()
{
    ChartViewLogic &logic = curve_ui_.chart_view->logic;
    // QChar::toLatin1 gives 0 for a character outside Latin-1, so ext_tf is then 0.
    logic.ext_tf = char(results_.status.ext_tf.toLatin1());
    logic.ext_unit_string = results_.status.ext_unit_string;
    // By the time clicked is emitted, Qt has already flipped a checkable button, so the logic sees
    // the toggle the user just made.
    logic.buttons.btngraphspeed_down = curve_ui_.btngraphspeed->isChecked();
    logic.buttons.btngraphpower_down = curve_ui_.btngraphpower->isChecked();
    logic.buttons.btnGraphvarenta_down = curve_ui_.btnGraphvarenta->isChecked();
}

// Copies the view logic's outcome into the buttons and the chart; the
// cursor window follows.
void TForm1::apply_view_buttons()
{
    const ChartButtons &b = curve_ui_.chart_view->logic.buttons;
    curve_ui_.btngraphtime->setEnabled(b.btngraphtime_enabled);
    curve_ui_.btngraphangle->setEnabled(b.btngraphangle_enabled);
    curve_ui_.btngraphspeed->setChecked(b.btngraphspeed_down);
    curve_ui_.btngraphpower->setChecked(b.btngraphpower_down);
    curve_ui_.btnGraphvarenta->setChecked(b.btnGraphvarenta_down);
    curve_ui_.chart_view->setTitle(curve_ui_.chart_view->logic.title);
    // The cursor window is told of the new view before the chart paints it.
    parts_.cursor->view_changed();
    curve_ui_.chart_view->repaint();
}

void TForm1::btngraphtimeClick()
{
    // Each view button takes the same three steps: read the toggles, let the logic decide, then
    // apply its outcome.
    read_view_toggles();
    curve_ui_.chart_view->logic.btngraphtimeClick();
    apply_view_buttons();
}

void TForm1::btngraphangleClick()
{
    read_view_toggles();
    curve_ui_.chart_view->logic.btngraphangleClick();
    apply_view_buttons();
}

void TForm1::btngraphspeedClick()
{
    read_view_toggles();
    curve_ui_.chart_view->logic.btngraphspeedClick();
    apply_view_buttons();
}

void TForm1::btngraphpowerClick()
{
    read_view_toggles();
    curve_ui_.chart_view->logic.btngraphpowerClick();
    apply_view_buttons();
}

void TForm1::btnGraphvarentaClick()
{
    read_view_toggles();
    curve_ui_.chart_view->logic.btnGraphvarentaClick();
    apply_view_buttons();
}

void TForm1::PageControl1Change()
{
    QWidget *viewButtons = curve_ui_.graph_view_buttons;
    if (shell_ui_.PageControl1->currentWidget() == shell_ui_.Sequencer1) {
        // Changing the parent hides the chart, hence the show() below. On this page it takes
        // gb_seq2's left edge and width and gb_seq1's height.
        shell_ui_.Chart1->setParent(shell_ui_.Panel10);
        shell_ui_.Chart1->setGeometry(shell_ui_.gb_seq2->x(), 3, shell_ui_.gb_seq2->width(),
                                      shell_ui_.gb_seq1->height());
        shell_ui_.Chart1->show();
        if (viewButtons) {
            // Both bars get QHBoxLayouts in build_curve_controls; index 0 puts the view buttons at
            // the bar's left, before its own buttons.
            static_cast<QHBoxLayout *>(curve_ui_.Panel11->layout())->insertWidget(0, viewButtons);
            viewButtons->show();
        }
    } else {
        shell_ui_.Chart1->setParent(curve_ui_.Panel4);
        place_graph_page();
        shell_ui_.Chart1->show();
        if (viewButtons) {
            static_cast<QHBoxLayout *>(curve_ui_.Panel2->layout())->insertWidget(0, viewButtons);
            viewButtons->show();
        }
    }
}

// The chart fills the chart area but for the value boxes at its right edge,
// after every resize of the window.
void TForm1::place_graph_page()
{
    QWidget *area = curve_ui_.Panel4;
    // graph_page_cells splits the area into the chart's rectangle and the value boxes' rectangle
    // at its right.
    const GraphPageCells cells = graph_page_cells(area->width(), area->height());
    // While the chart sits on the Sequencer page, a resize of Panel4 must not move it, so only a
    // chart parented to the area is placed.
    if (shell_ui_.Chart1 && shell_ui_.Chart1->parentWidget() == area)
        shell_ui_.Chart1->setGeometry(cells.chart);
    // The value boxes may not exist yet; they are placed only once they do.
    if (result_ui_.ScrollBox_results)
        result_ui_.ScrollBox_results->setGeometry(cells.values);
}
