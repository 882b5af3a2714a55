// The chart's part of the main window: set-up, view buttons, moving the
// chart between the Graph page and the Sequencer page.
#include "app/access_level.h"
#include "app/ui/unit_main.h"
#include "results/cursor_and_values.h"
#include "results/ui/chart_view.h"
#include "sequencer/sequencer.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Keeps the chart anchored inside the Graph page's chart area.
class ChartAreaWatcher : public QObject {
public:
    ChartAreaWatcher(TForm1 *form) : QObject(form), form(form) {}
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (watched == form->Panel4 && e->type() == QEvent::Resize &&
            form->Chart1->parentWidget() == form->Panel4)
            form->Chart1->setGeometry(3, 3, form->Panel4->width() - 286, form->Panel4->height() - 15);
        return false;
    }

private:
    TForm1 *form;
};

QToolButton *viewButton(QWidget *parent, const char *name, const QString &text, const QString &hint,
                        bool checkable = false)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setCheckable(checkable);
    parent->layout()->addWidget(b);
    return b;
}

} // namespace

void TForm1::build_chart_controls()
{
    Chart1->setParent(Panel4);
    Chart1->setGeometry(3, 3, 400, 300);
    Panel4->installEventFilter(new ChartAreaWatcher(this));

    // The five view buttons move with the chart between the pages.
    graph_view_buttons = new QWidget(Panel2);
    graph_view_buttons->setObjectName(QStringLiteral("graph_view_buttons"));
    auto *viewsLayout = new QHBoxLayout(graph_view_buttons);
    viewsLayout->setContentsMargins(0, 0, 0, 0);
    Panel2->layout()->addWidget(graph_view_buttons);
    btngraphtime = viewButton(graph_view_buttons, "btngraphtime", tr("Time"), tr("Torque/Time"));
    btngraphangle = viewButton(graph_view_buttons, "btngraphangle", tr("Angle"), tr("Torque/Angle"));
    btngraphspeed = viewButton(graph_view_buttons, "btngraphspeed", tr("Speed"), tr("Speed"), true);
    btngraphpower = viewButton(graph_view_buttons, "btngraphpower", tr("Power"), tr("Power"), true);
    btnGraphvarenta = viewButton(graph_view_buttons, "btnGraphvarenta", tr("Ch. 2"), tr("ortela"), true);
    btngraphtime->setEnabled(false);

    chart_view = new TChartView(Chart1, curves.sets, curves.rec, [this](int i) { return message_text(i); });
    chart_view->units = &params.units;
    // The second channel's kind, unit and digits come with the status answers.
    chart_view->ext_label = [this](double v) { return ext_torque_text(results.status, v); };
    chart_view->connected = [this] { return BtnConnect && !BtnConnect->isEnabled(); };
    chart_view->logic.calib_param4 = [this] {
        const ParamTable *calib = params.units.calib;
        return calib ? int((*calib)[4].Value) : 0;
    };
    params.units.left_axis_extremes = [this] {
        return std::make_pair(chart_view->left_range.max, chart_view->left_range.min);
    };
    connect(chart_view, &TChartView::Chart1ClickSeries, this,
            [this](int series, int index) { parts.cursor->Chart1ClickSeries(series, index); });

    connect(btngraphtime, &QToolButton::clicked, this, &TForm1::btngraphtimeClick);
    connect(btngraphangle, &QToolButton::clicked, this, &TForm1::btngraphangleClick);
    connect(btngraphspeed, &QToolButton::clicked, this, &TForm1::btngraphspeedClick);
    connect(btngraphpower, &QToolButton::clicked, this, &TForm1::btngraphpowerClick);
    connect(btnGraphvarenta, &QToolButton::clicked, this, &TForm1::btnGraphvarentaClick);

    // A page change away from the Sequencer page may be refused.
    auto previous = std::make_shared<int>(PageControl1->currentIndex());
    connect(PageControl1, &QTabWidget::currentChanged, this, [this, previous](int index) {
        if (PageControl1->widget(*previous) == Sequencer1 && index != *previous &&
            !may_leave_sequencer_page(parts.sequencer->seq_started(), parts.access->supervisor())) {
            const QSignalBlocker block(PageControl1);
            PageControl1->setCurrentIndex(*previous);
            return;
        }
        *previous = index;
        PageControl1Change();
    });
}

void TForm1::setup_chart()
{
    chart_view->setTitle(message_text(80));
    chart_view->repaint();
}

void TForm1::set_chart_title(const QString &title)
{
    chart_view->setTitle(title);
}

namespace {

// Copies the view logic's outcome into the buttons and the chart.
void applyButtons(TForm1 *f)
{
    const ChartButtons &b = f->chart_view->logic.buttons;
    f->btngraphtime->setEnabled(b.btngraphtime_enabled);
    f->btngraphangle->setEnabled(b.btngraphangle_enabled);
    f->btngraphspeed->setChecked(b.btngraphspeed_down);
    f->btngraphpower->setChecked(b.btngraphpower_down);
    f->btnGraphvarenta->setChecked(b.btnGraphvarenta_down);
    f->chart_view->setTitle(f->chart_view->logic.title);
    f->parts.cursor->view_changed();
    f->chart_view->repaint();
}

void readToggles(TForm1 *f)
{
    f->chart_view->logic.ext_tf = char(f->results.status.ext_tf.toLatin1());
    f->chart_view->logic.ext_unit_string = f->results.status.ext_unit_string;
    ChartButtons &b = f->chart_view->logic.buttons;
    b.btngraphspeed_down = f->btngraphspeed->isChecked();
    b.btngraphpower_down = f->btngraphpower->isChecked();
    b.btnGraphvarenta_down = f->btnGraphvarenta->isChecked();
}

} // namespace

void TForm1::btngraphtimeClick()
{
    readToggles(this);
    chart_view->logic.btngraphtimeClick();
    applyButtons(this);
}

void TForm1::btngraphangleClick()
{
    readToggles(this);
    chart_view->logic.btngraphangleClick();
    applyButtons(this);
}

void TForm1::btngraphspeedClick()
{
    readToggles(this);
    chart_view->logic.btngraphspeedClick();
    applyButtons(this);
}

void TForm1::btngraphpowerClick()
{
    readToggles(this);
    chart_view->logic.btngraphpowerClick();
    applyButtons(this);
}

void TForm1::btnGraphvarentaClick()
{
    readToggles(this);
    chart_view->logic.btnGraphvarentaClick();
    applyButtons(this);
}

void TForm1::PageControl1Change()
{
    QWidget *viewButtons = graph_view_buttons;
    if (PageControl1->currentWidget() == Sequencer1) {
        Chart1->setParent(Panel10);
        Chart1->setGeometry(gb_seq2->x(), 3, gb_seq2->width(), gb_seq1->height());
        Chart1->show();
        if (viewButtons) {
            if (!Panel11->layout())
                new QHBoxLayout(Panel11);
            Panel11->layout()->addWidget(viewButtons);
            viewButtons->show();
        }
    } else {
        Chart1->setParent(Panel4);
        Chart1->setGeometry(3, 3, Panel4->width() - 286, Panel4->height() - 15);
        Chart1->show();
        if (viewButtons) {
            static_cast<QHBoxLayout *>(Panel2->layout())->insertWidget(0, viewButtons);
            viewButtons->show();
        }
    }
}
