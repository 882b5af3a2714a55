// The main window's result table: its page, the recording switch, clear,
// delete and invalidate, the result header edits, and the result panel
// beside the chart.
#include "app/ui/unit_main.h"

#include "results/result_table_model.h"
#include "results/temp_log.h"
#include "results/ui/result_panel.h"
#include "results/ui/result_table_view.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>

namespace {

QPushButton *named_button(QWidget *parent, const char *name, const QString &hint)
{
    auto *b = new QPushButton(hint, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    return b;
}

QLineEdit *named_edit(QWidget *parent, QBoxLayout *row, const char *name, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name) + QStringLiteral("_label"));
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    row->addWidget(label);
    row->addWidget(edit, 1);
    return edit;
}

// The selected block of rows: top row and count; the current row alone when
// nothing is selected.
std::pair<int, int> selected_rows(const QTableView *view)
{
    int top = INT_MAX, bottom = -1;
    for (const QModelIndex &i : view->selectionModel()->selectedIndexes()) {
        top = std::min(top, i.row());
        bottom = std::max(bottom, i.row());
    }
    if (bottom < 0) {
        const int r = view->currentIndex().row();
        return {r, r >= 0 ? 1 : 0};
    }
    return {top, bottom - top + 1};
}

// The "Sensor calibration" sub-page of the calibration page with the sensor
// diagnostics the status answers fill and the "Temp log" check box. The
// page control and the sub-page are taken over when they exist already.
QCheckBox *build_sensor_diagnostics(QWidget *calibration)
{
    auto *pages = calibration->findChild<QTabWidget *>(QStringLiteral("PageControl3"));
    if (!pages) {
        pages = new QTabWidget(calibration);
        pages->setObjectName(QStringLiteral("PageControl3"));
        auto *lay = qobject_cast<QBoxLayout *>(calibration->layout());
        if (!lay && !calibration->layout()) {
            lay = new QVBoxLayout(calibration);
            lay->setContentsMargins(0, 0, 0, 0);
        }
        if (lay)
            lay->addWidget(pages);
    }
    auto *page = pages->findChild<QWidget *>(QStringLiteral("TabSheet9"));
    if (!page) {
        page = new QWidget;
        page->setObjectName(QStringLiteral("TabSheet9"));
        pages->addTab(page, QObject::tr("Sensor calibration"));
    }
    auto *box = new QWidget(page);
    box->setObjectName(QStringLiteral("sensor_diagnostics"));
    auto *form = new QFormLayout(box);
    static const std::pair<const char *, const char *> rows[] = {
        {"xLabel10", "A/D value:"},
        {"xLabel5", "Torque:"},
        {"xLabel8", "Angle:"},
        {"xlb_voltage", "Rotor voltage:"},
        {"xlb_temperature", "Temperature:"},
        {"xlb_magnet", "Magnet voltage:"},
        {"xlb_proximity", "Proximity:"},
        {"xlb_error_rate", "Error rate:"},
    };
    for (const auto &[name, caption] : rows) {
        auto *value = new QLabel(box);
        value->setObjectName(QString::fromLatin1(name));
        form->addRow(QObject::tr(caption), value);
    }
    auto *temp_log = new QCheckBox(QObject::tr("Temp log"), box);
    temp_log->setObjectName(QStringLiteral("CheckBox1"));
    form->addRow(temp_log);
    if (auto *lay = qobject_cast<QBoxLayout *>(page->layout()))
        lay->addWidget(box);
    else if (!page->layout())
        (new QVBoxLayout(page))->addWidget(box);
    return temp_log;
}

// Play is enabled while the results are off, stop while they are on.
void enablePlayStop(QWidget &form, bool play)
{
    if (auto *b = form.findChild<QPushButton *>(QStringLiteral("btnresultsplay")))
        b->setEnabled(play);
    if (auto *b = form.findChild<QPushButton *>(QStringLiteral("btnresultsstop")))
        b->setEnabled(!play);
}

} // namespace

