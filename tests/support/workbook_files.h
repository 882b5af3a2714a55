#pragma once
// Workbook fixtures for tests: a small hand-written template writer and a
// reader that returns what python3-openpyxl (an independent reader) sees.
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// A row of a report table with the columns Name, Value and When.
struct ReportItem {
    QVariant name, number, when;
    static const QStringList &columnNames()
    {
        static const QStringList names{QStringLiteral("Name"), QStringLiteral("Value"),
                                       QStringLiteral("When")};
        return names;
    }
    QVariant value(int c) const { return c == 0 ? name : c == 1 ? number : when; }
};

// A minimal .xlsx written part by part, so a test shows exactly what its
// template holds.
struct MiniWorkbook {
    // Sheet name and the XML inside <worksheet> (sheetData, mergeCells, ...).
    std::vector<std::pair<std::string, std::string>> sheets;
    std::vector<std::string> sharedStrings; // raw texts, escaped on writing
    std::string definedNames;               // XML inside <definedNames>
    // Style 0: General; style 1: "yyyy-mm-dd"; style 2: "0.00".
    void save(const QString &path) const;
    std::string stylesXml; // the whole styles part; empty: the styles above
};

// Writes raw entries into a zip file.
void writeZip(const QString &path, const std::vector<std::pair<std::string, std::string>> &entries);

// The entries of a zip file in their stored order, uncompressed; empty when
// the file cannot be read.
std::vector<std::pair<std::string, std::string>> readZip(const QString &path);

// Path of a python3 that has openpyxl, or empty when none is installed.
QString openpyxlPython();

// Reads a workbook with openpyxl. Returns
//   {"names": {name: text}, "sheets": {title: {"cells": {"A1": [type, value, format]},
//    "merged": [...], "widths": {col: width}}}}
// with type one of int, float, str, date, time, datetime, bool, formula.
// Sets *error when reading fails.
QJsonObject readWithOpenpyxl(const QString &path, QString *error);

// Runs a python3-openpyxl script with arguments; returns its stdout, or
// sets *error.
QByteArray runOpenpyxlScript(const QString &script, const QStringList &args, QString *error);

} // namespace testing_support
