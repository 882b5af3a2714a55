/*
 * Connects the main window's Results and Graph pages to the cursor, values, export and Q-DAS
 * windows. build_controls adds the export and values buttons and wires their clicks to the
 * handlers here, and each handler forwards to its window only when that window's pointer is set.
 * The handlers that lay out panels or start an export first call attach_windows, so windows
 * created after the main window point at their curve sets, units, chart and this object before
 * use. The ExportHost side gives the export windows read access to the result table, curves,
 * units, settings and the texts typed on the Results page.
 */
#include "results/ui/result_windows.h"
#include "app/caption.h"

#include "app/ui/unit_about.h"
#include "app/ui/unit_main.h"
#include "platform/paths.h"
#include "results/result_table_model.h"
#include "results/ui/result_panel.h"
#include "results/ui/unit_cursor.h"
#include "results/ui/unit_export.h"
#include "results/ui/unit_graph_export.h"
#include "results/ui/unit_qs.h"
#include "results/ui/unit_values.h"
#include "results/value_panels.h"
#include "sequencer/scanner.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

namespace {

// Creates a named button with a tooltip as a child of parent; the caller places it in a layout.
QPushButton *make_button(QWidget *parent, const char *name, const QString &text, const QString &hint)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    return b;
}

// Reports a press of the right button; a left click stays a click.
class RightPress : public QObject {
public:
    RightPress(QObject *parent, ResultWindows &windows) : QObject(parent), windows(windows) {}
    // Returns false, so the press still reaches the button and its own click handling goes on as
    // usual.
    bool eventFilter(QObject *, QEvent *e) override
    {
        // Every press is reported, whichever button; btn_valuesMouseDown acts only on the right
        // one.
        if (e->type() == QEvent::MouseButtonPress)
            windows.btn_valuesMouseDown(static_cast<QMouseEvent *>(e)->button());
        return false;
    }

private:
    ResultWindows &windows;
};

// Gives an empty string when the field was never created, so the export texts stay empty instead
// of reading through a null pointer.
QString text_of(const QLineEdit *edit)
{
    return edit ? edit->text() : QString();
}

QString caption_of(const QLabel *label)
{
    return label ? label->text() : QString();
}

} // namespace

// Each page gets its buttons only if its anchor exists: nothing on the Results page without
// btnclear, nothing on the Graph page without Panel2.
void ResultWindows::build_controls()
{
    ResultControls &results = form.result_ui();
    CurveControls &curves = form.curve_ui();
    // Results page: the export buttons follow the clear button.
    if (results.btnclear) {
        QWidget *bar = results.btnclear->parentWidget();
        auto *row = qobject_cast<QBoxLayout *>(bar->layout());
        auto *btnexport = make_button(bar, "btnexport", QObject::tr("Export"), QObject::tr("Export Results"));
        auto *btnqdas = make_button(bar, "btnqdas", QObject::tr("Q-DAS"), QObject::tr("Export Results"));
        // Both export buttons start disabled and this method never enables them.
        btnexport->setEnabled(false);
        btnqdas->setEnabled(false);
        // The buttons go right after btnclear: with btnclear at index 2 they land at 3 and 4. If
        // btnclear is not in the row, indexOf gives -1 and they go first. Without a box layout
        // they stay unplaced children of the bar.
        const int at = row ? row->indexOf(results.btnclear) + 1 : 0;
        if (row) {
            row->insertWidget(at, btnexport);
            row->insertWidget(at + 1, btnqdas);
        }
        // With form as the context object, these connections end when form is destroyed.
        QObject::connect(btnexport, &QPushButton::clicked, &form, [this] { btnexportClick(); });
        QObject::connect(btnqdas, &QPushButton::clicked, &form, [this] { btnqdasClick(); });
        results.btnexport = btnexport;
        results.btnqdas = btnqdas;
    }
    // Graph page: the curve export beside the curve file buttons, the values
    // button at the end of the bar, below the value panels.
    if (curves.Panel2) {
        auto *bar = qobject_cast<QBoxLayout *>(curves.Panel2->layout());
        auto *excel =
            make_button(curves.Panel2, "btnsaveExcel", QObject::tr("Excel"), QObject::tr("Export Graph"));
        excel->setEnabled(false);
        btn_values = make_button(curves.Panel2, "btn_values", QObject::tr("Values"),
                                 QObject::tr("Show additional values"));
        if (bar) {
            // Without BtnSave the Excel button is put at the end, and addWidget then appends the
            // values button after it.
            const int at = curves.BtnSave ? bar->indexOf(curves.BtnSave) + 1 : bar->count();
            bar->insertWidget(at, excel);
            bar->addWidget(btn_values);
        }
        QObject::connect(excel, &QPushButton::clicked, &form, [this] { btnsaveExcelClick(); });
        QObject::connect(btn_values, &QPushButton::clicked, &form, [this] { btn_valuesClick(); });
        // The filter is a child of the button and is deleted with it.
        btn_values->installEventFilter(new RightPress(btn_values, *this));
        curves.btnsaveExcel = excel;
    }
}