void TForm1::build_results_controls()
{
    results_model = new result_table_model(this);

    StringGrid_results = new QTableView(TabSheet2);
    StringGrid_results->setObjectName(QStringLiteral("StringGrid_results"));
    StringGrid_results->setModel(results_model);
    StringGrid_results->setItemDelegate(new result_cell_delegate(results_model, StringGrid_results));
    StringGrid_results->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid_results->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid_results->verticalHeader()->hide();
    // Fixed row heights: appending a row never measures the others.
    StringGrid_results->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid_results->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StringGrid_results->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
    StringGrid_results->setColumnHidden(VALIDCOL, true);

    auto *menu = new QMenu(StringGrid_results);
    menu->setObjectName(QStringLiteral("PopupMenuResults"));
    QAction *del = menu->addAction(tr("Delete Selection"));
    del->setObjectName(QStringLiteral("Deleteselection1"));
    QAction *inv = menu->addAction(tr("Invalidate Selection"));
    inv->setObjectName(QStringLiteral("InvalidateSelection1"));
    connect(del, &QAction::triggered, this, &TForm1::Deleteselection1Click);
    connect(inv, &QAction::triggered, this, &TForm1::InvalidateSelection1Click);
    StringGrid_results->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StringGrid_results, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &p) { menu->popup(StringGrid_results->viewport()->mapToGlobal(p)); });

    auto *Panel3 = new QWidget(TabSheet2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto *row = new QHBoxLayout(Panel3);
    row->setContentsMargins(4, 4, 4, 4);
    auto *play = named_button(Panel3, "btnresultsplay", tr("Start Recording Results"));
    auto *stop = named_button(Panel3, "btnresultsstop", tr("Stop Recording Results"));
    auto *clear = named_button(Panel3, "btnclear", tr("Clear All Results"));
    stop->setEnabled(false);
    connect(play, &QPushButton::clicked, this, &TForm1::btnresultsplayClick);
    connect(stop, &QPushButton::clicked, this, &TForm1::btnresultsstopClick);
    connect(clear, &QPushButton::clicked, this, &TForm1::btnclearClick);
    row->addWidget(play);
    row->addWidget(stop);
    row->addWidget(clear);
    QLineEdit *partno = named_edit(Panel3, row, "ed_result_partno", tr("Part- / Tool-No.:"));
    named_edit(Panel3, row, "ed_result_partname", tr("Part-/Tool name:"));
    named_edit(Panel3, row, "ed_result_batch", tr("Batch:"));
    named_edit(Panel3, row, "ed_result_comment", tr("Comment:"));
    connect(partno, &QLineEdit::textChanged, this, &TForm1::ed_result_partnoChange);

    auto *page = new QVBoxLayout(TabSheet2);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(StringGrid_results, 1);
    page->addWidget(Panel3);

    // The scanned part number in the header row.
    if (auto *header = qobject_cast<QBoxLayout *>(Panel7->layout())) {
        auto *caption = new QLabel(tr("Scan Code:"), Panel7);
        caption->setObjectName(QStringLiteral("xlb_result_comment"));
        caption->hide();
        auto *code = new QLabel(Panel7);
        code->setObjectName(QStringLiteral("xlb_scancode"));
        header->insertWidget(3, caption);
        header->insertWidget(4, code);
    }

    // The result panel to the right of the chart.
    if (auto *graph = qobject_cast<QBoxLayout *>(TabSheet1->layout()))
        graph->addWidget(build_result_panel(TabSheet1));
    for (int i = 0; i < 42; ++i)
        rlabel[size_t(i)] = TabSheet1->findChild<QLabel *>(QStringLiteral("rlabel%1").arg(i));

    if (TabSheet4) {
        QCheckBox *temp_log = build_sensor_diagnostics(TabSheet4);
        connect(temp_log, &QCheckBox::clicked, this, &TForm1::CheckBox1Click);
    }

    params.units.ext_unit_string = results.status.ext_unit_string;
}

void TForm1::set_stringgrid_header()
{
    if (!results_model)
        return;
    QStringList titles;
    for (int c = 0; c < VALIDCOL; ++c)
        titles << Messages[150 + c];
    results_model->set_titles(titles);
    set_result_column_widths(StringGrid_results, titles);
    set_result_title_colours(StringGrid_results, cellcolor, cellfontcolor);
}

void TForm1::clear_results()
{
    if (!results_model)
        return;
    results_model->clear_results();
    set_stringgrid_header();
}

void TForm1::btnclearClick()
{
    if (QMessageBox::question(this, QString(), Messages[7], QMessageBox::Yes | QMessageBox::No) ==
        QMessageBox::Yes)
        clear_results();
}

void TForm1::Deleteselection1Click()
{
    if (!results_model->has_data())
        return;
    const auto [top, count] = selected_rows(StringGrid_results);
    results_model->delete_rows(top, count);
}

void TForm1::InvalidateSelection1Click()
{
    if (!results_model->has_data())
        return;
    const auto [top, count] = selected_rows(StringGrid_results);
    results_model->invalidate_rows(top, count);
    StringGrid_results->viewport()->update();
}

void TForm1::btnresultsplayClick()
{
    results.results_on = true;
    enablePlayStop(*this, false);
}

void TForm1::btnresultsstopClick()
{
    results.results_on = false;
    enablePlayStop(*this, true);
}

void TForm1::ed_result_partnoChange()
{
    const auto *partno = findChild<QLineEdit *>(QStringLiteral("ed_result_partno"));
    const QString text = partno ? partno->text() : QString();
    if (auto *caption = findChild<QLabel *>(QStringLiteral("xlb_result_comment")))
        caption->setVisible(!text.isEmpty());
    if (auto *code = findChild<QLabel *>(QStringLiteral("xlb_scancode")))
        code->setText(text);
}

void TForm1::footswitch_validate_result()
{
    if (results_model->validate_last_row())
        StringGrid_results->viewport()->update();
}

void TForm1::CheckBox1Click(bool checked)
{
    if (!checked)
        return;
    QString error;
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    results.temp_log_filename = rewrite_temp_log(desktop, &error);
    if (results.temp_log_filename.isEmpty())
        QMessageBox::critical(this, QString(), desktop + QStringLiteral("/temperature.csv: ") + error);
}
