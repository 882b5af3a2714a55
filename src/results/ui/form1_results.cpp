// The main window's result table: its page, the recording switch, clear,
// delete and invalidate, the result header edits, and the result panel
// beside the chart.
#include "app/caption.h"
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

// Both the caption and the tooltip show hint; the Latin-1 name becomes the object name.
QPushButton *named_button(QWidget *parent, const char *name, const QString &hint)
{
    auto *b = new QPushButton(hint, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    return b;
}

// The label goes in first and the edit after it with stretch 1, so each edit added this way shares
// the row's spare width. The label's object name is the edit's name plus "_label".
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
    // Starting at INT_MAX and -1 lets any selected index pull top down and bottom up; bottom stays
    // -1 only when nothing is selected.
    int top = INT_MAX, bottom = -1;
    for (const QModelIndex &i : view->selectionModel()->selectedIndexes()) {
        top = std::min(top, i.row());
        bottom = std::max(bottom, i.row());
    }
    if (bottom < 0) {
        const int r = view->currentIndex().row();
        // With no current row either, row() is -1 and the count 0, so callers get {-1, 0}.
        return {r, r >= 0 ? 1 : 0};
    }
    // The grid allows only one contiguous block, so the lowest and highest rows span it: cells in
    // rows 4, 5 and 6 give {4, 3}.
    return {top, bottom - top + 1};
}

// The sensor diagnostics that the status answers fill and the "Temp log"
// check box, below the boxes of the sensor calibration page.
void build_sensor_diagnostics(QWidget *sensor_calibration, ResultControls &ui)
{
    ui.TabSheet9 = sensor_calibration;
    auto *box = new QWidget(ui.TabSheet9);
    box->setObjectName(QStringLiteral("sensor_diagnostics"));
    auto *form = new QFormLayout(box);
    // Each entry pairs a ResultControls field with its caption; names below gives the same labels'
    // object names by index, so both arrays must keep the same order.
    const std::pair<QLabel **, const char *> rows[] = {
        {&ui.xLabel10, "A/D value:"},
        {&ui.xLabel5, "Torque:"},
        {&ui.xLabel8, "Angle:"},
        {&ui.xlb_voltage, "Rotor voltage:"},
        {&ui.xlb_temperature, "Temperature:"},
        {&ui.xlb_magnet, "Magnet voltage:"},
        {&ui.xlb_proximity, "Proximity:"},
        {&ui.xlb_error_rate, "Error rate:"},
    };
    const char *const names[] = {"xLabel10",        "xLabel5",    "xLabel8",       "xlb_voltage",
                                 "xlb_temperature", "xlb_magnet", "xlb_proximity", "xlb_error_rate"};
    // The loop runs over rows, so names needs at least as many entries.
    for (size_t i = 0; i < std::size(rows); ++i) {
        auto *value = new QLabel(box);
        value->setObjectName(QString::fromLatin1(names[i]));
        form->addRow(QObject::tr(rows[i].second), value);
        *rows[i].first = value;
    }
    ui.CheckBox1 = new QCheckBox(QObject::tr("Temp log"), box);
    ui.CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    form->addRow(ui.CheckBox1);
    // If the page already has a box layout, the diagnostics go below its contents and take its
    // spare height; otherwise the page gets a new vertical layout.
    if (auto *column = qobject_cast<QBoxLayout *>(ui.TabSheet9->layout()))
        column->addWidget(box, 1);
    else
        (new QVBoxLayout(ui.TabSheet9))->addWidget(box);
}

// The result table with its pop-up menu.
QMenu *build_result_table(QWidget *page, QObject *owner, ResultControls &ui)
{
    // The model's parent is owner, not the grid.
    ui.results_model = new result_table_model(owner);
    QTableView *grid = ui.StringGrid_results = new result_grid_view(page);
    grid->setObjectName(QStringLiteral("StringGrid_results"));
    grid->setModel(ui.results_model);
    // The delegate asks the model for each row's kind and validity to pick the row colour and the
    // strike-out.
    grid->setItemDelegate(new result_cell_delegate(ui.results_model, grid));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Whole rows in one contiguous block: selected_rows relies on this to turn the selection into
    // a top row and a count.
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    // Fixed row heights: appending a row never measures the others.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The column after the titled ones is kept hidden; set_result_column_widths hides it again
    // when it sets the widths.
    grid->setColumnHidden(VALIDCOL, true);
    // With a custom policy the grid emits customContextMenuRequested instead of showing a menu;
    // the caller adds the actions to the returned menu and pops it up.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *menu = new QMenu(grid);
    menu->setObjectName(QStringLiteral("PopupMenuResults"));
    return menu;
}

