#pragma once
// The converter's export object: it reads the log into the row list and
// hands it to the report engine. (A window that is never shown in the
// original design; here it needs no window at all.)
#include "converter/log_reader.h"
#include "platform/report_engine.h"

#include <QString>

#include <memory>

namespace logconv {

class Tform_export {
public:
    // Opens the log as a new row list and creates a new report1; the rows
    // are read from the file while the workbook is written.
    // False when the file cannot be read or no line of it gives a row.
    bool CreateList(const QString &fileName);
    // Registers the list as "ExportValues" and allows overwriting.
    bool PrepareValues();

    std::shared_ptr<LogRows> list;
    std::unique_ptr<ReportEngine> report1;
    QString errorString;
};

// What a conversion came to.
struct Conversion {
    bool converted = false;
    QString error;     // why no workbook was written
    log_damage damage; // lines left out and rows with unreadable values
};

// What a result line is, for the texts that tell of lines left out.
extern const QString kResultLine;

// What Convert and the command line do: refuse an output that is the input
// or the template, then CreateList, PrepareValues, Run.
Conversion convert(Tform_export &form_export, const QString &input_filename, const QString &output_filename,
                   const QString &templateFile);

} // namespace logconv
