#pragma once
// Starting the log converter on the daily result log after each logged
// result: no shell, an absolute program path and a plain argument list.
#include <QString>
#include <QStringList>

namespace converter_launch {

constexpr const char *program_name = "spindora_logconv";
// The template the settings default to, beside the program.
constexpr const char *default_template = "Convert_Templates/export.xlsx";

// Input log, output workbook (output folder + the log's name with "xlsx" in
// place of "txt") and the template, in this order. An empty or blank output
// folder is the documents folder, an empty or blank template the default
// one.
QStringList arguments(const QString &log_path, const QString &output_folder, const QString &template_path);

// Starts program_folder/spindora_logconv detached, in program_folder.
// False when it could not be started.
bool start(const QString &program_folder, const QStringList &args);

} // namespace converter_launch
