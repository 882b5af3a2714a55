// The main window's side of the daily result log's waiting lines: the
// notices, the status bar while lines wait, the retry of the 100 ms tick,
// keeping what still waits at the close and writing it after the next start.
#include "app/caption.h"
#include "app/ui/unit_main.h"

#include "app/ui/notice_window.h"
#include "app/ui/status_bar.h"
#include "common/win1252.h"
#include "link/daily_result_log.h"
#include "link/kept_log_lines.h"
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

void TForm1::report_daily_log(const result_outcome &out)
{
    // The result stays in the table and its line waits; the notices are not
    // modal, so the link goes on. The user hears once that lines wait and
    // once that they went out; the status bar says what waits meanwhile.
    show_log_waiting();
    if (!out.log_kept_error.isEmpty())
        qWarning().noquote() << out.log_kept_error;
    if (out.log_waiting > 0) {
        results_.log_error = out.log_path + QStringLiteral(": ") + out.log_error;
        if (!results_.log_waiting_told) {
            results_.log_waiting_told = true;
            show_log_notice(tr("Results wait for the daily result log. They are written, in their order, as "
                               "soon as the log can be written again.") +
                            u'\n' + results_.log_error);
        }
        return;
    }
    results_.log_error.clear();
    if (results_.log_waiting_told) {
        results_.log_waiting_told = false;
        show_log_notice(tr("The results that waited were written to the daily result log.") + u'\n' +
                        out.log_path);
    }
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
        const QString folder = folder_of(log.waiting().front().path);
        text = log.size() == 1 ? tr("1 result waits for %1").arg(folder)
                               : tr("%1 results wait for %2").arg(log.size()).arg(folder);
    }
    if (text == results_.log_waiting_text)
        return;
    results_.log_waiting_text = text;
    shell_ui_.StatusBar1->setPanelToolTip(0, text);
    show_live_sample_error();
}

result_outcome TForm1::retry_waiting_log_lines()
{
    result_sinks sinks;
    sinks.log_backlog = &results_.log_backlog;
    start_converters_through(sinks);
    result_settings rs;
    rs.auto_save_2nd = settings_.auto_save_2nd;
    rs.auto_save_2nd_path = settings_.auto_save_2nd_path;
    rs.auto_save_2nd_template = settings_.auto_save_2nd_template;
    return ::retry_daily_log(rs, sinks);
}

void TForm1::retry_daily_log()
{
    if (results_.log_backlog.empty() || ++results_.log_retry_ticks < 10)
        return;
    results_.log_retry_ticks = 0;
    report_daily_log(retry_waiting_log_lines());
}

void TForm1::write_kept_log_lines()
{
    // Lines kept at the last close go to their logs before any new result,
    // in their order; what cannot be written yet waits as any line does.
    if (shell_.settings_file.isEmpty())
        return;
    const QString kept = daily_result_log::kept_file_path(shell_.settings_file);
    daily_result_log::kept_read read = daily_result_log::read_kept_lines(kept);
    if (!read.error.isEmpty())
        qWarning().noquote() << read.error;
    if (read.lines.empty()) {
        if (!read.error.isEmpty())
            show_log_notice(read.error);
        return;
    }
    results_.log_backlog.restore_kept(std::move(read.lines), kept, read.writing);
    const result_outcome out = retry_waiting_log_lines();
    show_log_waiting();
    if (!out.log_kept_error.isEmpty())
        qWarning().noquote() << out.log_kept_error;
    QString text;
    if (results_.log_backlog.kept() == 0) {
        text = tr("Results that waited when the program was last closed were written to the daily result "
                  "log.") +
               u'\n' + out.log_path;
    } else {
        // Told once; the notice that they were written follows when they are.
        results_.log_waiting_told = true;
        results_.log_error = out.log_path + QStringLiteral(": ") + out.log_error;
        text = tr("Results that waited when the program was last closed still wait for the folder %1. They "
                  "are written, in their order, as soon as it can be written.")
                   .arg(folder_of(out.log_path)) +
               u'\n' + results_.log_error;
    }
    if (!read.error.isEmpty())
        text += u'\n' + read.error;
    show_log_notice(text);
}

void TForm1::keep_waiting_log_lines()
{
    // One last try; what still waits is kept beside the settings file for
    // the next start (the file goes when nothing waits).
    daily_result_log::backlog &log = results_.log_backlog;
    log.retry();
    QString error = tr("the settings file is not known");
    if (!shell_.settings_file.isEmpty() &&
        daily_result_log::keep_lines(daily_result_log::kept_file_path(shell_.settings_file), log.waiting(),
                                     log.size(), &error))
        return;
    if (log.empty())
        return;
    // Not even that: the lines go to the error output whole, with their
    // file, so that no result is dropped without a word.
    qWarning().noquote() << log.size()
                         << "results could not be written to the daily result log:" << results_.log_error
                         << "nor kept:" << error;
    for (const daily_result_log::waiting_line &w : log.waiting())
        qWarning().noquote() << w.path << fromWin1252(w.line).trimmed();
}
