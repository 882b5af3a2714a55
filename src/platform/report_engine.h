#pragma once
// Fills a workbook template (.xlsx) with named values and tables of rows and
// writes the result as a new workbook.
//
// Template syntax (matched without regard to case):
//   <#Name>            the value set with SetValue("Name", ...)
//   <#Table.Column>    a column of the current row of a table, inside its band
//   defined name __Table__ (workbook level) marks the rows repeated once per
//                      row of the table; rows below move down together with
//                      their merged cells, defined names and formulas.
// A cell holding nothing but one tag gets a typed value (number, date/time
// serial, text); a tag inside longer text is replaced in the text.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <memory>

// The rows of one report table, as the engine reads them. The rows stay the
// caller's: the engine only reads them during Run.
//
// The engine asks for the values of a band row by row, from the first row
// to the last, each row's columns before the next row's; only a table
// filling more than one band is asked from its first row again. So rows
// may be read from a file as they are asked for, without holding them all.
class ReportRows {
public:
    virtual ~ReportRows() = default;
    virtual const QStringList &columnNames() const = 0;
    virtual int rowCount() const = 0;
    // Empty (invalid) QVariant, integer, double, QDate, QTime, QDateTime or text.
    virtual QVariant value(int row, int column) const = 0;
    // Rows read as they are asked for: why reading them failed, which makes
    // Run fail. Empty when all went well.
    virtual QString errorString() const { return {}; }
};

// Adapter for a list of row objects that offer
//   static const QStringList &columnNames();  QVariant value(int column) const;
template <class Row> class ReportRowList : public ReportRows {
public:
    explicit ReportRowList(const QList<Row> &rows) : rows_(rows) {}
    const QStringList &columnNames() const override { return Row::columnNames(); }
    int rowCount() const override { return int(rows_.size()); }
    QVariant value(int row, int column) const override { return rows_[row].value(column); }

private:
    const QList<Row> &rows_;
};

// One row of N values for a row list; the row class adds its static
// columnNames(), whose names are the template's column tags.
template <int N> class ReportRowValues {
public:
    std::array<QVariant, N> values;
    QVariant value(int index) const { return index >= 0 && index < N ? values[size_t(index)] : QVariant(); }
};

class ReportEngine {
public:
    ReportEngine() = default;

    // Registers rows under a table name; a name registered again is replaced.
    // The list must outlive Run (it is not copied).
    template <class Row> void AddTable(const QString &name, const QList<Row> &rows)
    {
        AddTable(name, std::make_shared<ReportRowList<Row>>(rows));
    }
    // A temporary list would be gone before Run reads it.
    template <class Row> void AddTable(const QString &name, QList<Row> &&rows) = delete;
    void AddTable(const QString &name, std::shared_ptr<const ReportRows> rows);
    void SetValue(const QString &name, const QVariant &value);

    // When false, Run refuses to replace an existing output file.
    bool AllowOverwritingFiles = false;

    // Reads the template, fills it and writes the output whole (a temporary
    // file in the output's folder renamed over it). On failure returns false,
    // leaves any existing output untouched and sets errorString().
    bool Run(const QString &templateFile, const QString &outputFile);
    QString errorString() const { return error_; }

    struct Table {
        QString name;
        std::shared_ptr<const ReportRows> rows;
    };

private:
    QHash<QString, Table> tables_;    // key: lower-case name
    QHash<QString, QVariant> values_; // key: lower-case name
    QString error_;
};
