#pragma once
// The cursor and values windows and the workbook and Q-DAS exports as the
// main window reaches them: the chart's clicks and view changes, the unit
// change, the value panels' layout, the export buttons and the posted
// export messages. It also tells the export windows what they export.
#include "results/cursor_and_values.h"
#include "results/export_host.h"
#include "results/exports.h"

#include <Qt>

class TForm1;
class QPushButton;

class ResultWindows : public CursorAndValues, public Exports, private ExportHost {
public:
    explicit ResultWindows(TForm1 &form) : form(form) {}

    // The buttons btnexport and btnqdas (Results page), btnsaveExcel and
    // btn_values (Graph page), once the pages stand.
    void build_controls();

    // CursorAndValues.
    void Chart1ClickSeries(int series, int index) override;
    void view_changed() override;
    void unit_changed() override;
    void show_value_items() override;
    void reference_wiped() override;
    // Exports.
    void init_export_dialogs() override;
    void btnexportClick() override;
    void btnqdasClick() override;

    void btnsaveExcelClick();
    void btn_valuesClick();
    void btn_valuesMouseDown(Qt::MouseButton button);

private:
    // Points the windows (created after the main window) at their sources.
    void attach_windows();
    // The first row of the result table holds a result; else "No data to
    // export!".
    bool table_has_rows();

    // ExportHost.
    const result_table_model &result_table() const override;
    const CurveSets &curve_sets() const override;
    ExportSources export_sources() const override;
    double unit_factor() const override;
    double ext_unit_factor() const override;
    BarcodeExport barcode_export() const override;
    qdas_settings qdas() const override;
    qdas_sources qdas_texts() const override;
    QString message(int index) const override;
    void open_document(const QString &path, std::function<void()> failed) override;

    TForm1 &form;
    QPushButton *btn_values = nullptr;
};
