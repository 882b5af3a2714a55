#include "platform/report_engine.h"

#include "platform/report_parts.h"
#include "platform/report_refs.h"
#include "platform/report_sheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <pugixml.hpp>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <set>

using report::childByLocalName;
using report::Failure;
using report::saveDocument;

namespace {

bool endsWith(std::string_view s, std::string_view tail)
{
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The template archive, read whole: templates are small.
class TemplateArchive {
public:
    explicit TemplateArchive(const QString &path) : path_(path)
    {
        QFileInfo info(path);
        if (!info.exists())
            throw Failure{QStringLiteral("The template file \"%1\" does not exist.").arg(path)};
        if (!info.isFile())
            throw Failure{QStringLiteral("The template \"%1\" is not a workbook (.xlsx).").arg(path)};
        int err = 0;
        zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
        if (!za) {
            if (err == ZIP_ER_OPEN || err == ZIP_ER_READ || err == ZIP_ER_MEMORY)
                throw Failure{QStringLiteral("The template file \"%1\" cannot be read.").arg(path)};
            throw Failure{QStringLiteral("The template \"%1\" is not a workbook (.xlsx).").arg(path)};
        }
        zip_int64_t n = zip_get_num_entries(za, 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            const char *name = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
            zip_file_t *f = name ? zip_fopen_index(za, zip_uint64_t(i), 0) : nullptr;
            if (!f) {
                zip_close(za);
                throw Failure{QStringLiteral("The template \"%1\" is damaged.").arg(path)};
            }
            std::string data;
            char buf[65536];
            zip_int64_t got;
            while ((got = zip_fread(f, buf, sizeof buf)) > 0)
                data.append(buf, size_t(got));
            zip_fclose(f);
            if (got < 0) {
                zip_close(za);
                throw Failure{QStringLiteral("The template \"%1\" is damaged.").arg(path)};
            }
            order_.push_back(name);
            entries_[name] = std::move(data);
        }
        zip_discard(za);
    }

    bool has(const std::string &name) const { return entries_.count(name) != 0; }
    std::string &get(const std::string &name) { return entries_[name]; }
    const std::vector<std::string> &order() const { return order_; }
    const QString &path() const { return path_; }

private:
    QString path_;
    std::vector<std::string> order_;
    std::map<std::string, std::string> entries_;
};

std::string folderOf(const std::string &part)
{
    size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

std::string relsOf(const std::string &part)
{
    size_t slash = part.rfind('/');
    if (slash == std::string::npos)
        return "_rels/" + part + ".rels";
    return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

// Resolves a relationship target against the folder of its source part.
std::string resolve(const std::string &folder, const std::string &target)
{
    std::string path = target.starts_with('/') ? target.substr(1) : folder + target;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        std::string piece = path.substr(start, slash - start);
        if (piece == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!piece.empty() && piece != ".") {
            parts.push_back(piece);
        }
        start = slash + 1;
    }
    std::string out;
    for (const std::string &p : parts)
        out += (out.empty() ? "" : "/") + p;
    return out;
}

struct Relationship {
    std::string id, type, target; // target resolved to a part name
    pugi::xml_node node;
};

std::vector<Relationship> readRels(pugi::xml_document &doc, TemplateArchive &zip, const std::string &part)
{
    std::vector<Relationship> rels;
    std::string relsPath = relsOf(part);
    if (!zip.has(relsPath))
        return rels;
    const std::string &xml = zip.get(relsPath);
    if (!doc.load_buffer(xml.data(), xml.size()))
        throw Failure{QStringLiteral("The template \"%1\" is damaged.").arg(zip.path())};
    for (pugi::xml_node r = doc.document_element().first_child(); r; r = r.next_sibling()) {
        if (r.type() != pugi::node_element)
            continue;
        if (std::strcmp(r.attribute("TargetMode").value(), "External") == 0)
            continue;
        rels.push_back({r.attribute("Id").value(), r.attribute("Type").value(),
                        resolve(folderOf(part), r.attribute("Target").value()), r});
    }
    return rels;
}

std::string relIdOf(pugi::xml_node sheet)
{
    for (pugi::xml_attribute a = sheet.first_attribute(); a; a = a.next_attribute())
        if (endsWith(a.name(), ":id"))
            return a.value();
    return {};
}

struct SheetInfo {
    QString name;
    std::string lower;
    std::string part;
    report::RowMap map;
    std::vector<const ReportRows *> bandRows;
    std::vector<QString> bandTables;
};

QString tempNameFor(const QString &output)
{
    QFileInfo info(output);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() +
           QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
}

} // namespace

void ReportEngine::AddTable(const QString &name, std::shared_ptr<const ReportRows> rows)
{
    tables_.insert(name.toLower(), Table{name, std::move(rows)});
}

void ReportEngine::SetValue(const QString &name, const QVariant &value)
{
    values_.insert(name.toLower(), value);
}

bool ReportEngine::Run(const QString &templateFile, const QString &outputFile)
{
    error_.clear();
    QString temp;
    try {
        QFileInfo out(outputFile);
        if (outputFile.isEmpty())
            throw Failure{QStringLiteral("No output file is given.")};
        if (!AllowOverwritingFiles && out.exists())
            throw Failure{QStringLiteral("The output file \"%1\" already exists.").arg(outputFile)};
        if (out.isDir())
            throw Failure{QStringLiteral("The output \"%1\" is a folder.").arg(outputFile)};
        if (!QFileInfo(out.absolutePath()).isDir())
            throw Failure{
                QStringLiteral("The folder of the output file \"%1\" does not exist.").arg(outputFile)};

        TemplateArchive zip(templateFile);
        const QString notWorkbook =
            QStringLiteral("The template \"%1\" is not a workbook (.xlsx).").arg(templateFile);

        // The package's main part.
        pugi::xml_document rootRelsDoc;
        std::string workbookPart;
        for (const Relationship &r : readRels(rootRelsDoc, zip, ""))
            if (endsWith(r.type, "/officeDocument"))
                workbookPart = r.target;
        if (workbookPart.empty() || !zip.has(workbookPart) || !zip.has("[Content_Types].xml"))
            throw Failure{notWorkbook};
        pugi::xml_document workbook;
        {
            const std::string &xml = zip.get(workbookPart);
            if (!workbook.load_buffer(xml.data(), xml.size()) ||
                report::localName(workbook.document_element().name()) != "workbook")
                throw Failure{notWorkbook};
        }
        pugi::xml_node wbRoot = workbook.document_element();
        const std::string prefix = std::string(wbRoot.name()).substr(0, std::strlen(wbRoot.name()) - 8);
        bool date1904 = false;
        if (pugi::xml_node pr = childByLocalName(wbRoot, "workbookPr")) {
            std::string v = pr.attribute("date1904").value();
            date1904 = v == "1" || v == "true";
        }

        pugi::xml_document wbRelsDoc;
        std::vector<Relationship> wbRels = readRels(wbRelsDoc, zip, workbookPart);
        std::map<std::string, const Relationship *> relById;
        std::string sstPart, stylesPart, calcChainPart;
        for (const Relationship &r : wbRels) {
            relById[r.id] = &r;
            if (endsWith(r.type, "/sharedStrings"))
                sstPart = r.target;
            else if (endsWith(r.type, "/styles"))
                stylesPart = r.target;
            else if (endsWith(r.type, "/calcChain"))
                calcChainPart = r.target;
        }

        std::deque<SheetInfo> sheets;
        std::map<std::string, SheetInfo *> sheetByLower;
        std::vector<SheetInfo *> sheetByIndex; // position in <sheets>, for localSheetId
        for (pugi::xml_node s = childByLocalName(childByLocalName(wbRoot, "sheets"), "sheet"); s; s = s.next_sibling()) {
            if (s.type() != pugi::node_element)
                continue;
            auto rel = relById.find(relIdOf(s));
            SheetInfo *info = nullptr;
            if (rel != relById.end() && endsWith(rel->second->type, "/worksheet") &&
                zip.has(rel->second->target)) {
                sheets.push_back({});
                info = &sheets.back();
                info->name = QString::fromUtf8(s.attribute("name").value());
                info->lower = report::lowerAscii(s.attribute("name").value());
                info->part = rel->second->target;
                sheetByLower[info->lower] = info;
            }
            sheetByIndex.push_back(info);
        }
        if (sheets.empty())
            throw Failure{notWorkbook};

        // Bands: workbook names __Table__.
        pugi::xml_node definedNames = childByLocalName(wbRoot, "definedNames");
        for (pugi::xml_node dn = definedNames.first_child(); dn; dn = dn.next_sibling()) {
            if (dn.type() != pugi::node_element)
                continue;
            QString name = QString::fromUtf8(dn.attribute("name").value());
            if (name.size() <= 4 || !name.startsWith(QLatin1String("__")) ||
                !name.endsWith(QLatin1String("__")))
                continue;
            QString tableKey = name.mid(2, name.size() - 4).toLower();
            auto table = tables_.constFind(tableKey);
            if (table == tables_.constEnd())
                throw Failure{
                    QStringLiteral(
                        "The template marks a band for the table \"%1\", which the report does not have.")
                        .arg(name.mid(2, name.size() - 4))};
            std::vector<report::AreaRef> areas;
            report::rewriteRefs(dn.text().get(), [&](report::AreaRef &a) { areas.push_back(a); });
            SheetInfo *sheet = nullptr;
            if (areas.size() == 1) {
                if (!areas[0].sheet.empty()) {
                    auto it = sheetByLower.find(report::lowerAscii(areas[0].sheet));
                    sheet = it == sheetByLower.end() ? nullptr : it->second;
                } else if (dn.attribute("localSheetId")) {
                    size_t idx = dn.attribute("localSheetId").as_uint();
                    sheet = idx < sheetByIndex.size() ? sheetByIndex[idx] : nullptr;
                }
            }
            const report::AreaRef &a = areas.empty() ? report::AreaRef() : areas[0];
            if (!sheet || a.a.row < 1)
                throw Failure{
                    QStringLiteral("The band \"%1\" of the template must name rows of one sheet.").arg(name)};
            report::Band band;
            band.first = a.a.row;
            band.last = a.area ? std::max(a.a.row, a.b.row) : a.a.row;
            band.copies = table->rows ? table->rows->rowCount() : 0;
            sheet->map.bands.push_back(band);
            sheet->bandRows.push_back(table->rows.get());
            sheet->bandTables.push_back(tableKey);
        }
        std::unordered_map<std::string, const report::RowMap *> maps;
        for (SheetInfo &s : sheets) {
            if (s.map.bands.empty())
                continue;
            // Keep bandRows/bandTables in the order finish() sorts the bands.
            std::vector<size_t> order(s.map.bands.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            std::sort(order.begin(), order.end(),
                      [&](size_t x, size_t y) { return s.map.bands[x].first < s.map.bands[y].first; });
            report::RowMap sorted;
            std::vector<const ReportRows *> rows;
            std::vector<QString> names;
            for (size_t i : order) {
                sorted.bands.push_back(s.map.bands[i]);
                rows.push_back(s.bandRows[i]);
                names.push_back(s.bandTables[i]);
            }
            s.map = sorted;
            s.bandRows = rows;
            s.bandTables = names;
            if (!s.map.finish())
                throw Failure{QStringLiteral("Two bands of the sheet \"%1\" overlap.").arg(s.name)};
            maps[s.lower] = &s.map;
        }

        // Names and workbook settings follow the moved rows.
        report::MapContext nameCtx;
        nameCtx.maps = &maps;
        for (pugi::xml_node dn = definedNames.first_child(); dn; dn = dn.next_sibling()) {
            if (dn.type() != pugi::node_element)
                continue;
            nameCtx.currentSheet.clear();
            if (dn.attribute("localSheetId")) {
                size_t idx = dn.attribute("localSheetId").as_uint();
                if (idx < sheetByIndex.size() && sheetByIndex[idx])
                    nameCtx.currentSheet = sheetByIndex[idx]->lower;
            }
            dn.text().set(report::adjustFormula(dn.text().get(), nameCtx).c_str());
        }
        pugi::xml_node calcPr = childByLocalName(wbRoot, "calcPr");
        if (!calcPr) {
            pugi::xml_node after = definedNames ? definedNames : childByLocalName(wbRoot, "sheets");
            for (const char *n : {"functionGroups", "externalReferences"})
                if (!definedNames && childByLocalName(wbRoot, n))
                    after = childByLocalName(wbRoot, n);
            calcPr = wbRoot.insert_child_after((prefix + "calcPr").c_str(), after);
        }
        if (!calcPr.attribute("fullCalcOnLoad"))
            calcPr.append_attribute("fullCalcOnLoad");
        calcPr.attribute("fullCalcOnLoad") = "1";

        // Shared strings and styles.
        report::SharedStrings strings;
        if (!sstPart.empty() && zip.has(sstPart))
            strings.load(zip.get(sstPart));
        report::StyleBook styles;
        if (!stylesPart.empty() && zip.has(stylesPart))
            styles.load(zip.get(stylesPart));

        pugi::xml_document contentTypes;
        {
            const std::string &xml = zip.get("[Content_Types].xml");
            if (!contentTypes.load_buffer(xml.data(), xml.size()))
                throw Failure{notWorkbook};
        }
        // The calculation chain lists cells by position; it is rebuilt by the reader.
        if (!calcChainPart.empty()) {
            for (const Relationship &r : wbRels)
                if (r.target == calcChainPart)
                    wbRelsDoc.document_element().remove_child(r.node);
            for (pugi::xml_node o = contentTypes.document_element().first_child(); o;) {
                pugi::xml_node next = o.next_sibling();
                if (("/" + calcChainPart) == o.attribute("PartName").value())
                    contentTypes.document_element().remove_child(o);
                o = next;
            }
        }
        bool newSst = sstPart.empty() || !zip.has(sstPart);
        if (newSst) {
            sstPart = resolve(folderOf(workbookPart), "sharedStrings.xml");
            pugi::xml_node rel = wbRelsDoc.document_element().append_child("Relationship");
            int n = 1;
            std::set<std::string> ids;
            for (const Relationship &r : wbRels)
                ids.insert(r.id);
            while (ids.count("rId" + std::to_string(n)))
                ++n;
            rel.append_attribute("Id") = ("rId" + std::to_string(n)).c_str();
            rel.append_attribute("Type") =
                "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
            rel.append_attribute("Target") = "sharedStrings.xml";
            pugi::xml_node o = contentTypes.document_element().append_child("Override");
            o.append_attribute("PartName") = ("/" + sstPart).c_str();
            o.append_attribute("ContentType") =
                "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
        }

        // Fill every worksheet.
        std::map<std::string, std::string> outputs; // part -> new content
        report::FillContext fill;
        fill.values = &values_;
        fill.strings = &strings;
        fill.styles = &styles;
        fill.date1904 = date1904;
        fill.maps = &maps;
        // Parts that belong to one sheet and point at its rows.
        std::map<std::string, std::pair<std::string, std::string>> sheetParts; // part -> (kind, sheet)
        for (SheetInfo &s : sheets) {
            report::SheetJob job;
            job.name = s.name;
            job.lower = s.lower;
            job.map = s.map.bands.empty() ? nullptr : &s.map;
            job.bandRows = s.bandRows;
            job.bandTables = s.bandTables;
            outputs[s.part] = report::fillSheet(zip.get(s.part), job, fill);
            pugi::xml_document relsDoc;
            for (const Relationship &r : readRels(relsDoc, zip, s.part))
                for (const char *kind : {"/table", "/drawing", "/comments"})
                    if (endsWith(r.type, kind))
                        sheetParts[r.target] = {kind, s.lower};
        }

        // Charts, tables, drawings and comments over moved rows follow them.
        if (!maps.empty()) {
            for (const std::string &name : zip.order()) {
                bool isChart = name.find("/charts/") != std::string::npos && endsWith(name, ".xml") &&
                               name.find("/_rels/") == std::string::npos;
                auto owner = sheetParts.find(name);
                if (!isChart && owner == sheetParts.end())
                    continue;
                pugi::xml_document doc;
                const std::string &xml = zip.get(name);
                if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata))
                    continue;
                report::MapContext ctx;
                ctx.maps = &maps;
                if (isChart) {
                    ctx.expandSingles = true; // a series over the band covers every row
                    for (pugi::xpath_node f : doc.select_nodes("//*[local-name()='f']"))
                        f.node().text().set(report::adjustFormula(f.node().text().get(), ctx).c_str());
                } else if (owner->second.first == std::string("/drawing")) {
                    const report::RowMap *map =
                        maps.count(owner->second.second) ? maps.at(owner->second.second) : nullptr;
                    if (!map)
                        continue;
                    // Anchors count rows from 0.
                    for (const char *edge : {"from", "to"})
                        for (pugi::xpath_node n : doc.select_nodes(
                                 (std::string("//*[local-name()='") + edge + "']/*[local-name()='row']")
                                     .c_str())) {
                            int row = n.node().text().as_int() + 1;
                            int moved = edge[0] == 'f' ? map->single(row) : map->rangeEnd(row);
                            n.node().text().set(moved - 1);
                        }
                } else {
                    ctx.currentSheet = owner->second.second;
                    for (pugi::xpath_node n : doc.select_nodes("//*[@ref]"))
                        n.node().attribute("ref").set_value(
                            report::adjustFormula(n.node().attribute("ref").value(), ctx).c_str());
                }
                outputs[name] = saveDocument(doc);
            }
        }

        outputs[workbookPart] = saveDocument(workbook);
        outputs[relsOf(workbookPart)] = saveDocument(wbRelsDoc);
        outputs["[Content_Types].xml"] = saveDocument(contentTypes);
        outputs[sstPart] = strings.save();
        if (styles.changed())
            outputs[stylesPart] = styles.save();

        // Write the archive beside the output, then put it in place whole.
        temp = tempNameFor(outputFile);
        int err = 0;
        zip_t *za = zip_open(QFile::encodeName(temp).constData(), ZIP_CREATE | ZIP_EXCL, &err);
        if (!za) {
            zip_error_t ze;
            zip_error_init_with_code(&ze, err);
            QString reason = QString::fromLocal8Bit(zip_error_strerror(&ze));
            zip_error_fini(&ze);
            throw Failure{
                QStringLiteral("The output file \"%1\" cannot be written: %2").arg(outputFile, reason)};
        }
        std::vector<std::string> names = zip.order();
        if (newSst)
            names.push_back(sstPart);
        for (const std::string &name : names) {
            if (name == calcChainPart)
                continue;
            auto o = outputs.find(name);
            const std::string &data = o != outputs.end() ? o->second : zip.get(name);
            zip_source_t *src = zip_source_buffer(za, data.data(), data.size(), 0);
            zip_int64_t idx =
                src ? zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
            if (idx < 0) {
                if (src)
                    zip_source_free(src);
                zip_discard(za);
                throw Failure{QStringLiteral("The output file \"%1\" cannot be written.").arg(outputFile)};
            }
            // Big sheets: favour speed over the last few percent of size.
            zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_DEFLATE, data.size() > (1u << 20) ? 1 : 6);
        }
        if (zip_close(za) != 0) {
            QString reason = QString::fromLocal8Bit(zip_strerror(za));
            zip_discard(za);
            throw Failure{
                QStringLiteral("The output file \"%1\" cannot be written: %2").arg(outputFile, reason)};
        }
        if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(outputFile).constData()) != 0)
            throw Failure{QStringLiteral("The output file \"%1\" cannot be written: %2")
                              .arg(outputFile, QString::fromLocal8Bit(std::strerror(errno)))};
        return true;
    } catch (const Failure &f) {
        error_ = f.message;
    } catch (const std::bad_alloc &) {
        error_ = QStringLiteral("Not enough memory to write \"%1\".").arg(outputFile);
    }
    if (!temp.isEmpty())
        QFile::remove(temp);
    return false;
}
