#pragma once
// The check-log test: another program records in a text file per workpiece
// when the workpiece passed its check; the sequencer accepts the workpiece
// only when that entry is recent.
#include <QDateTime>
#include <QLocale>
#include <QString>

enum class check_log_result { passed, missing, unreadable, too_old };

// folder + the first identifier + ".txt"; the identifier cannot leave the
// folder.
QString check_log_file_name(const QString &folder, const QString &first_id);

// A date and a time as the user's locale writes them in its short forms
// (two- or four-digit years; the time with or without seconds, with an
// optional AM/PM). Invalid when the texts are no such date and time.
QDateTime parse_locale_date_time(const QString &date, const QString &time, const QLocale &locale,
                                 const QDate &today);

// Reads the file's first line "serial;time;date" and compares its moment
// with now: older or newer than max_minutes fails. The default locale is the
// system's unless the program set another.
check_log_result check_log_test(const QString &file_name, int max_minutes, const QDateTime &now,
                                const QLocale &locale = QLocale());
