/*
 * Takes one controller frame and, when its second byte marks a result, passes it through
 * forwarding, the sequencer, the result table and the daily log, each switched by its setting,
 * collecting what happened in a result_outcome. The daily log goes through a backlog object that
 * writes lines or keeps them waiting. take_round copies each round's report into the outcome and
 * starts the converter for every log that took lines. The three other entry points run a backlog
 * round without a new frame: a plain retry, or naming the lines held for the serial answer, either
 * by that answer or by each frame's own serial.
 */
#include "link/result_dispatch.h"

#include "common/number_format.h"
#include "link/converter_launch.h"
#include "link/daily_result_log.h"
#include "link/log_backlog.h"
#include "link/result_number_text.h"
#include "link/status_codes.h"
#include "results/result_table_model.h"

namespace {

// After lines went to a log: the converter turns the whole day's log into
// its workbook, when the second save is on.
void start_converter(const result_settings &settings, result_sinks &sinks, const QString &log,
                     result_outcome &out)
{
    // Zero or below means no second save: no converter starts and converter_started stays false.
    if (settings.auto_save_2nd <= 0)
        return;
    // With several logs in one round, each call overwrites converter_args and converter_started,
    // so the outcome keeps only the last start's.
    out.converter_args =
        converter_launch::arguments(log, settings.auto_save_2nd_path, settings.auto_save_2nd_template);
    out.converter_started = sinks.start_converter
                                ? sinks.start_converter(sinks.program_folder, out.converter_args)
                                : converter_launch::start(sinks.program_folder, out.converter_args);
}

// What the waiting lines' round did, and a converter for every log that
// took lines.
void take_round(const daily_result_log::backlog::outcome &round, const result_settings &settings,
                result_sinks &sinks, result_outcome &out)
{
    out.log_written = round.written;
    out.log_error = round.error;
    out.log_caught_up = round.caught_up;
    out.log_kept_error = round.kept_error;
    out.log_written_to = round.written_to;
    out.log_more = round.more;
    // Counted after the round, so it holds what still waits; 0 when no backlog is kept.
    out.log_waiting = int(sinks.log_backlog ? sinks.log_backlog->size() : 0);
    // An error path wins over a written log, and otherwise the last log written is named. When the
    // round gives neither, log_path keeps what the caller set, as dispatch_result does for a log
    // named by the serial.
    if (!round.error_path.isEmpty())
        out.log_path = round.error_path;
    else if (!round.written_to.isEmpty())
        out.log_path = round.written_to.last();
    for (const QString &log : round.written_to)
        start_converter(settings, sinks, log, out);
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
    // From here on the frame counts as a result, even when every sink is switched off.
    out.accepted = true;

    if (settings.zorvo) {
        // The raw frame goes out before parsing, so forwarding does not depend on its fields being
        // readable.
        sinks.ports->forward(frame);
        out.forwarded = true;
    }

    const result_record rec = parse_result_record(frame);
    out.record = rec;
    // Made even for a frame without a second channel. make_result_row leaves it out then; the
    // fallback writes ten significant digits and no decimals.
    const QString ext_max_text = ext_format ? ext_format(rec.ext_max) : formatFixed(rec.ext_max, 10, 0);

    if (settings.seq_started)
        sinks.sequencer->add_seq_screw_result(rec, status_codes::status_text(fmt, rec.result, rec.step));

    if (settings.results_on && sinks.table) {
        // Row numbers follow the table's current count: with 4 rows the new one is numbered 5.
        const int r = sinks.table->result_count() + 1;
        sinks.table->append_row(make_result_row(rec, r, now, settings.header, fmt, ext_max_text, ext_unit,
                                                settings.footswitch_mode == 5));
        out.row_added = true;
    }

    if (settings.auto_save_results > 0) {
        // Lines that wait for this log go out first; when this one cannot be
        // written either, it waits behind them. Before the serial answer the
        // line waits for it: the log is named after it. The answer may be
        // blank; that names a log too.
        daily_result_log::backlog no_backlog;
        // Without a kept backlog, a local one lives only for this call.
        daily_result_log::backlog &log = sinks.log_backlog ? *sinks.log_backlog : no_backlog;
        const QByteArray line = make_daily_log_line(rec, now, settings.header, fmt);
        // Before the serial answer the line goes in unnamed, with the folder, the date, the
        // frame's serial and a maker that rebuilds it in a later format. The maker copies rec, now
        // and header, so it outlives this call.
        if (!settings.sensor_serial) {
            const result_header header = settings.header;
            take_round(log.append_unnamed({{},
                                           line,
                                           settings.auto_save_results_path,
                                           now.date(),
                                           rec.serial,
                                           [rec, now, header](const result_formats &f) {
                                               return make_daily_log_line(rec, now, header, f);
                                           }}),
                       settings, sinks, out);
        } else {
            // With the serial known, the path is fixed now from folder, serial and date. It stays
            // in log_path unless the round reports an error path or a written log.
            out.log_path = daily_result_log::file_path(settings.auto_save_results_path,
                                                       *settings.sensor_serial, now.date());
            take_round(log.append(out.log_path, line), settings, sinks, out);
        }
    }
    return out;
}

result_outcome retry_daily_log(const result_settings &settings, result_sinks &sinks)
{
    result_outcome out;
    // An absent or empty backlog gives a default outcome and no converter start.
    if (sinks.log_backlog && !sinks.log_backlog->empty())
        take_round(sinks.log_backlog->retry(), settings, sinks, out);
    return out;
}

result_outcome name_daily_log_lines(const result_settings &settings, result_sinks &sinks,
                                    const QString &serial, const result_formats &fmt)
{
    result_outcome out;
    // Without a kept backlog nothing waits to be named, and the outcome stays default.
    if (sinks.log_backlog)
        take_round(sinks.log_backlog->name(serial, &fmt), settings, sinks, out);
    return out;
}

result_outcome name_daily_log_lines_by_frame(const result_settings &settings, result_sinks &sinks)
{
    result_outcome out;
    if (sinks.log_backlog)
        take_round(sinks.log_backlog->name_by_frame_serial(), settings, sinks, out);
    return out;
}
