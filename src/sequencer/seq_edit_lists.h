#pragma once
// The sequence editor's lists: their items and how an entry maps to the
// value the sequence stores and back. Entries out of a list's range show
// as no entry (-1) unless a rule below says otherwise.
#include <QString>
#include <QStringList>

#include <functional>

// "1" .. to .. "last".
QStringList number_items(int first, int last);

// Step count: "1" to "100"; entry i stores i + 1 steps.
int steps_index(int steps);
int steps_from_index(int index);

// Age of the check-log entry: "0" to "60" minutes; the entry shown is the
// number of minutes stored, so the check allows what the list says.
// Minutes out of the list show no entry (and stay as they are).
QStringList check_log_time_items();
int check_log_time_index(int minutes);
int check_log_time_from_index(int index);

// Circle diameter: "5" to "50" in steps of 5. A size that is no entry
// (0, 55, ...) shows as "30".
QStringList circle_size_items();
int circle_size_index(int size);
int circle_size_from_index(int index);

// Position tolerance: "0.0" to "10.0" in tenths; the entry is the tenths.
QStringList tolerance_items();

// Controller programs: "P" + k + " " + the program's name for k = 1 to
// count; names(k - 1) gives the name of program k.
QStringList program_items(int count, const std::function<QString(int)> &names);

QStringList step_type_items();
QStringList quantity_items();
QStringList qr_function_items();
// Bit holders 1 to 8, box input bits 0 to 15 and identifiers 1 to 10, as
// long as no language file names them otherwise.
QStringList bit_items();
QStringList input_items();
QStringList scan_id_items();

// Arm positions: the box's units shown as value / 10 with one decimal, and
// the text read back as value x 10, rounded.
QString position_text(int value);
int position_from_text(const QString &text);