// Runs again on every call. For the cursor window this means a new CursorModel each time, which
// resets its position and curve choice.
void ResultWindows::attach_windows()
{
    if (form_cursor)
        form_cursor->attach(&form.curves().sets, form.curves().units, form.curve_ui().chart_view);
    if (form_values)
        form_values->attach(&form, &form.settings().visible_values_values, form.shell_ui().Panel7);
    if (form_export)
        form_export->attach(this);
    if (form_graph_export)
        form_graph_export->attach(this);
    if (form_qs)
        form_qs->attach(this);
}

// ---- CursorAndValues ----

void ResultWindows::Chart1ClickSeries(int series, int index)
{
    if (form_cursor)
        form_cursor->Chart1ClickSeries(series, index);
}

void ResultWindows::view_changed()
{
    if (form_cursor)
        form_cursor->refresh();
}

void ResultWindows::unit_changed()
{
    if (form_cursor)
        form_cursor->refresh();
}

void ResultWindows::show_value_items()
{
    attach_windows();
    // One slot per result label: the slot holds the label's parent group box, or null if the label
    // is missing or its parent is not a QGroupBox.
    std::array<QGroupBox *, 42> panels{};
    const auto &labels = form.result_ui().rlabel;
    for (size_t i = 0; i < panels.size(); ++i)
        panels[i] = labels[i] ? qobject_cast<QGroupBox *>(labels[i]->parentWidget()) : nullptr;
    // The same mask decides which panels are laid out and the client height the results scroll box
    // is fitted to.
    const uint64_t mask = uint64_t(form.settings().visible_values_main);
    layout_value_panels(panels, mask);
    fit_result_panel(form.result_ui().ScrollBox_results, value_panel_layout(mask).client_height());
}

void ResultWindows::reference_wiped()
{
    if (form_cursor)
        form_cursor->reference_wiped();
}

void ResultWindows::btn_valuesClick()
{
    if (!form_values)
        return;
    // A toggle: the button closes the values window if it is visible and shows it otherwise.
    if (form_values->isVisible())
        form_values->close();
    else
        form_values->show();
}

// A right press shows the values window in place of the main window; the left button goes through
// btn_valuesClick instead.
void ResultWindows::btn_valuesMouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton && form_values)
        form_values->show_instead_of_main();
}

// ---- Exports ----

void ResultWindows::init_export_dialogs()
{
    attach_windows();
    // The templates folder beside the program and the user's documents folder are handed to the
    // export dialogs.
    if (form_export)
        form_export->init_dialogs(paths::findInProgramFolder(QStringLiteral("templates")),
                                  paths::documentsFolder());
}

