/*
 * Builds small xlsx packages for tests and reads them back. writeZip() and readZip() move (name,
 * data) pairs in and out of a zip archive through libzip. MiniWorkbook::save() assembles the
 * package parts from the sheets' XML, the shared strings, the defined names and optional styles,
 * and writes them with writeZip(). openpyxlPython() finds a Python interpreter that can import
 * openpyxl. readWithOpenpyxl() and runOpenpyxlScript() run scripts under it, so a workbook can be
 * checked by an independent reader.
 */
#include "workbook_files.h"

#include "platform/report_parts.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

#include <zip.h>

namespace testing_support {

namespace {

// Same escaping as the report engine uses, so texts round-trip exactly.
std::string escape(const std::string &s)
{
    std::string out;
    report::appendEscaped(out, s);
    return out;
}

// Run as "python -c" with the workbook path as sys.argv[1]; prints one JSON object. Its "names"
// part maps each defined name to its text. Each sheet gives "cells", mapping a coordinate to
// [type, value, number format], its merged ranges sorted, and its column widths. datetime is
// tested before date and bool before int because each is a subclass of the one after it.
const char *kDump = R"PY(
import datetime, json, sys
import openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = {"names": {}, "sheets": {}}
for dn in wb.defined_names.definedName:
    out["names"][dn.name] = dn.attr_text
for ws in wb.worksheets:
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            v = c.value
            if v is None:
                continue
            if isinstance(v, datetime.datetime):
                t, v = "datetime", v.isoformat()
            elif isinstance(v, datetime.date):
                t, v = "date", v.isoformat()
            elif isinstance(v, datetime.time):
                t, v = "time", v.isoformat()
            elif isinstance(v, bool):
                t = "bool"
            elif isinstance(v, int):
                t = "int"
            elif isinstance(v, float):
                t = "float"
            elif c.data_type == "f":
                t = "formula"
            else:
                t = "str"
            cells[c.coordinate] = [t, v, c.number_format]
    out["sheets"][ws.title] = {
        "cells": cells,
        "merged": sorted(str(r) for r in ws.merged_cells.ranges),
        "widths": {k: d.width for k, d in ws.column_dimensions.items()},
    }
print(json.dumps(out))
)PY";

} // namespace

void writeZip(const QString &path, const std::vector<std::pair<std::string, std::string>> &entries)
{
    int err = 0;
    // ZIP_TRUNCATE replaces any existing archive. When opening fails, the function returns without
    // writing anything.
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za)
        return;
    for (const auto &[name, data] : entries) {
        // With freep 0, libzip neither copies nor frees the buffer and reads it only at zip_close,
        // so entries must outlive the call; they do, since zip_close runs before returning.
        zip_source_t *src = zip_source_buffer(za, data.data(), data.size(), 0);
        zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8);
    }
    zip_close(za);
}

std::vector<std::pair<std::string, std::string>> readZip(const QString &path)
{
    std::vector<std::pair<std::string, std::string>> entries;
    int err = 0;
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!za)
        return entries;
    // Reads entries in index order and stops at the first one that cannot be stat'ed, opened or
    // read in full. The entries read before it are still returned.
    for (zip_uint64_t i = 0; i < zip_uint64_t(zip_get_num_entries(za, 0)); ++i) {
        zip_stat_t st;
        zip_file_t *f = zip_stat_index(za, i, 0, &st) == 0 ? zip_fopen_index(za, i, 0) : nullptr;
        if (!f)
            break;
        std::string data(size_t(st.size), '\0');
        const bool whole = zip_fread(f, data.data(), st.size) == zip_int64_t(st.size);
        zip_fclose(f);
        if (!whole)
            break;
        entries.push_back({st.name, std::move(data)});
    }
    // The archive was only read, so it is closed without writing anything back.
    zip_discard(za);
    return entries;
}

