#pragma once
// The curve export: every point of the actual torque/angle curve becomes one
// row of the report table "ExportValues", with nine report variables.
#include "platform/report_engine.h"
#include "results/curve_sets.h"
#include "results/results_export.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include <array>
#include <memory>

namespace graph_export {

constexpr int kValueCount = 7;

class TMyValues : public ReportRowValues<kValueCount> {
public:
    static const QStringList &columnNames();
};

// Step column: the point's label read as a whole number, plus 1; 0 for a
// label that is no number.
int step_of_label(const QString &label);

// The rows of the actual curve: torque and second channel in the display
// units, speed and power lined up with the torque points and empty where
// they have no value.
QList<TMyValues> curve_rows(const CurveSets &sets, double unit_factor, double ext_unit_factor);

// The curve export window's list and engine: built once per showing.
class GraphExport {
public:
    // A new list from the curves and a new report1; false when empty.
    bool CreateList(const CurveSets &sets, double unit_factor, double ext_unit_factor);
    // Registers the list, allows overwriting, sets the nine variables and
    // runs the template into the output; false with the reason.
    bool exportTo(const ExportSources &sources, const QString &templateFile, const QString &outputFile);
    void clear();

    QList<TMyValues> list;
    std::unique_ptr<ReportEngine> report1;
    QString errorString;
};

} // namespace graph_export