// Only cell (0,0) is checked, so an empty first cell counts as no data even if later rows hold
// results. In that case message 6 is shown and false is returned.
bool ResultWindows::table_has_rows()
{
    attach_windows();
    if (!form.result_ui().results_model->cell(0, 0).isEmpty())
        return true;
    QMessageBox::warning(&form, messageBoxCaption(), message(6));
    return false;
}

void ResultWindows::btnexportClick()
{
    if (table_has_rows() && form_export)
        form_export->exec();
}

void ResultWindows::btnqdasClick()
{
    if (table_has_rows() && form_qs)
        form_qs->export_values();
}

void ResultWindows::btnsaveExcelClick()
{
    attach_windows();
    // The graph export depends only on series 1 of the curve sets; if it is empty, the same
    // message 6 as the result exports is shown.
    if (form.curves().sets.series(1).isEmpty()) {
        QMessageBox::warning(&form, messageBoxCaption(), message(6));
        return;
    }
    if (form_graph_export)
        form_graph_export->exec();
}

// ---- ExportHost ----

const result_table_model &ResultWindows::result_table() const
{
    return *form.result_ui().results_model;
}

const CurveSets &ResultWindows::curve_sets() const
{
    return form.curves().sets;
}

ExportSources ResultWindows::export_sources() const
{
    const ResultControls &r = form.result_ui();
    ExportSources s;
    s.language = form.settings().program_language;
    // The time is taken on every call, so each export gets the moment it asked.
    s.now = QDateTime::currentDateTime();
    // The serial label's text is used if the label exists; otherwise the value stored in the link
    // state.
    s.serial = form.link_ui().xlb_serial ? form.link_ui().xlb_serial->text() : form.link().xlb_serial;
    s.sensor_type = caption_of(form.link_ui().xlb_sensor_type);
    s.comment = text_of(r.ed_result_comment);
    s.batch = text_of(r.ed_result_batch);
    s.partno = text_of(r.ed_result_partno);
    s.partname = text_of(r.ed_result_partname);
    s.unit_string = form.curves().units->unit_string;
    s.ext_unit_string = form.curves().units->ext_unit_string;
    return s;
}

double ResultWindows::unit_factor() const
{
    return form.curves().units->unit_factor;
}

double ResultWindows::ext_unit_factor() const
{
    return form.curves().units->ext_unit_factor;
}

BarcodeExport ResultWindows::barcode_export() const
{
    const Settings &s = form.settings();
    // The braces fill BarcodeExport in its member order; the last member is the scanner's current
    // code.
    return {s.barcode_enable, s.bc_template,      s.bc_template_path,
            s.bc_excel_path,  s.date_time_format, form.parts().scanner->scan_code()};
}

qdas_settings ResultWindows::qdas() const
{
    const Settings &s = form.settings();
    qdas_settings q;
    q.config = s.qs_config;
    q.qs_path = s.qs_path;
    q.qs_comment = s.qs_comment;
    q.qs_format = s.qs_format;
    return q;
}

qdas_sources ResultWindows::qdas_texts() const
{
    // Reuses export_sources so both exports carry the same texts; the time it takes is not passed
    // on.
    const ExportSources e = export_sources();
    qdas_sources q;
    q.partno = e.partno;
    q.partname = e.partname;
    q.comment = e.comment;
    q.batch = e.batch;
    q.sensor_type = e.sensor_type;
    q.serial = e.serial;
    q.unit_string = e.unit_string;
    // The company is the about window's fourth label, or empty if the window or that label is
    // missing.
    q.company = form_about && form_about->xLabel[3] ? form_about->xLabel[3]->text() : QString();
    return q;
}

// The failure kind is discarded; failed is called with no arguments.
void ResultWindows::open_document(const QString &path, std::function<void()> failed)
{
    // The opener of Help > "Manual": it reads xdg-open's answer.
    form.document_opener().open(path, [failed](DocumentOpener::Failure) { failed(); });
}

QString ResultWindows::message(int index) const
{
    return form.message_text(index);
}
