#pragma once
// Run-time state of the result panel, the result frames and the result
// table, owned by the main window.
#include "link/converter_runs.h"
#include "link/log_backlog.h"
#include "link/result_frame.h"
#include "link/status_answer.h"

#include <QSet>
#include <QString>

struct ResultsState {
    bool results_on = false; // result recording
    status_state status;     // kept from one status answer to the next
    // What the last status answer put on screen, and where: an answer that
    // would show the same in the same places touches no widget. Forgotten
    // whenever anything else writes into those places.
    struct {
        bool valid = false;
        status_outcome out;
        int digital_in = 0, digital_out = 0;
        const void *dio = nullptr, *values = nullptr;
    } status_shown;
    // Set while the firmware update runs: controller errors are cleared
    // without asking.
    bool auto_errorclear = false;
    // The controller error window is asked: from the status answer that
    // opened it until its answer has been acted upon.
    bool error_window_asked = false;
    // Folder of the converter; the program folder when empty.
    QString converter_folder;
    // The converters started after logged results, watched to their end.
    ConverterRuns converters;
    // The daily result log's last failure, as shown to the user; cleared by
    // the next line that is written.
    QString log_error;
    // Lines the daily result log could not take yet, in order per log;
    // tried again before the next line for their log and about once a
    // second, at once while a large backlog goes out (log_more).
    daily_result_log::backlog log_backlog;
    bool log_waiting_told = false;  // the user knows that lines wait
    bool log_kept_restored = false; // lines from the kept file are being written
    bool log_more = false;
    QString log_waiting_text; // what status panel 0 says about them
    int log_retry_ticks = 0;  // 100 ms ticks since the last try
    QSet<QString> log_warned; // told on the error output while lines wait
    // The temperature log, once "Temp log" was ticked.
    QString temp_log_filename;
};
