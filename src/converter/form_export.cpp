/*
 * Turns a chosen log into a workbook. convert first refuses an output that is the input log or the
 * template. CreateList then loads the rows, PrepareValues hands them to the report engine as the
 * table ExportValues, and Run fills the template. Each step leaves its reason in errorString,
 * which convert copies into the returned Conversion; damage is filled in only on success.
 */
#include "converter/form_export.h"

#include "common/same_file.h"

namespace logconv {

const QString kResultLine = QStringLiteral(
    "a result line has fields closed by ';', the first of them empty or starting with a date YYYY-MM-DD");

namespace {

// Writing the workbook over the log or the template would lose the file the
// workbook is made from, and the next conversion would have nothing to read.
QString outputClash(const QString &input, const QString &output, const QString &templateFile)
{
    const auto refuse = [&](const char *what) {
        return QStringLiteral("The output file \"%1\" is the %2 itself; choose another output file.")
            .arg(output, QLatin1String(what));
    };
    // sameFile is false for a name that does not exist yet, so a new output file never clashes.
    if (sameFile(output, input))
        return refuse("input log");
    if (sameFile(output, templateFile))
        return refuse("template");
    return {};
}

} // namespace

bool Tform_export::CreateList(const QString &fileName)
{
    // A fresh list and engine are made on every call, even one that fails, so no rows or engine
    // setting from an earlier conversion remain.
    list = std::make_shared<LogRows>();
    report1 = std::make_unique<ReportEngine>();
    errorString.clear();
    if (fileName.isEmpty()) {
        errorString = QStringLiteral("No input file is chosen.");
        return false;
    }
    if (!list->open(fileName)) {
        errorString = list->errorString();
        return false;
    }
    // A file without result rows fails. The left-out count tells an empty file from one whose
    // lines were all rejected: three rejected lines give "none of its 3 lines is a result line".
    if (list->rowCount() > 0)
        return true;
    const qint64 lines = list->damage().left_out.count;
    if (lines == 0)
        errorString = QStringLiteral("The file \"%1\" holds no line.").arg(fileName);
    else
        errorString =
            QStringLiteral("The file \"%1\" is not a daily result log: %2 (%3).")
                .arg(fileName,
                     lines == 1 ? QStringLiteral("its one line is no result line")
                                : QStringLiteral("none of its %1 lines is a result line").arg(lines),
                     kResultLine);
    return false;
}

bool Tform_export::PrepareValues()
{
    if (!list || list->rowCount() == 0 || !report1) {
        errorString = QStringLiteral("There is nothing to convert.");
        return false;
    }
    report1->AddTable(QStringLiteral("ExportValues"), list);
    // Overwriting is allowed because convert has already ruled out the input and the template as
    // targets.
    report1->AllowOverwritingFiles = true;
    return true;
}

Conversion convert(Tform_export &form_export, const QString &input_filename, const QString &output_filename,
                   const QString &templateFile)
{
    Conversion c;
    c.error = outputClash(input_filename, output_filename, templateFile);
    if (!c.error.isEmpty())
        return c;
    c.converted = form_export.CreateList(input_filename) && form_export.PrepareValues();
    // Run is reached only when both earlier steps succeeded, and its own error takes the place of
    // errorString.
    if (c.converted && !form_export.report1->Run(templateFile, output_filename)) {
        form_export.errorString = form_export.report1->errorString();
        c.converted = false;
    }
    if (!c.converted) {
        c.error = form_export.errorString;
        return c;
    }
    c.damage = form_export.list->damage();
    return c;
}

} // namespace logconv
