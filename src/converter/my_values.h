#pragma once
// One row of the converter's report table "ExportValues": the values of one
// line of the daily result log. The column names are what templates use.
#include "platform/report_engine.h"

#include <QStringList>
#include <QVariant>

namespace logconv {

constexpr int kValueCount = 41;

// How each slot is read: 0 integer, 1 date of a date-time field, 2 its time,
// 3 text, 4 real.
extern const int log_field_types[kValueCount];

class TMyValues : public ReportRowValues<kValueCount> {
public:
    static const QStringList &columnNames();
};

} // namespace logconv
