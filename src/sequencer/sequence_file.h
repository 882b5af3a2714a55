#pragma once
// Sequence files: an ini file ending in ".sps" with a picture folder beside
// it named like the file without its extension.
#include "sequencer/seq_model.h"

#include <QString>

#include <functional>

// The picture folder of a sequence file: its name without the last four
// characters, with a closing '/'.
QString sequence_picture_folder(const QString &file_name);

// Reads a sequence file into seq and sets folder to its picture folder. A
// file that does not exist reads as empty: every field takes its default
// and steps is 0. The file is only read, never written. False (seq and
// folder untouched, *error set) when an existing file cannot be read.
bool load_sequence_file(const QString &file_name, seq_type &seq, QString &folder, QString *error = nullptr);

// A new sequence: one step of defaults, ten identifiers named "Scan 1" to
// "Scan 10", each asked per workpiece. The PIN, the QR functions, the
// check-log settings, the quantity and each step's arrow width, input and
// scan identifier stay as they were.
void load_default_sequence(seq_type &seq);

// The name a sequence is saved under: ".sps" is appended unless the name
// already ends in exactly ".sps" (so "a.SPS" becomes "a.SPS.sps").
QString sequence_save_name(const QString &name);

struct SequenceSaveResult {
    bool ok = false;
    QString file_name; // the name written, after the ".sps" rule
    QString folder;    // its picture folder, with a closing '/'
    QString error;
};

// Saves seq under name: the picture folder is created (one level), then
// write_pictures fills it (the editor's pictures and texts; may be empty),
// then the keys go into the ini file, which keeps every section and key of
// an existing file that is not written here. When write_pictures fails the
// ini file keeps its former content.
SequenceSaveResult
save_sequence_file(const QString &name, const seq_type &seq,
                   const std::function<bool(const QString &folder, QString *error)> &write_pictures = {});
