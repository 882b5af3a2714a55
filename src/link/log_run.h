#pragma once
// A run of waiting lines on its way to its daily result log: what the log
// holds of a run that was being written when the program ended, and how
// much of a run the disk has room for.
#include "link/daily_result_log.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace daily_result_log {

// What the log holds at the offset where a run was to begin.
enum class run_found {
    whole,   // the whole run: nothing is missing
    start,   // its first bytes, and the log ends there: the rest is missing
    other,   // something else (the log was cut back or changed): only the
             // run's first present bytes, whole lines, are there
    unknown, // the log could not be read
};

struct found_run {
    run_found kind = run_found::unknown;
    // Bytes of the run in the log from the offset on: all of them (whole),
    // up to the log's end, perhaps inside a line (start), or its whole
    // lines that are there before anything else (other).
    qsizetype present = 0;
    // The log is empty or ends with a line end, so a line appended now
    // stands on its own.
    bool ends_line = true;
    QString error; // unknown: why
};

// Looks for bytes (whole lines) in the log at offset at; at < 0 (an earlier
// version's file) means at the log's end, where only a whole run is told.
found_run find_run(const QString &path, qint64 at, const QByteArray &bytes);

// Where a line appended to the log now begins (0 while there is no log),
// as end_of_log says; a log that ends inside a line (another writer's
// trouble) gets its line end first, so that no line is joined to it.
bool end_for_new_line(const QString &path, qint64 *at, QString *error);

// How many of these lines the disk under path has room for now, counted
// from the first; at least 1 (a write that fails says why), and all of them
// when the room cannot be told.
qsizetype lines_with_room(const QString &path, const std::vector<qsizetype> &line_sizes);

} // namespace daily_result_log