// The button and header-field row below the table.
QWidget *build_result_bar(QWidget *page, ResultControls &ui)
{
    auto *Panel3 = new QWidget(page);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto *row = new QHBoxLayout(Panel3);
    row->setContentsMargins(4, 4, 4, 4);
    ui.btnresultsplay = named_button(Panel3, "btnresultsplay", QObject::tr("Start Recording Results"));
    ui.btnresultsstop = named_button(Panel3, "btnresultsstop", QObject::tr("Stop Recording Results"));
    ui.btnclear = named_button(Panel3, "btnclear", QObject::tr("Clear All Results"));
    // Stop starts disabled; the play and stop handlers swap the two, so only one of them is
    // enabled at a time.
    ui.btnresultsstop->setEnabled(false);
    row->addWidget(ui.btnresultsplay);
    row->addWidget(ui.btnresultsstop);
    row->addWidget(ui.btnclear);
    ui.ed_result_partno = named_edit(Panel3, row, "ed_result_partno", QObject::tr("Part- / Tool-No.:"));
    ui.ed_result_partname = named_edit(Panel3, row, "ed_result_partname", QObject::tr("Part-/Tool name:"));
    ui.ed_result_batch = named_edit(Panel3, row, "ed_result_batch", QObject::tr("Batch:"));
    ui.ed_result_comment = named_edit(Panel3, row, "ed_result_comment", QObject::tr("Comment:"));
    return Panel3;
}

// The scanned part number in the header row.
void build_scan_code(QWidget *Panel7, ResultControls &ui)
{
    // The "Scan Code:" caption starts hidden; ed_result_partnoChange shows it only while the part
    // number field is not empty.
    ui.xlb_result_comment = new QLabel(QObject::tr("Scan Code:"), Panel7);
    ui.xlb_result_comment->setObjectName(QStringLiteral("xlb_result_comment"));
    ui.xlb_result_comment->hide();
    ui.xlb_scancode = new QLabel(Panel7);
    ui.xlb_scancode->setObjectName(QStringLiteral("xlb_scancode"));
    // The two labels are placed only when Panel7 has a box layout, at positions 3 and 4 of it.
    if (auto *header = qobject_cast<QBoxLayout *>(Panel7->layout())) {
        header->insertWidget(3, ui.xlb_result_comment);
        header->insertWidget(4, ui.xlb_scancode);
    }
}

} // namespace

// Each connect comes after the builder that creates its sender, since the ResultControls pointers
// are null until then. CheckBox1, for example, exists only once build_sensor_diagnostics has run.
void TForm1::build_results_controls()
{
    ResultControls &ui = result_ui_;
    QMenu *menu = build_result_table(shell_ui_.TabSheet2, this, ui);
    QAction *del = menu->addAction(tr("Delete Selection"));
    del->setObjectName(QStringLiteral("Deleteselection1"));
    QAction *inv = menu->addAction(tr("Invalidate Selection"));
    inv->setObjectName(QStringLiteral("InvalidateSelection1"));
    connect(del, &QAction::triggered, this, &TForm1::Deleteselection1Click);
    connect(inv, &QAction::triggered, this, &TForm1::InvalidateSelection1Click);
    // The signal gives the position in viewport coordinates, so it is mapped from the viewport to
    // place the menu.
    connect(ui.StringGrid_results, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint &p) {
        menu->popup(result_ui_.StringGrid_results->viewport()->mapToGlobal(p));
    });

    QWidget *bar = build_result_bar(shell_ui_.TabSheet2, ui);
    connect(ui.btnresultsplay, &QPushButton::clicked, this, &TForm1::btnresultsplayClick);
    connect(ui.btnresultsstop, &QPushButton::clicked, this, &TForm1::btnresultsstopClick);
    connect(ui.btnclear, &QPushButton::clicked, this, &TForm1::btnclearClick);
    connect(ui.ed_result_partno, &QLineEdit::textChanged, this, &TForm1::ed_result_partnoChange);

    auto *page = new QVBoxLayout(shell_ui_.TabSheet2);
    page->setContentsMargins(0, 0, 0, 0);
    // The table takes all spare height, and the button bar stays at its own height below it.
    page->addWidget(ui.StringGrid_results, 1);
    page->addWidget(bar);

    build_scan_code(shell_ui_.Panel7, ui);

    // The result panel at the right edge of the chart area, which places it
    // (form1_chart.cpp).
    ui.ScrollBox_results = build_result_panel(curve_ui_.Panel4, ui.rlabel);
    place_graph_page();

    build_sensor_diagnostics(pages_.TabSheet9, ui);
    connect(ui.CheckBox1, &QCheckBox::clicked, this, &TForm1::CheckBox1Click);

    // Copies the unit string from the results status into the unit parameters.
    params_.units.ext_unit_string = results_.status.ext_unit_string;
}

