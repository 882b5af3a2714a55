#pragma once
// Window Tform_export (single instance form_export): the results export.
// Every valid row of the result table goes through a template into a new
// workbook; in barcode mode a scanned code names the template and the file.
// Created at start-up and kept until the program ends; shown modally.
#include "results/results_export.h"
#include "results/ui/export_window.h"

class QCheckBox;

class Tform_export : public ExportWindow {
    Q_OBJECT
public:
    explicit Tform_export(QWidget *parent = nullptr);

    QCheckBox *cb_invalidated;              // never shown: invalid rows stay out
    results_export::ResultsExport exporter; // the row list and report1

    // Where the template picker and the save dialog start.
    void init_dialogs(const QString &templates_folder, const QString &documents_folder);

    void FormShow();
    void Button2Click();
    // The barcode mode's export, run once the window is up.
    void barcode_export();

protected:
    void showEvent(QShowEvent *e) override;

private:
    // Builds the rows, fills the template into file; Messages[9] on failure.
    bool exportTo(const QString &templateFile, const QString &file);
};

extern Tform_export *form_export;
