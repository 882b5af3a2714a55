// The main window's side of the daily result log's waiting lines: the
// notices, the status bar while lines wait, the retry of the 100 ms tick,
// keeping what still waits at the close and writing it after the next start.
#include "app/caption.h"
#include "app/ui/unit_main.h"

#include "app/ui/notice_window.h"
#include "app/ui/status_bar.h"
#include "common/log_damage.h"
#include "common/win1252.h"
#include "link/kept_log_lines.h"
#include "link/log_backlog.h"
#include "link/result_dispatch.h"
#include "platform/paths.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace {

QString folder_of(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).path());
}

} // namespace

void TForm1::report_daily_log(const result_outcome &out, const QString &also)
{
    // The result stays in the table and its line waits; the notices are not
    // modal, so the link goes on. The user hears once that lines wait and
    // once that they went out; the status bar says what waits meanwhile.
    const daily_result_log::backlog &log = results_.log_backlog;
    show_log_waiting();
    warn_once(out.log_kept_error);
    results_.log_more = out.log_more;
    QString text;
    if (!out.log_error.isEmpty()) {
        results_.log_error = out.log_path + QStringLiteral(": ") + out.log_error;
        if (!results_.log_waiting_told) {
            results_.log_waiting_told = true;
            text = results_.log_kept_restored && log.kept() > 0
                       ? tr("Results that waited when the program was last closed still wait for the folder "
                            "%1. They are written, in their order, as soon as it can be written.")
                             .arg(folder_of(out.log_path))
                       : tr("Results wait for the daily result log. They are written, in their order, as "
                            "soon as the log can be written again.");
            text += u'\n' + results_.log_error;
        }
    } else if (log.size() == log.unnamed()) {
        // Every line that had a log to go to is in it.
        results_.log_error.clear();
        results_.log_warned.clear();
        if (results_.log_kept_restored)
            text = tr("Results that waited when the program was last closed were written to the daily result "
                      "log.") +
                   u'\n' + out.log_path;
        else if (results_.log_waiting_told)
            text = tr("The results that waited were written to the daily result log.") + u'\n' + out.log_path;
        results_.log_kept_restored = false;
        results_.log_waiting_told = false;
    }
    if (!also.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + also;
    if (!text.isEmpty())
        show_log_notice(text);
}

void TForm1::warn_once(const QString &text)
{
    // A reason that holds for a while is told once, not on every try.
    if (text.isEmpty() || results_.log_warned.contains(text))
        return;
    results_.log_warned.insert(text);
    qWarning().noquote() << text;
}

void TForm1::show_log_notice(const QString &text)
{
    show_notice(result_ui_.results_log_notice, "results_log_notice", text);
}

void TForm1::converter_failed(const QString &cause)
{
    show_notice(result_ui_.converter_notice, "converter_notice", Messages_[38] + u'\n' + cause);
}

void TForm1::converter_recovered()
{
    // The workbook holds the whole day again: a notice still open would say
    // otherwise.
    if (result_ui_.converter_notice)
        result_ui_.converter_notice->close();
}

void TForm1::converter_short(const QString &log, const log_damage &damage)
{
    // The workbook went out without what the converter could not read: the
    // user learns which log and where to look.
    show_notice(result_ui_.converter_notice, "converter_notice",
                tr("The workbook of the daily result log is not complete:") + u'\n' +
                    QDir::toNativeSeparators(log) + u'\n' + damage_texts(damage).join(u'\n'));
}

void TForm1::show_notice(QPointer<QMessageBox> &notice, const char *name, const QString &text)
{
    show_notice_window(notice, this, name, text);
}

void TForm1::start_converters_through(result_sinks &sinks)
{
    // The converter lives in the program folder unless the window names
    // another; each run is watched, so that a failed conversion is told.
    sinks.program_folder =
        results_.converter_folder.isEmpty() ? paths::programFolder() : results_.converter_folder;
    ConverterRuns *runs = &results_.converters;
    sinks.start_converter = [runs](const QString &folder, const QStringList &args) {
        return runs->start(folder, args);
    };
}

void TForm1::show_log_waiting()
{
    // How many lines wait and for which folder (the oldest line's), for as
    // long as any wait; the notice that said so may long be closed.
    const daily_result_log::backlog &log = results_.log_backlog;
    QString text;
    if (!log.empty()) {
        const QString oldest = log.oldest_log();
        const QString what = oldest.isEmpty() ? tr("the sensor's serial number") : folder_of(oldest);
        text = log.size() == 1 ? tr("1 result waits for %1").arg(what)
                               : tr("%1 results wait for %2").arg(log.size()).arg(what);
    }
    if (text == results_.log_waiting_text)
        return;
    results_.log_waiting_text = text;
    shell_ui_.StatusBar1->setPanelToolTip(0, text);
    show_live_sample_error();
}

result_settings TForm1::daily_log_settings(result_sinks &sinks)
{
    sinks.log_backlog = &results_.log_backlog;
    start_converters_through(sinks);
    result_settings rs;
    rs.auto_save_2nd = settings_.auto_save_2nd;
    rs.auto_save_2nd_path = settings_.auto_save_2nd_path;
    rs.auto_save_2nd_template = settings_.auto_save_2nd_template;
    return rs;
}

result_outcome TForm1::retry_waiting_log_lines()
{
    result_sinks sinks;
    const result_settings rs = daily_log_settings(sinks);
    return ::retry_daily_log(rs, sinks);
}

void TForm1::retry_daily_log()
{
    // About once a second while lines wait; at once while a large backlog
    // goes out, a round per tick, so that the ticks and a signal to end are
    // never kept waiting long.
    if (results_.log_backlog.empty() || (!results_.log_more && ++results_.log_retry_ticks < 10))
        return;
    results_.log_retry_ticks = 0;
    report_daily_log(retry_waiting_log_lines());
}

void TForm1::name_waiting_log_lines(bool link_ended)
{
    // The lines of results that came before the serial answer go to the
    // logs of its serial number (blank or not) now, ahead of any later
    // result, in the sensor's number format, which the load read before the
    // answer; should the link end without it, to the logs of the serial in
    // their own result frames. None waits for a later connection.
    if (results_.log_backlog.unnamed() == 0 || (!link_ended && !link_.serial_answered))
        return;
    result_sinks sinks;
    const result_settings rs = daily_log_settings(sinks);
    report_daily_log(
        link_ended ? ::name_daily_log_lines_by_frame(rs, sinks)
                   : ::name_daily_log_lines(rs, sinks, link_.xlb_serial.trimmed(), current_result_formats()));
}

void TForm1::write_kept_log_lines()
{
    // Lines that waited when the program last ended, however it ended, go
    // to their logs before any new line for the same log, in their order;
    // from now on a line that starts to wait is kept in that file at once.
    if (shell_.settings_file.isEmpty())
        return;
    const QString kept = daily_result_log::kept_file_path(shell_.settings_file);
    daily_result_log::kept_read read = daily_result_log::read_kept_lines(kept);
    const QString read_error = read.error;
    warn_once(read_error);
    const bool restored = !read.lines.empty();
    warn_once(results_.log_backlog.keep_in(kept, std::move(read)).kept_error);
    if (!restored) {
        if (!read_error.isEmpty())
            show_log_notice(read_error);
        return;
    }
    results_.log_kept_restored = true;
    report_daily_log(retry_waiting_log_lines(), read_error);
}

void TForm1::keep_waiting_log_lines(bool last)
{
    // One more try; what still waits is in the kept file already, for the
    // next start.
    daily_result_log::backlog &log = results_.log_backlog;
    warn_once(log.retry().kept_error);
    const std::vector<daily_result_log::waiting_line> unkept = log.unkept_lines();
    if (!last || unkept.empty())
        return;
    // Those the file could not take go to the error output whole, with their
    // log, so that no result is dropped without a word.
    qWarning().noquote() << unkept.size()
                         << "results could not be written to the daily result log:" << results_.log_error
                         << "nor kept in"
                         << (shell_.settings_file.isEmpty()
                                 ? tr("a file (the settings file is not known)")
                                 : daily_result_log::kept_file_path(shell_.settings_file));
    for (const daily_result_log::waiting_line &w : unkept)
        qWarning().noquote() << (w.path.isEmpty() ? w.folder : w.path) << fromWin1252(w.line).trimmed();
}
