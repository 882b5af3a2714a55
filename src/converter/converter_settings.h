#pragma once
// The converter's own settings file, read once and never written.
#include <QString>

namespace logconv {

inline const QString kCaption = QStringLiteral("Log Convert QX V1.00.00");

struct ConverterSettings {
    QString infile_path;  // folder the input picker starts in
    QString outfile_path; // folder the output picker starts in
    QString template_;    // the template Convert uses
};

// <user application data>/<program>/<program>.ini; the folder is created
// when missing.
QString settingsFileName();
// Reads the file, with the documents folder and the shipped template as
// defaults; a folder stored empty or blank is the documents folder too.
ConverterSettings Restore_ini_values();

// What the output picker proposes for an input: its full path without the
// extension.
QString proposedOutputName(const QString &input);

} // namespace logconv
