#pragma once
// The controller link's core as a connected program runs it, for the fuzz
// targets: answers go to the parameter tables, status answers and result
// frames through their parsers to the result table, live samples into the
// curve sets. Nothing is written to disk and no window is shown.
#include "app/unwired.h"
#include "link/answer_parser.h"
#include "link/live_samples.h"
#include "link/param_state.h"
#include "link/result_dispatch.h"
#include "link/status_answer.h"
#include "results/curve_sets.h"
#include "results/result_table_model.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

// Ends the run as a crash when a property of the output does not hold.
#define FUZZ_CHECK(cond)                                                                                     \
    do {                                                                                                     \
        if (!(cond))                                                                                         \
            std::abort();                                                                                    \
    } while (0)

inline QByteArray fuzz_bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The input as a file named name in a folder that lives as long as the run,
// for the parsers that read files; empty when it cannot be written.
inline QString fuzz_file(const QString &name, const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(fuzz_bytes(data, size)) != qint64(size))
        return {};
    return path;
}

// Torque texts as the window makes them: the unit state of the parameter
// tables, with the calibration values the answers left there.
inline result_formats fuzz_formats(UnitState &units)
{
    result_formats fmt;
    fmt.torque = [&units](double v) { return units.get_torque_string_value(v); };
    fmt.ext_torque = [&units](double v) { return units.get_ext_torque_string_value('T', v); };
    fmt.unit_string = units.unit_string;
    fmt.torque_unit = [](int i) { return unit_entry{QStringLiteral("Nm"), double(i)}; };
    fmt.force_unit = [](int i) { return unit_entry{QStringLiteral("N"), double(i)}; };
    fmt.message = [](int i) { return QString::number(i); };
    return fmt;
}

struct FuzzLink : Unwired {
    LinkState link;
    ParamState params;
    status_state status;
    result_table_model table;
    LiveSampleState live;
    CurveRecording rec;
    CurveSets sets;

    FuzzLink()
    {
        link.param_answers = &params;
        link.results = this;
        link.curves = this;
        link.reports = this;
        rec.graph_on = true;
        params.units.select_unit(3);
    }

    void parse_results_cmd(const QByteArray &frame) override
    {
        status_context ctx;
        ctx.program_name = [this](int p) {
            return p >= 0 && p < int(params.program_names.size()) ? params.program_names[size_t(p)]
                                                                  : QString();
        };
        ::parse_results_cmd(frame, status, ctx, fuzz_formats(params.units));
    }
    void parse_result_dataset(const QByteArray &frame) override
    {
        result_settings settings;
        settings.results_on = true;
        result_sinks sinks;
        sinks.table = &table;
        dispatch_result(frame, settings, fuzz_formats(params.units), QStringLiteral("A"), sinks);
    }
    void graph_sample(const QByteArray &frame) override { parse_live_sample(frame, live, rec, sets); }
};
