#pragma once
// Run-time state of the result panel, the result frames and the result
// table, owned by the main window.
#include "link/result_frame.h"
#include "link/status_answer.h"

#include <QString>

#include <functional>

struct ResultsState {
    bool results_on = false; // result recording
    status_state status;     // kept from one status answer to the next
    // Calls into parts built elsewhere; an unset one does nothing (a query
    // answers false / 0).
    std::function<bool()> seq_started;
    std::function<void(const result_record &, const QString &result_text)> add_seq_screw_result;
    std::function<int()> supervisor;
    // Sends a result frame to the forwarding destination (the link's socket).
    std::function<void(const QByteArray &)> forward;
    // Set while the firmware update runs: controller errors are cleared
    // without asking.
    bool auto_errorclear = false;
    // Folder of the converter; the program folder when empty.
    QString converter_folder;
    // The daily result log's last failure, as shown to the user; cleared by
    // the next line that is written.
    QString log_error;
    // The temperature log, once "Temp log" was ticked.
    QString temp_log_filename;
};
