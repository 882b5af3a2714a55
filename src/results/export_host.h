#pragma once
// What the export windows read from the rest of the program: the result
// table, the curves, the texts that go into the reports and the settings of
// the barcode mode and the Q-DAS export. The main window's side implements
// it; the windows do nothing while none is attached.
#include "results/curve_sets.h"
#include "results/qdas_export.h"
#include "results/results_export.h"

#include <QString>

#include <functional>

class result_table_model;

struct BarcodeExport {
    bool barcode_enable = false;
    bool bc_template = false;
    QString bc_template_path; // folder of the templates a scan names
    QString bc_excel_path;    // folder proposed for the workbooks
    QString date_time_format;
    QString scan_code; // the last scan that named a parameter file
};

class ExportHost {
public:
    virtual ~ExportHost() = default;
    virtual const result_table_model &result_table() const = 0;
    virtual const CurveSets &curve_sets() const = 0;
    // Header fields, sensor captions, units and the moment of the export.
    virtual ExportSources export_sources() const = 0;
    // Display unit factors of the torque and the second channel.
    virtual double unit_factor() const = 0;
    virtual double ext_unit_factor() const = 0;
    virtual BarcodeExport barcode_export() const = 0;
    virtual qdas_settings qdas() const = 0;
    virtual qdas_sources qdas_texts() const = 0;
    // Messages[index] of the main window.
    virtual QString message(int index) const = 0;
    // Opens a written workbook with the desktop's program for it; failed
    // runs on the GUI thread, at once or once the opener has given up, when
    // nothing could show it.
    virtual void open_document(const QString &path, std::function<void()> failed) = 0;
};
