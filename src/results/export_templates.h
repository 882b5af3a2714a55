#pragma once
// The export windows' template lists (full paths) and the barcode mode's
// choice of template and output name.
#include <QDateTime>
#include <QString>
#include <QStringList>

struct TemplateList {
    QStringList entries;
    int selected = -1;
    QString current() const
    {
        return selected >= 0 && selected < entries.size() ? entries[selected] : QString();
    }
};

// Adds every "*.xlsx" file of folder whose full path holds no '~' (office
// lock files) unless an entry with the same text, blanks trimmed and without
// regard to case, is there already. Each addition selects entry 0.
void add_folder_templates(TemplateList &list, const QString &folder);

// A file chosen with the picker: the entry with exactly that text is
// selected (the last of several), else the file is appended and selected.
void pick_template(TemplateList &list, const QString &file);

// The template a scanned code names: <folder>/<code>.xlsx, found without
// regard to case. Empty when the code cannot name a file of that folder
// (empty, '/', '\', "." or "..") or no such file exists.
QString barcode_template(const QString &bc_template_path, const QString &scan_code);

// Proposed output name: code + "_" + now in the date_time_format + ".XLSX".
QString barcode_output_name(const QString &scan_code, const QString &date_time_format, const QDateTime &now);
