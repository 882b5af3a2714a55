/*
 * Turns the result table into rows of typed values for a report engine and fills the engine's
 * variables. CreateList converts each kept row column by column through convert_cell, using
 * export_column_types. PrepareValues hands that list and the variables to the engine, and exportTo
 * runs both before the engine writes the output, so PrepareValues needs a successful CreateList
 * first. Any failure leaves its message in errorString.
 */
#include "results/results_export.h"

#include "common/str_convert.h"
#include "link/result_frame.h"
#include "results/result_table_model.h"

#include <QDate>
#include <QTime>

#include <charconv>
#include <cmath>

void set_header_variables(ReportEngine &report, const ExportSources &s)
{
    report.SetValue(QStringLiteral("ExportDate"), s.now);
    report.SetValue(QStringLiteral("SerialNumber"), s.serial);
    report.SetValue(QStringLiteral("SensorType"), s.sensor_type);
    report.SetValue(QStringLiteral("Comment"), s.comment);
    report.SetValue(QStringLiteral("Batch"), s.batch);
    report.SetValue(QStringLiteral("Partno"), s.partno);
    report.SetValue(QStringLiteral("Partname"), s.partname);
}

namespace results_export {

using T = column_type;
// One entry per table column in column order; it has to stay parallel to the 43 names of
// TMyValues::columnNames and to the table's columns 0..42.
const std::array<column_type, kValueCount> export_column_types = {
    T::integer, T::date, T::time, T::text, T::text, T::integer, T::integer, T::text, // 0..7
    T::real,    T::real, T::real,                                                    // totals
    T::real,    T::real, T::real, T::real, T::real, T::real,    T::real,    T::real, // steps 1..8
    T::real,    T::real, T::real, T::real, T::real, T::real,    T::real,    T::real, //
    T::real,    T::real, T::real, T::real, T::real, T::real,    T::real,    T::real, //
    T::text,    T::text, T::text, T::text,                                           // header fields
    T::real,    T::real, T::real, T::text};                                          // targets, 2nd channel

const QStringList &TMyValues::columnNames()
{
    // Built once, on the first call, as a function-local static: 11 fixed names, then each of the
    // 8 steps with Torque, Angle and Time in that order (Step1Torque, Step1Angle, Step1Time,
    // Step2Torque ...), then 8 more, 43 in all.
    static const QStringList names = [] {
        QStringList n{QStringLiteral("Count"),      QStringLiteral("Date"),     QStringLiteral("Time"),
                      QStringLiteral("Serial"),     QStringLiteral("_Program"), QStringLiteral("Result"),
                      QStringLiteral("Step"),       QStringLiteral("_Unit"),    QStringLiteral("TotalTorque"),
                      QStringLiteral("TotalAngle"), QStringLiteral("TotalTime")};
        for (int step = 1; step <= 8; ++step)
            for (const char *what : {"Torque", "Angle", "Time"})
                n << QStringLiteral("Step%1%2").arg(step).arg(QLatin1String(what));
        n << QStringLiteral("Toolno") << QStringLiteral("Toolname") << QStringLiteral("Batch")
          << QStringLiteral("Comment") << QStringLiteral("MinTargetTorque")
          << QStringLiteral("MaxTargetTorque") << QStringLiteral("ExtTorque")
          << QStringLiteral("ExtTorqueUnit");
        return n;
    }();
    return names;
}

namespace {

// Up to maxDigits digits; false when fewer than one.
bool readPart(QStringView &s, int maxDigits, int &value)
{
    int n = 0;
    value = 0;
    // Only ASCII digits count, so any other digit ends the part; the view is advanced past what
    // was read, so the caller goes on at the separator.
    while (n < s.size() && n < maxDigits && s[n].isDigit() && s[n].unicode() < 128)
        value = value * 10 + (s[n++].unicode() - '0');
    s = s.mid(n);
    return n > 0;
}

bool readSeparated(QStringView s, QChar sep, int (&parts)[3], int count, const int (&maxDigits)[3])
{
    s = s.trimmed();
    for (int k = 0; k < count; ++k) {
        if (k > 0) {
            if (s.isEmpty() || s.front() != sep)
                return false;
            s = s.mid(1);
        }
        if (!readPart(s, maxDigits[k], parts[k]))
            return false;
    }
    // Text left after the last part fails the whole read, so a trailing letter or an extra part is
    // rejected.
    return s.isEmpty();
}

QVariant readDate(const QString &text)
{
    int p[3];
    if (!readSeparated(text, u'-', p, 3, {4, 2, 2}))
        return QString();
    // The parts are year, month and day with up to four, two and two digits; QDate rejects an
    // impossible day or month, which then yields the empty text.
    const QDate d(p[0], p[1], p[2]);
    return d.isValid() ? QVariant(d) : QVariant(QString());
}

QVariant readTime(const QString &text)
{
    int p[3] = {0, 0, 0};
    // hours:minutes:seconds is tried first; "12:05" fails it and then passes as two parts, with
    // the seconds left at the 0 they were set to.
    const bool hms = readSeparated(text, u':', p, 3, {2, 2, 2});
    if (!hms && !readSeparated(text, u':', p, 2, {2, 2, 2}))
        return QString();
    const QTime t(p[0], p[1], p[2]);
    return t.isValid() ? QVariant(t) : QVariant(QString());
}

QVariant readReal(const QString &text)
{
    const QByteArray latin = text.trimmed().toLatin1();
    const char *begin = latin.constData(), *end = begin + latin.size();
    // std::from_chars takes no leading '+', so it is skipped here: "+1.5" gives 1.5, while "1,5"
    // stops at the comma and gives the empty text, as "inf" and "nan" do through the finiteness
    // test.
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0;
    const auto res = std::from_chars(begin, end, value); // '.' whatever the locale
    if (begin == end || res.ec != std::errc() || res.ptr != end || !std::isfinite(value))
        return QString();
    return value;
}

} // namespace

QVariant convert_cell(column_type type, const QString &text)
{
    switch (type) {
    case column_type::integer: {
        int v = 0;
        return parseDecimalInt(text, v) ? QVariant(v) : QVariant(QString());
    }
    case column_type::date:
        return readDate(text);
    case column_type::time:
        return readTime(text);
    case column_type::real:
        return readReal(text);
    case column_type::text:
        break;
    }
    return text;
}

bool ResultsExport::CreateList(const result_table_model &table, bool invalidated)
{
    list.clear();
    report1 = std::make_unique<ReportEngine>();
    errorString.clear();
    const int rows = table.result_count();
    list.reserve(rows);
    // scratch is reused across rows because the loop overwrites columns 0..42 before each append.
    TMyValues scratch;
    for (int r = 0; r < rows; ++r) {
        // With invalidated set, rows marked "0" are exported as well.
        if (!invalidated && !table.is_valid(r))
            continue;
        for (int c = 0; c < kValueCount; ++c)
            scratch.values[size_t(c)] = convert_cell(export_column_types[size_t(c)], table.cell(r, c));
        list.append(scratch);
    }
    if (list.isEmpty())
        errorString = QStringLiteral("The result table holds no valid row.");
    return !list.isEmpty();
}

bool ResultsExport::PrepareValues(const ExportSources &s)
{
    // Also covers a call without CreateList, where report1 is still null.
    if (list.isEmpty() || !report1) {
        errorString = QStringLiteral("The result table holds no valid row.");
        return false;
    }
    report1->AddTable(QStringLiteral("ExportValues"), list);
    report1->AllowOverwritingFiles = true;
    report1->SetValue(QStringLiteral("Language"), s.language);
    set_header_variables(*report1, s);
    // Kept for templates that address them; nothing sets them.
    for (const char *name : {"deviation1", "target1", "deviation2", "target2"})
        report1->SetValue(QLatin1String(name), 0.0);
    return true;
}

bool ResultsExport::exportTo(const result_table_model &table, const ExportSources &sources,
                             const QString &templateFile, const QString &outputFile)
{
    // The template is checked after the list, so an empty table reports its missing rows first.
    if (!CreateList(table) || !PrepareValues(sources))
        return false;
    if (templateFile.trimmed().isEmpty()) {
        errorString = QStringLiteral("No template is chosen.");
        return false;
    }
    // The engine's own message replaces errorString, so the caller sees why the run failed.
    if (!report1->Run(templateFile, outputFile)) {
        errorString = report1->errorString();
        return false;
    }
    return true;
}

} // namespace results_export
