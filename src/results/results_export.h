#pragma once
// The results export: every valid row of the result table becomes one row
// of the report table "ExportValues", converted by the types of the table's
// own columns, together with twelve report variables.
#include "platform/report_engine.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <array>
#include <memory>

class result_table_model;

// What the exports put into their report variables besides the rows.
struct ExportSources {
    QString language;    // program_language
    QDateTime now;       // "ExportDate"
    QString serial;      // caption of xlb_serial
    QString sensor_type; // caption of xlb_sensor_type
    QString comment, batch, partno, partname;
    QString unit_string;     // curve export only
    QString ext_unit_string; // curve export only
};

// Sets the variables both exports give their templates: "ExportDate",
// "SerialNumber", "SensorType", "Comment", "Batch", "Partno", "Partname".
void set_header_variables(ReportEngine &report, const ExportSources &sources);

namespace results_export {

constexpr int kValueCount = 43;

enum class column_type { integer, date, time, text, real };
// Type of each result-table column 0..42.
extern const std::array<column_type, kValueCount> export_column_types;

// Cell text to a report value as the table writes it: whole numbers,
// dates as year-month-day with '-', times as hours:minutes:seconds, reals
// with '.' as separator. A text that does not convert gives the empty text.
QVariant convert_cell(column_type type, const QString &text);

class TMyValues : public ReportRowValues<kValueCount> {
public:
    static const QStringList &columnNames();
};

// The export window's list and report engine, without the window.
class ResultsExport {
public:
    // A new row list from the table (only rows marked valid unless
    // invalidated is set) and a new report1. False when the list is empty.
    bool CreateList(const result_table_model &table, bool invalidated = false);
    // Registers the list as "ExportValues", allows overwriting and sets the
    // twelve variables. False when the list is empty.
    bool PrepareValues(const ExportSources &sources);
    // CreateList, PrepareValues and the engine's run from the template into
    // the output; false with the reason in errorString.
    bool exportTo(const result_table_model &table, const ExportSources &sources, const QString &templateFile,
                  const QString &outputFile);

    QList<TMyValues> list;
    std::unique_ptr<ReportEngine> report1;
    QString errorString;
};

} // namespace results_export
