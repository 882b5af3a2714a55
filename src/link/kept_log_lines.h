#pragma once
// The daily result log's lines that wait are kept in a file beside the
// settings file the moment they start to wait, each with the log it belongs
// to, until they are in their log; a program that ends in any way (closed,
// killed, crashed) finds them there at its next start. The file is named
// after the settings file, so each instance keeps its own.
//
// The file is appended to, record by record, and now and then written anew
// with only what still waits. After its first line:
//
//   <log> TAB <line>                           an entry: the line waits for its log
//   ?<folder> TAB <yyyy-mm-dd> TAB <frame serial> TAB <line>
//                                              an entry whose log waits for the
//                                              sensor's serial number
//   # filed <n>: <log>                         entry n now belongs to that log
//   # being written at <offset>: <entries>     these go to their log now, from
//                                              that offset on
//   # being written: <entries>                 these may be at the end of their
//                                              log (a run of an earlier version's
//                                              file not yet looked for)
//   # written: <entries>                       these are in their log
//   # being written now: <count>               (earlier versions, right after the
//                                              first line) the first count entries
//                                              may be at the end of their log
//
// Entries are numbered from 0 in the order of their lines; <entries> lists
// numbers and ranges "a-b" separated by blanks. Bytes below 0x20, 0x7F and
// '%' are written as %XX, so every record is one line and the file can be
// read by eye.
#include "link/daily_result_log.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace daily_result_log {

// ".../spindora_QXline2.ini" -> ".../spindora_QXline2_waiting_results.txt"
QString kept_file_path(const QString &settings_file);

// A line as the kept file holds it.
struct kept_line {
    waiting_line line;
    qsizetype entry = 0; // its number in the file
    // Part of a run that was being written to its log when the program
    // ended: runs are told apart by number; at is where the run begins in
    // its log (-1: at its end, as earlier versions said).
    qsizetype run = -1;
    qint64 at = -1;
};

// The records, each ending with its line feed.
QByteArray kept_header();
QByteArray kept_entry(const waiting_line &w);
QByteArray kept_filed(qsizetype entry, const QString &log);
QByteArray kept_being_written(const std::vector<qsizetype> &entries, qint64 at);
QByteArray kept_written(const std::vector<qsizetype> &entries);

// The whole file for these lines, their entries numbered in this order.
QByteArray kept_text(const std::vector<kept_line> &lines);

struct kept_read {
    std::vector<kept_line> lines; // still waiting, in their order
    qsizetype entries = 0;        // entry lines in the file
    qint64 size = 0;              // its bytes
    QString error;                // what could not be read, and where it went
};

// The lines that still wait, in their order; none when there is no file or
// an empty one.
// The file is only opened when it is a regular file: anything else at its
// name (a pipe, a folder), a file that cannot be read and one whose first
// line is not ours are moved aside to path + ".unreadable" (so that nothing
// later writes over it) and give no lines. An entry that cannot be read (no
// TAB, a line that does not end with CR LF as every log line does, a NUL in
// its log's name) is skipped and the file as it was is copied aside in the
// same way. A log named in "/" (an empty folder setting of an earlier
// version) is taken as the documents folder's log of that name.
kept_read read_kept_lines(const QString &path);

// Moves what is at path (anything: a file, a folder, a pipe) to a free name
// path + ".unreadable" (".unreadable.1", ...), so that nothing later writes
// over it; false when it could not be moved. *aside: the name it got.
bool put_aside(const QString &path, QString *aside);

} // namespace daily_result_log
