#pragma once
// The Q-DAS export: the valid rows of the result table as a file in the
// Q-DAS ASCII transfer format: a header of K-field lines describing the part
// and the characteristics switched on, then one value line per result.
// Written as one .DFQ file, a .DFD header with a .DFX value file, or a .DFD
// file alone, under the next free 8-digit running number of the folder.
#include "results/qs_config.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class result_table_model;

struct qdas_settings {
    qs_config_t config;
    QString qs_path;    // output folder; empty or blank: the documents folder
    int qs_comment = 0; // > 0: a subfolder named after the part number
    int qs_format = 0;  // 0 .DFQ; > 0 .DFD with .DFX; < 0 .DFD alone
};

// Texts of the main window written into the header.
struct qdas_sources {
    QString partno, partname, comment, batch;
    QString sensor_type, serial; // captions of xlb_sensor_type and xlb_serial
    QString unit_string;         // display unit of the torques
    QString company;             // company line of the about window
};

// Every ',' replaced by '.'.
QString replace_comma(const QString &text);

// The largest number among the names of a folder's entries (files and
// folders): each name without its extension, with the characters before
// its first digit removed, counts when the rest is a whole number. 0 when
// there is none.
int64_t search_filename(const QString &folder);

// The part number can be the name of one folder below the output folder.
bool qdas_folder_name_ok(const QString &partno);

// Decimals of the torque characteristics: the digits after the first '.' of
// the first row's total torque (',' read as '.').
int qdas_torque_decimals(const QString &first_total_torque);

// Header lines (Windows-1252, CR LF).
QByteArray qdas_header(const qdas_settings &settings, const qdas_sources &sources, int torque_decimals);
// Value lines of every valid row.
QByteArray qdas_values(const qdas_settings &settings, const qdas_sources &sources,
                       const result_table_model &table);

struct qdas_outcome {
    enum Status {
        Exported,
        InvalidPartNo, // the part number cannot name the subfolder: nothing written
        Failed,        // a folder or file could not be made or written
    };
    Status status = Failed;
    QString file_name; // the header file's name without its folder
    QString error;
};

// The whole export; each file is written whole (temporary file, rename).
qdas_outcome export_qdas(const qdas_settings &settings, const qdas_sources &sources,
                         const result_table_model &table);
