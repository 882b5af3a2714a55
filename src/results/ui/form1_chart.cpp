// The chart's part of the main window: set-up, view buttons, moving the
// chart between the Graph page and the Sequencer page.
#include "app/ui/unit_main.h"
#include "results/ui/chart_view.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QToolButton>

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
    f->chart_view->repaint();
}

void readToggles(TForm1 *f)
{
    if (f->curves.ext_tf)
        f->chart_view->logic.ext_tf = f->curves.ext_tf();
    if (f->curves.ext_unit_string)
        f->chart_view->logic.ext_unit_string = f->curves.ext_unit_string();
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
    QWidget *viewButtons = findChild<QWidget *>(QStringLiteral("graph_view_buttons"));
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
