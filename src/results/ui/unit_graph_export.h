#pragma once
// Window TForm_graph_export (single instance form_graph_export): the curve
// export. The actual curve as it stands when the window is shown goes
// through a template into a new workbook. Created at start-up and kept
// until the program ends; shown modally.
#include "results/graph_export.h"
#include "results/ui/export_window.h"

class TForm_graph_export : public ExportWindow {
    Q_OBJECT
public:
    explicit TForm_graph_export(QWidget *parent = nullptr);

    graph_export::GraphExport exporter; // the row list and report1

    void FormShow();
    void Button2Click();
    void FormClose();

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    void showBusyNotice();
    void closeBusyNotice();
};

extern TForm_graph_export *form_graph_export;
