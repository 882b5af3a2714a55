/*
 * Keeps the export windows' template lists and makes the barcode mode's choice of template. Folder
 * scans add workbook paths without duplicates, a picked file is selected or appended, and a
 * scanned code maps to a template file and to a proposed output name.
 */
#include "results/export_templates.h"

#include "common/date_time_format.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

void add_folder_templates(TemplateList &list, const QString &folder)
{
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.xlsx")});
    dir.setFilter(QDir::Files | QDir::Hidden);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    const QFileInfoList files = dir.entryInfoList();
    for (const QFileInfo &file : files) {
        const QString path = file.absoluteFilePath();
        // The '~' test runs on the full path, so a '~' in any folder name also skips the file.
        if (path.contains(u'~'))
            continue;
        const QString key = path.trimmed().toUpper();
        bool known = false;
        for (const QString &entry : std::as_const(list.entries))
            if (entry.trimmed().toUpper() == key) {
                known = true;
                break;
            }
        if (known)
            continue;
        list.entries.append(path);
        // Selection goes back to entry 0 after each added file, whatever was selected before; when
        // nothing is added the selection stays.
        list.selected = 0;
    }
}

void pick_template(TemplateList &list, const QString &file)
{
    // The match here is exact and case-sensitive, unlike the trimmed, case-blind check of the
    // folder scan.
    const int found = int(list.entries.lastIndexOf(file));
    if (found >= 0) {
        list.selected = found;
        return;
    }
    list.entries.append(file);
    list.selected = int(list.entries.size()) - 1;
}

QString barcode_template(const QString &bc_template_path, const QString &scan_code)
{
    // The code is a file name in that folder, never a path out of it.
    if (scan_code.isEmpty() || scan_code.contains(u'/') || scan_code.contains(u'\\') || scan_code == u"." ||
        scan_code == u"..")
        return {};
    const QString path = paths::findCaseInsensitive(bc_template_path, scan_code + QStringLiteral(".xlsx"));
    return QFileInfo(path).isFile() ? path : QString();
}

QString barcode_output_name(const QString &scan_code, const QString &date_time_format, const QDateTime &now)
{
    // The extension is written in upper case whatever the case of the template's own name.
    return scan_code + u'_' + format_date_time(date_time_format, now) + QStringLiteral(".XLSX");
}
