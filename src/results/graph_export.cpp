/*
 * Turns the actual curves into report rows, one row for each torque/angle point of series 1. Each
 * row takes time from series 2, speed and power looked up through speed_power_align over series 2,
 * 5 and 9, and the second channel from series 13. GraphExport keeps the rows and a report engine.
 * CreateList must run before exportTo, which registers the table and variables and then runs the
 * template.
 */
#include "results/graph_export.h"

#include "common/str_convert.h"
#include "results/speed_power_align.h"

namespace graph_export {

const QStringList &TMyValues::columnNames()
{
    static const QStringList names{QStringLiteral("Torque"), QStringLiteral("Angle"), QStringLiteral("Time"),
                                   QStringLiteral("Speed"),  QStringLiteral("Power"), QStringLiteral("Trq2"),
                                   QStringLiteral("Step")};
    return names;
}

int step_of_label(const QString &label)
{
    int step = 0;
    // A label "3" gives 4. The INT_MAX check keeps the + 1 from overflowing, and any label that
    // does not parse gives 0.
    if (!parseDecimalInt(label, step) || step == INT_MAX)
        return 0;
    return step + 1;
}

QList<TMyValues> curve_rows(const CurveSets &sets, double unit_factor, double ext_unit_factor)
{
    const CurveSeries &s1 = sets.series(1), &s2 = sets.series(2), &s5 = sets.series(5), &s9 = sets.series(9),
                      &s13 = sets.series(13);
    const SpeedPowerAlign align = speed_power_align(s2, s5, s9);
    const QVariant empty = QString();
    QList<TMyValues> rows;
    rows.reserve(s1.count());
    // One row object is reused: all seven columns are overwritten on each pass before the append
    // copies it into the list.
    TMyValues row;
    for (int p = 0; p < s1.count(); ++p) {
        row.values[0] = s1.ys[p] * unit_factor;
        row.values[1] = s1.xs[p];
        // The other series are matched to series 1 by index p; a shorter series leaves empty cells
        // instead of reading past its end.
        row.values[2] = p < s2.count() ? QVariant(s2.xs[p]) : empty;
        // A negative index from the alignment means that no speed or power value belongs to this
        // torque point.
        const int speed = align.speedIndex(p), power = align.powerIndex(p);
        row.values[3] = speed >= 0 ? QVariant(s5.ys[speed]) : empty;
        row.values[4] = power >= 0 ? QVariant(s9.ys[power]) : empty;
        row.values[5] = p < s13.count() ? QVariant(s13.ys[p] * ext_unit_factor) : empty;
        row.values[6] = step_of_label(p < s1.labels.size() ? s1.labels[p] : QString());
        rows.append(row);
    }
    return rows;
}

bool GraphExport::CreateList(const CurveSets &sets, double unit_factor, double ext_unit_factor)
{
    // Each call starts a fresh engine, so the tables and variables of an earlier export are
    // dropped.
    report1 = std::make_unique<ReportEngine>();
    errorString.clear();
    list = curve_rows(sets, unit_factor, ext_unit_factor);
    if (list.isEmpty())
        errorString = QStringLiteral("The curve holds no point.");
    return !list.isEmpty();
}

bool GraphExport::exportTo(const ExportSources &s, const QString &templateFile, const QString &outputFile)
{
    // This also refuses after clear(), which drops both the list and the engine.
    if (list.isEmpty() || !report1) {
        errorString = QStringLiteral("The curve holds no point.");
        return false;
    }
    if (templateFile.trimmed().isEmpty()) {
        errorString = QStringLiteral("No template is chosen.");
        return false;
    }
    report1->AddTable(QStringLiteral("ExportValues"), list);
    report1->AllowOverwritingFiles = true;
    set_header_variables(*report1, s);
    report1->SetValue(QStringLiteral("Unit"), s.unit_string);
    report1->SetValue(QStringLiteral("unit2ndtorque"), s.ext_unit_string);
    if (!report1->Run(templateFile, outputFile)) {
        errorString = report1->errorString();
        return false;
    }
    return true;
}

void GraphExport::clear()
{
    list.clear();
    report1.reset();
}

} // namespace graph_export
