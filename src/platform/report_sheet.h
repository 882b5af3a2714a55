#pragma once
// Fills one worksheet of a template: tags replaced, band rows repeated once
// per table row, everything below moved down. The output XML is written as
// a stream, row after row, so its size never turns into a tree of nodes and
// a long sheet goes out to a file as it is made.
#include "platform/report_part_text.h"
#include "platform/report_parts.h"
#include "platform/report_refs.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <string>
#include <unordered_map>
#include <vector>

class ReportRows;

namespace report {

struct FillContext {
    const QHash<QString, QVariant> *values = nullptr; // lower-case names
    SharedStrings *strings = nullptr;
    StyleBook *styles = nullptr;
    bool date1904 = false;
    const std::unordered_map<std::string, const RowMap *> *maps = nullptr;
    QString templatePath; // names the template in messages
};

struct SheetJob {
    QString name;                             // as the workbook names it, for messages
    std::string lower;                        // lower-case name, the key of the row maps
    const RowMap *map = nullptr;              // null: no band on this sheet
    std::vector<const ReportRows *> bandRows; // parallel to map->bands
    std::vector<QString> bandTables;          // lower-case table names, parallel too
};

// Writes the filled sheet XML to out; throws Failure on a template error.
void fillSheet(const std::string &xml, const SheetJob &job, FillContext &ctx, PartText &out);

} // namespace report