void MiniWorkbook::save(const QString &path) const
{
    std::vector<std::pair<std::string, std::string>> e;
    // Content types start with the defaults for .rels and .xml, plus overrides for the workbook,
    // styles and shared strings. Each sheet's override is added in the loop, and the closing tag
    // comes after it.
    std::string types = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)";
    // The workbook's relationships use the fixed ids rIdS and rIdT for styles and shared strings,
    // so they cannot clash with the numbered sheet ids rId1, rId2 and so on.
    std::string sheetsXml, rels = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rIdS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/><Relationship Id="rIdT" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)";
    for (size_t i = 0; i < sheets.size(); ++i) {
        std::string n = std::to_string(i + 1);
        types +=
            "<Override PartName=\"/xl/worksheets/sheet" + n +
            ".xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        // Sheet i gets sheetId and relationship id i + 1: with two sheets these are rId1 and rId2,
        // with parts worksheets/sheet1.xml and sheet2.xml.
        sheetsXml +=
            "<sheet name=\"" + escape(sheets[i].first) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                "Target=\"worksheets/sheet" +
                n + ".xml\"/>";
        // sheets[i].second goes in unescaped, as the worksheet element's raw inner XML.
        e.push_back({"xl/worksheets/sheet" + n + ".xml",
                     R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)" +
                         sheets[i].second + "</worksheet>"});
    }
    types += "</Types>";
    rels += "</Relationships>";
    // The content types part is placed first in the archive and the others follow in order.
    e.insert(e.begin(), {"[Content_Types].xml", types});
    e.push_back({"_rels/.rels", R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"});
    // Defined names are raw XML, and the element is written only when there are any.
    e.push_back(
        {"xl/workbook.xml",
         R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)" +
             sheetsXml + "</sheets>" +
             (definedNames.empty() ? std::string() : "<definedNames>" + definedNames + "</definedNames>") +
             "</workbook>"});
    e.push_back({"xl/_rels/workbook.xml.rels", rels});
    // The default styles give three cell formats: index 0 plain, index 1 with the custom
    // yyyy-mm-dd format 164, and index 2 with numFmtId 2.
    e.push_back({"xl/styles.xml",
                 !stylesXml.empty() ? stylesXml : R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="1"><numFmt numFmtId="164" formatCode="yyyy\-mm\-dd"/></numFmts><fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts><fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills><borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="3"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/><xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/><xf numFmtId="2" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs><cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>)"});
    // count and uniqueCount both equal the list's size. A string's position in sharedStrings is
    // the index that a shared-string cell in the sheets refers to.
    std::string sst = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count=")" +
                      std::to_string(sharedStrings.size()) + "\" uniqueCount=\"" +
                      std::to_string(sharedStrings.size()) + "\">";
    for (const std::string &s : sharedStrings)
        sst += "<si><t xml:space=\"preserve\">" + escape(s) + "</t></si>";
    sst += "</sst>";
    e.push_back({"xl/sharedStrings.xml", sst});
    writeZip(path, e);
}

QString openpyxlPython()
{
    // Probed once per process. /usr/bin/python3 is tried first and then the python3 on PATH, each
    // with up to 30 s to import openpyxl. The first that succeeds is kept, and an empty string
    // means none can.
    static const QString found = [] {
        QStringList candidates{QStringLiteral("/usr/bin/python3")};
        QString inPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (!inPath.isEmpty())
            candidates << inPath;
        for (const QString &py : candidates) {
            QProcess p;
            p.start(py, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
            if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
                return py;
        }
        return QString();
    }();
    return found;
}

QJsonObject readWithOpenpyxl(const QString &path, QString *error)
{
    QProcess p;
    // With -c, the path after the script becomes sys.argv[1]. If no interpreter was found, the
    // start fails, so the error text stays empty.
    p.start(openpyxlPython(), {QStringLiteral("-c"), QString::fromUtf8(kDump), path});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    // Output that is not a JSON object gives an empty object, the same as a failed run.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

} // namespace testing_support

namespace testing_support {

// Runs script under the openpyxl interpreter with args as sys.argv[1:]. On success it returns the
// raw standard output. On a timeout after 120 s or a nonzero exit it returns empty, with standard
// error in *error.
QByteArray runOpenpyxlScript(const QString &script, const QStringList &args, QString *error)
{
    QProcess p;
    p.start(openpyxlPython(), QStringList{QStringLiteral("-c"), script} + args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    return p.readAllStandardOutput();
}

} // namespace testing_support
