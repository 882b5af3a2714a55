// A workbook template filled by the report engine. The input holds the
// template's parts, separated by NUL bytes: the sheet's XML (sheetData,
// merged cells, ...), the workbook's defined names, the shared strings (one
// a line) and, when present, the whole styles part. The template is filled
// with a table "T" of three rows and two values.
#include "fuzz_link.h"
#include "platform/report_engine.h"
#include "support/workbook_files.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

using Row = testing_support::ReportItem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QList<QByteArray> parts = fuzz_bytes(data, size).split('\0');
    testing_support::MiniWorkbook wb;
    wb.sheets.push_back({"S", parts.value(0).toStdString()});
    if (parts.size() > 1)
        wb.definedNames = parts[1].toStdString();
    if (parts.size() > 2)
        for (const QByteArray &s : parts[2].split('\n'))
            wb.sharedStrings.push_back(s.toStdString());
    if (parts.size() > 3)
        wb.stylesXml = parts[3].toStdString();
    const QString templ = QDir(dir.path()).filePath(QStringLiteral("t.xlsx"));
    wb.save(templ);

    QList<Row> rows{{QStringLiteral("a"), 1.5, QDate(2024, 5, 17)},
                    {QStringLiteral("b;c"), 2, QDateTime(QDate(2024, 5, 18), QTime(1, 2, 3))},
                    {QString(), QVariant(), QTime(9, 30)}};
    ReportEngine report;
    report.AllowOverwritingFiles = true;
    report.AddTable(QStringLiteral("T"), rows);
    report.SetValue(QStringLiteral("Title"), QStringLiteral("x"));
    report.SetValue(QStringLiteral("Count"), 3);
    report.Run(templ, QDir(dir.path()).filePath(QStringLiteral("out.xlsx")));
    return 0;
}
