#pragma once
// Run-time state of the result panel, the result frames and the result
// table, owned by the main window.
#include "link/result_frame.h"
#include "link/status_answer.h"

#include <QString>

struct ResultsState {
    bool results_on = false; // result recording
    status_state status;     // kept from one status answer to the next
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
