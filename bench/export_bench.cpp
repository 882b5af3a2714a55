// Exporting a result table of growing length, all rows valid: the Q-DAS
// export with every characteristic on and the results workbook export
// through the shipped template. Prints seconds; both should grow linearly.
#include "common/number_format.h"
#include "link/result_frame.h"
#include "results/qdas_export.h"
#include "results/result_table_model.h"
#include "results/results_export.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void fill(result_table_model &table, int rows)
{
    result_formats fmt;
    fmt.torque = [](double v) { return formatFixed(v, 6, 3); };
    fmt.unit_string = QStringLiteral("Nm");
    const result_header header{QStringLiteral("P-100"), QStringLiteral("Housing cover"),
                               QStringLiteral("Batch 2024/05"), QString()};
    const QDateTime start(QDate(2024, 5, 17), QTime(6, 0));
    for (int n = 1; n <= rows; ++n) {
        result_record rec;
        rec.serial = QStringLiteral("SN0000000042");
        // n % 7 is nonzero for six rows in seven, which get result 1; rows 7, 14, 21 and so on get
        // 23.
        rec.result = n % 7 ? 1 : 23;
        rec.step = 3;
        // Cycles through 1000 values: n = 1 gives 10.001, n = 999 gives 10.999, n = 1000 wraps
        // back to 10.000.
        rec.torque[16] = 10 + (n % 1000) * 0.001;
        rec.angle[16] = 90 + n % 360;
        rec.time[16] = 0.8;
        for (int k = 0; k < 8; ++k) {
            rec.torque[size_t(k)] = k + (n % 100) * 0.01;
            rec.angle[size_t(k)] = 10.0 * k;
            rec.time[size_t(k)] = 0.1 * k;
        }
        // Each row is stamped n seconds after the start, so no two rows share a time.
        table.append_row(make_result_row(rec, n, start.addSecs(n), header, fmt, {}, {}, false));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString templ = QStringLiteral(SPINDORA_SOURCE_DIR "/assets/templates/Export.xlsx");
    // Each size doubles the last, so linear growth shows as each time roughly doubling.
    for (int rows : {5000, 10000, 20000}) {
        // A fresh directory per size holds both exports and is removed when the iteration ends.
        QTemporaryDir dir;
        result_table_model table;
        fill(table, rows);

        qdas_settings settings;
        settings.qs_path = dir.path();
        // Every Q-DAS config field is switched on through the pointer qs_config_field returns for
        // its index.
        for (int f = 0; f < qs_config_field_count; ++f)
            *qs_config_field(settings.config, f) = 1;
        qdas_sources texts;
        texts.partno = QStringLiteral("P-100");
        texts.unit_string = QStringLiteral("Nm");
        QElapsedTimer timer;
        timer.start();
        const qdas_outcome o = export_qdas(settings, texts, table);
        const double qdas = timer.nsecsElapsed() / 1e9;
        // Any status other than Exported stops the run with exit code 1, before the workbook is
        // timed.
        if (o.status != qdas_outcome::Exported) {
            std::fprintf(stderr, "Q-DAS: %s\n", qPrintable(o.error));
            return 1;
        }

        // Restarted so the workbook figure leaves out the Q-DAS export's time.
        timer.restart();
        results_export::ResultsExport ex;
        if (!ex.exportTo(table, {}, templ, dir.filePath(QStringLiteral("out.xlsx")))) {
            std::fprintf(stderr, "workbook: %s\n", qPrintable(ex.errorString));
            return 1;
        }
        const double workbook = timer.nsecsElapsed() / 1e9;
        std::printf("%6d rows: Q-DAS %.3f s, workbook %.3f s\n", rows, qdas, workbook);
    }
    return 0;
}