void TForm1::set_stringgrid_header()
{
    // Returns without effect until build_results_controls has made the model.
    if (!result_ui_.results_model)
        return;
    QStringList titles;
    // One title per visible column, taken from Messages_ at 150 onward: column 2, for example,
    // gets Messages_[152].
    for (int c = 0; c < VALIDCOL; ++c)
        titles << Messages_[150 + c];
    result_ui_.results_model->set_titles(titles);
    // The widths are measured from these titles, so they are set after the titles.
    set_result_column_widths(result_ui_.StringGrid_results, titles);
    set_result_title_colours(result_ui_.StringGrid_results, shell_.cellcolor, shell_.cellfontcolor);
}

void TForm1::clear_results()
{
    if (!result_ui_.results_model)
        return;
    result_ui_.results_model->clear_results();
    // Clearing is followed by a fresh setting of the titles, widths and title colours.
    set_stringgrid_header();
}

void TForm1::btnclearClick()
{
    // Only a Yes answer to Messages_[7] clears; No or closing the box keeps the results.
    if (QMessageBox::question(this, messageBoxCaption(), Messages_[7], QMessageBox::Yes | QMessageBox::No) ==
        QMessageBox::Yes)
        clear_results();
}

void TForm1::Deleteselection1Click()
{
    if (!result_ui_.results_model->has_data())
        return;
    // With no selection and no current row, this is {-1, 0}, and delete_rows gets that unchanged.
    const auto [top, count] = selected_rows(result_ui_.StringGrid_results);
    result_ui_.results_model->delete_rows(top, count);
}

void TForm1::InvalidateSelection1Click()
{
    if (!result_ui_.results_model->has_data())
        return;
    const auto [top, count] = selected_rows(result_ui_.StringGrid_results);
    result_ui_.results_model->invalidate_rows(top, count);
    // The delegate strikes out rows that are no longer valid, so the viewport is repainted to show
    // it.
    result_ui_.StringGrid_results->viewport()->update();
}

void TForm1::btnresultsplayClick()
{
    // results_on records the state; the two buttons swap their enabled state to match it.
    results_.results_on = true;
    result_ui_.btnresultsplay->setEnabled(false);
    result_ui_.btnresultsstop->setEnabled(true);
}

void TForm1::btnresultsstopClick()
{
    results_.results_on = false;
    result_ui_.btnresultsplay->setEnabled(true);
    result_ui_.btnresultsstop->setEnabled(false);
}

void TForm1::ed_result_partnoChange()
{
    const QString text = result_ui_.ed_result_partno->text();
    // The scan code label mirrors the part number, and its caption shows only while there is text.
    result_ui_.xlb_result_comment->setVisible(!text.isEmpty());
    result_ui_.xlb_scancode->setText(text);
}

void TForm1::footswitch_validate_result()
{
    // The viewport is repainted only when validate_last_row returns true.
    if (result_ui_.results_model->validate_last_row())
        result_ui_.StringGrid_results->viewport()->update();
}

void TForm1::CheckBox1Click(bool checked)
{
    // Unchecking returns at once, so the temp_log_filename set earlier is left as it is.
    if (!checked)
        return;
    QString error;
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // An empty name counts as failure: the message gives the desktop path with temperature.csv and
    // the error text that rewrite_temp_log filled in.
    results_.temp_log_filename = rewrite_temp_log(desktop, &error);
    if (results_.temp_log_filename.isEmpty())
        QMessageBox::critical(this, messageBoxCaption(),
                              desktop + QStringLiteral("/temperature.csv: ") + error);
}
