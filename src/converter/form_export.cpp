#include "converter/form_export.h"

namespace logconv {

bool Tform_export::CreateList(const QString &fileName)
{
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
    if (list->rowCount() == 0) {
        errorString = QStringLiteral("The file \"%1\" holds no line.").arg(fileName);
        return false;
    }
    return true;
}

bool Tform_export::PrepareValues()
{
    if (!list || list->rowCount() == 0 || !report1) {
        errorString = QStringLiteral("There is nothing to convert.");
        return false;
    }
    report1->AddTable(QStringLiteral("ExportValues"), list);
    report1->AllowOverwritingFiles = true;
    return true;
}

bool convert(Tform_export &form_export, const QString &input_filename, const QString &output_filename,
             const QString &templateFile, QString *error)
{
    bool ok = form_export.CreateList(input_filename) && form_export.PrepareValues();
    if (ok && !form_export.report1->Run(templateFile, output_filename)) {
        form_export.errorString = form_export.report1->errorString();
        ok = false;
    }
    if (!ok && error)
        *error = form_export.errorString;
    return ok;
}

} // namespace logconv
