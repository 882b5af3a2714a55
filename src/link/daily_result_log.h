#pragma once
// The daily result log: one text file per sensor and PC day in the result
// folder, one line per result, appended and flushed, never rewritten.
#include <QByteArray>
#include <QDate>
#include <QString>

namespace daily_result_log {

// The sensor serial number as a file-name part: characters a file name
// cannot hold (path separators, ':', '*', '?', '"', '<', '>', '|', control
// characters) become '_', so the name always stays inside its folder.
QString safe_serial(const QString &serial);

// folder + "/" + trimmed, made-safe serial + "_" + yyyy-mm-dd + ".txt".
QString file_path(const QString &folder, const QString &serial, const QDate &day);

struct append_result {
    bool ok = false;
    QString error; // why not, for the user
};

// Appends one whole line (creating the file when missing) and flushes it to
// the system before returning.
append_result append_line(const QString &path, const QByteArray &line);

} // namespace daily_result_log
