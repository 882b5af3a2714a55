#include "link/result_dispatch.h"

#include "common/number_format.h"
#include "link/converter_launch.h"
#include "link/daily_result_log.h"
#include "link/result_number_text.h"
#include "link/status_codes.h"
#include "results/result_table_model.h"

namespace {

// After a line went out: the converter turns the whole day's log into its
// workbook, when the second save is on.
void start_converter(const result_settings &settings, result_sinks &sinks, result_outcome &out)
{
    if (settings.auto_save_2nd <= 0)
        return;
    out.converter_args = converter_launch::arguments(out.log_path, settings.auto_save_2nd_path,
                                                     settings.auto_save_2nd_template);
    out.converter_started = sinks.start_converter
                                ? sinks.start_converter(sinks.program_folder, out.converter_args)
                                : converter_launch::start(sinks.program_folder, out.converter_args);
}

} // namespace

result_outcome dispatch_result(const QByteArray &frame, const result_settings &settings,
                               const result_formats &fmt, const QString &ext_unit, result_sinks &sinks,
                               const QDateTime &now, const std::function<QString(double)> &ext_format)
{
    result_outcome out;
    // Dates and decimals are written explicitly below, never from the locale.
    if (!is_result_frame(frame))
        return out;
    out.accepted = true;

    if (settings.zorvo) {
        sinks.ports->forward(frame);
        out.forwarded = true;
    }

    const result_record rec = parse_result_record(frame);
    out.record = rec;
    const QString ext_max_text = ext_format ? ext_format(rec.ext_max) : formatFixed(rec.ext_max, 10, 0);

    if (settings.seq_started)
        sinks.sequencer->add_seq_screw_result(rec, status_codes::status_text(fmt, rec.result, rec.step));

    if (settings.results_on && sinks.table) {
        const int r = sinks.table->result_count() + 1;
        sinks.table->append_row(make_result_row(rec, r, now, settings.header, fmt, ext_max_text, ext_unit,
                                                settings.footswitch_mode == 5));
        out.row_added = true;
    }

    if (settings.auto_save_results > 0) {
        out.log_path =
            daily_result_log::file_path(settings.auto_save_results_path, settings.sensor_serial, now.date());
        // Lines that wait from earlier results go out first; when this one
        // cannot be written either, it waits behind them.
        daily_result_log::backlog no_backlog;
        daily_result_log::backlog &log = sinks.log_backlog ? *sinks.log_backlog : no_backlog;
        const auto written = log.append(out.log_path, make_daily_log_line(rec, now, settings.header, fmt));
        out.log_written = written.written;
        out.log_error = written.error;
        out.log_caught_up = written.caught_up;
        out.log_kept_error = written.kept_error;
        out.log_waiting = int(sinks.log_backlog ? log.size() : 0);
        if (written.written)
            start_converter(settings, sinks, out);
    }
    return out;
}

result_outcome retry_daily_log(const result_settings &settings, result_sinks &sinks)
{
    result_outcome out;
    if (!sinks.log_backlog || sinks.log_backlog->empty())
        return out;
    const auto written = sinks.log_backlog->retry();
    out.log_written = written.written;
    out.log_error = written.error;
    out.log_caught_up = written.caught_up;
    out.log_kept_error = written.kept_error;
    out.log_waiting = int(sinks.log_backlog->size());
    // Written: the file the lines went to, for the converter. Not: the file
    // of the oldest line still waiting, which the error is about.
    out.log_path = written.written ? written.last_path : sinks.log_backlog->waiting().front().path;
    if (written.written)
        start_converter(settings, sinks, out);
    return out;
}
