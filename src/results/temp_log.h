#pragma once
// The temperature log of the sensor calibration page: created (or emptied)
// with its header line when the user ticks "Temp log".
#include <QString>

// Writes folder/temperature.csv with only its header line and returns its
// full path; the empty text (and *error) when it cannot be written.
QString rewrite_temp_log(const QString &folder, QString *error = nullptr);
