/*
 * Fills an .xlsx template with named values and tables and writes the result as a new workbook.
 * Run checks the output name, reads the whole template archive into memory, then drives
 * TemplateFill through its steps in a fixed order: open the workbook, place the bands, move
 * defined names, prepare shared parts, fill the sheets, move sheet objects and collect the output
 * parts. The output folder is made only after that, the archive is written under a temporary name
 * beside the output and then put in its place. Each step reports a template or file fault by
 * throwing Failure, which Run turns into error_, removing a temporary archive already made.
 */
#include "platform/report_engine.h"

#include "common/make_folder.h"
#include "common/temp_names.h"
#include "common/whole_file.h"

#include "platform/report_part_text.h"
#include "platform/report_parts.h"
#include "platform/report_refs.h"
#include "platform/report_sheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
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
    // Every entry is read into entries_, and order_ keeps the names as the archive lists them,
    // which fixes the order of parts in the output.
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
            // Open, read and memory errors mean the file cannot be read; any other error of the
            // archive library means it is no zip archive and so no workbook.
            if (err == ZIP_ER_OPEN || err == ZIP_ER_READ || err == ZIP_ER_MEMORY)
                throw Failure{QStringLiteral("The template file \"%1\" cannot be read.").arg(path)};
            throw Failure{QStringLiteral("The template \"%1\" is not a workbook (.xlsx).").arg(path)};
        }
        zip_int64_t n = zip_get_num_entries(za, 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            const char *name = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
            zip_file_t *f = name ? zip_fopen_index(za, zip_uint64_t(i), 0) : nullptr;
            // An entry without a name or one that cannot be opened makes the whole template count
            // as damaged.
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
            // A negative count from the last read is a read error, not the end of the entry.
            if (got < 0) {
                zip_close(za);
                throw Failure{QStringLiteral("The template \"%1\" is damaged.").arg(path)};
            }
            order_.push_back(name);
            entries_[name] = std::move(data);
        }
        // Discarding, since the archive was only read and nothing is to be written back.
        zip_discard(za);
    }

    bool has(const std::string &name) const { return entries_.count(name) != 0; }
    // Uses operator[], so asking for an absent name adds an empty entry; callers check has() first
    // where a missing part matters.
    std::string &get(const std::string &name) { return entries_[name]; }
    const std::vector<std::string> &order() const { return order_; }
    const QString &path() const { return path_; }

private:
    QString path_;
    std::vector<std::string> order_;
    std::map<std::string, std::string> entries_;
};

// Example: "xl/workbook.xml" gives "xl/"; a name without '/' gives "".
std::string folderOf(const std::string &part)
{
    size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// Example: "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and the empty name gives
// "_rels/.rels", the package's root relationships.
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
    // A target starting with '/' is taken from the package root. Example: folder "xl/worksheets/"
    // and target "../drawings/d1.xml" become "xl/drawings/d1.xml"; a ".." at the top is dropped,
    // and "." and empty pieces vanish.
    std::string path = target.starts_with('/') ? target.substr(1) : folder + target;
    std::vector<std::string> parts;
    size_t start = 0;
    // "<=" lets the last piece be read even when the path ends in '/'.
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
    // node points into the document that readRels filled, so that document must outlive the
    // relationship.
    std::string id, type, target; // target resolved to a part name
    pugi::xml_node node;
};

// The caller's doc holds the parsed XML, so the node of each returned relationship can still be
// edited or removed. No relationships part gives an empty list; external targets are left out,
// since they name no part of the package.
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
    // Any attribute ending in ":id" is taken, whatever prefix the relationships namespace has in
    // the file.
    for (pugi::xml_attribute a = sheet.first_attribute(); a; a = a.next_attribute())
        if (endsWith(a.name(), ":id"))
            return a.value();
    return {};
}

struct SheetInfo {
    QString name;
    // The name in ASCII lower case, the key of sheetByLower_ and maps_ and the form references are
    // compared in.
    std::string lower;
    std::string part;
    report::RowMap map;
    // bandRows and bandTables run parallel to map.bands, one entry per band.
    std::vector<const ReportRows *> bandRows;
    std::vector<QString> bandTables;
};

QString workbookTempName(const QString &output)
{
    return tempNameFor(QFileInfo(output).absoluteFilePath(), QStringLiteral("workbook"));
}

// Refuses an output that cannot be written before any work is done.
void checkOutputFile(const QString &outputFile, bool allowOverwriting)
{
    // Empty names, existing files without leave to overwrite and folders are refused before the
    // template is opened.
    QFileInfo out(outputFile);
    if (outputFile.isEmpty())
        throw Failure{QStringLiteral("No output file is given.")};
    if (!allowOverwriting && out.exists())
        throw Failure{QStringLiteral("The output file \"%1\" already exists.").arg(outputFile)};
    if (out.isDir())
        throw Failure{QStringLiteral("The output \"%1\" is a folder.").arg(outputFile)};
}

// The output's folder is made when missing, once the filled workbook is
// ready, so a template fault leaves no new folder behind.
void makeOutputFolder(const QString &outputFile)
{
    QString reason;
    if (!makeFolderFor(outputFile, &reason))
        throw Failure{QStringLiteral("The output file \"%1\" cannot be written: %2").arg(outputFile, reason)};
}

// A part of the output archive and its content: in memory, or a filled
// sheet that may have gone to a file.
struct OutputPart {
    // Exactly one of data and sheet is set; both point into the TemplateFill or the archive and
    // are valid only while they live.
    std::string name;
    const std::string *data = nullptr;
    report::PartText *sheet = nullptr;
};

// One template filled with the engine's values and tables, step by step.
// The template's XML stays in the archive; what changes is kept here until
// outputParts() hands the whole output over. Every step throws Failure on a
// template fault.
class TemplateFill {
public:
    TemplateFill(TemplateArchive &zip, const QHash<QString, ReportEngine::Table> &tables,
                 const QHash<QString, QVariant> &values, const QString &outputFile)
        : zip_(zip), tables_(tables), values_(values), outputFile_(outputFile),
          notWorkbook_(QStringLiteral("The template \"%1\" is not a workbook (.xlsx).").arg(zip.path()))
    {
    }

    // The package's main part, its relationships and its sheets.
    void openWorkbook()
    {
        // The order matters: the relations are read from the main part's name, and the sheets are
        // matched to those relations.
        loadMainPart();
        readWorkbookRelations();
        listSheets();
    }

    // Workbook names __Table__ mark the rows repeated for each row of a table.
    void placeBands()
    {
        readBands();
        orderBands();
    }

    // Names and workbook settings follow the moved rows; the reader
    // recalculates every formula when it opens the output.
    void moveNamesWithRows()
    {
        report::MapContext nameCtx;
        nameCtx.maps = &maps_;
        // A name with localSheetId is read as on that sheet; a global name has no current sheet,
        // so its references must name one to be moved.
        for (pugi::xml_node dn = definedNames().first_child(); dn; dn = dn.next_sibling()) {
            if (dn.type() != pugi::node_element)
                continue;
            nameCtx.currentSheet.clear();
            if (dn.attribute("localSheetId")) {
                size_t idx = dn.attribute("localSheetId").as_uint();
                // An index past the list or at an entry that is no worksheet leaves the current
                // sheet empty.
                if (idx < sheetByIndex_.size() && sheetByIndex_[idx])
                    nameCtx.currentSheet = sheetByIndex_[idx]->lower;
            }
            dn.text().set(report::adjustFormula(dn.text().get(), nameCtx).c_str());
        }
        calculateOnLoad();
    }

    // Shared strings, styles and the package's content types; the
    // calculation chain goes, a string table comes when there is none.
    void prepareSharedParts()
    {
        // Either part may be missing from the workbook; the string table and the style book then
        // start empty.
        if (!sstPart_.empty() && zip_.has(sstPart_))
            strings_.load(zip_.get(sstPart_));
        if (!stylesPart_.empty() && zip_.has(stylesPart_))
            styles_.load(zip_.get(stylesPart_));
        const std::string &xml = zip_.get("[Content_Types].xml");
        if (!contentTypes_.load_buffer(xml.data(), xml.size()))
            throw Failure{notWorkbook_};
        dropCalculationChain();
        // A new string table is needed when the workbook relates to none or the related part is
        // absent, since cells filled with text need one.
        newSst_ = sstPart_.empty() || !zip_.has(sstPart_);
        if (newSst_)
            addSharedStringsPart();
    }

    // Fills every worksheet and notes the parts that belong to one sheet.
    void fillSheets()
    {
        report::FillContext fill;
        fill.values = &values_;
        fill.strings = &strings_;
        fill.styles = &styles_;
        fill.date1904 = date1904_;
        fill.maps = &maps_;
        fill.templatePath = zip_.path();
        for (SheetInfo &s : sheets_) {
            report::SheetJob job;
            job.name = s.name;
            job.lower = s.lower;
            // A sheet without bands gets no map, so its rows are not renumbered.
            job.map = s.map.bands.empty() ? nullptr : &s.map;
            job.bandRows = s.bandRows;
            job.bandTables = s.bandTables;
            // One PartText per sheet part, built with the output's folder and name; its text may
            // move to a file while the sheet is filled.
            report::PartText &text =
                sheetOutputs_.try_emplace(s.part, QFileInfo(outputFile_).absolutePath(), outputFile_)
                    .first->second;
            report::fillSheet(zip_.get(s.part), job, fill, text);
            pugi::xml_document relsDoc;
            // Tables, drawings and comments of this sheet are noted with their kind and the
            // sheet's lower-case name for moveSheetObjects.
            for (const Relationship &r : readRels(relsDoc, zip_, s.part))
                for (const char *kind : {"/table", "/drawing", "/comments"})
                    if (endsWith(r.type, kind))
                        sheetParts_[r.target] = {kind, s.lower};
        }
        // Rows read from a file as the sheets are written may have failed on the way.
        for (const ReportEngine::Table &t : tables_)
            if (t.rows && !t.rows->errorString().isEmpty())
                throw Failure{t.rows->errorString()};
    }

    // Charts, tables, drawings and comments over moved rows follow them.
    void moveSheetObjects()
    {
        // No band anywhere means no row moved, so every such part goes out as it came.
        if (maps_.empty())
            return;
        for (const std::string &name : zip_.order()) {
            // Any XML part under a charts folder is a chart, its own relationships excepted; other
            // parts are moved only when noted by fillSheets.
            bool isChart = name.find("/charts/") != std::string::npos && endsWith(name, ".xml") &&
                           name.find("/_rels/") == std::string::npos;
            auto owner = sheetParts_.find(name);
            if (!isChart && owner == sheetParts_.end())
                continue;
            pugi::xml_document doc;
            const std::string &xml = zip_.get(name);
            // Whitespace-only text is kept so the saved part differs only where rows moved; a part
            // that fails to parse goes out unchanged.
            if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata))
                continue;
            bool moved = true;
            if (isChart)
                moveChart(doc);
            else if (owner->second.first == "/drawing")
                moved = moveDrawing(doc, owner->second.second);
            else
                moveRefs(doc, owner->second.second);
            if (moved)
                outputs_[name] = saveDocument(doc);
        }
    }

    // The output's parts in the template's order, a new string table last,
    // without the calculation chain.
    std::vector<OutputPart> outputParts()
    {
        // The edited documents are saved here, after every step that changes them has run.
        outputs_[workbookPart_] = saveDocument(workbook_);
        outputs_[relsOf(workbookPart_)] = saveDocument(wbRelsDoc_);
        outputs_["[Content_Types].xml"] = saveDocument(contentTypes_);
        // The string table is always saved, since the filled sheets may have added strings; styles
        // only when changed.
        outputs_[sstPart_] = strings_.save();
        if (styles_.changed())
            outputs_[stylesPart_] = styles_.save();

        std::vector<std::string> names = zip_.order();
        if (newSst_)
            names.push_back(sstPart_);
        std::vector<OutputPart> parts;
        for (const std::string &name : names) {
            // The calculation chain is left out of the archive; its relationship and content type
            // went in dropCalculationChain.
            if (name == calcChainPart_)
                continue;
            auto sheet = sheetOutputs_.find(name);
            auto o = outputs_.find(name);
            // Filled sheets go by pointer into sheetOutputs_, other parts by pointer to new or
            // template content, so the TemplateFill must outlive the returned list.
            if (sheet != sheetOutputs_.end())
                parts.push_back({name, nullptr, &sheet->second});
            else
                parts.push_back({name, o != outputs_.end() ? &o->second : &zip_.get(name)});
        }
        return parts;
    }

private:
    void loadMainPart()
    {
        pugi::xml_document rootRelsDoc;
        // The main part is the target of the root relationship of type officeDocument; the last
        // such one wins.
        for (const Relationship &r : readRels(rootRelsDoc, zip_, ""))
            if (endsWith(r.type, "/officeDocument"))
                workbookPart_ = r.target;
        if (workbookPart_.empty() || !zip_.has(workbookPart_) || !zip_.has("[Content_Types].xml"))
            throw Failure{notWorkbook_};
        const std::string &xml = zip_.get(workbookPart_);
        if (!workbook_.load_buffer(xml.data(), xml.size()) ||
            report::localName(workbook_.document_element().name()) != "workbook")
            throw Failure{notWorkbook_};
        wbRoot_ = workbook_.document_element();
        // The root's name ends in "workbook", eight characters, so the prefix is what stands
        // before it: "x:workbook" gives "x:", "workbook" gives "".
        prefix_ = std::string(wbRoot_.name()).substr(0, std::strlen(wbRoot_.name()) - 8);
        if (pugi::xml_node pr = childByLocalName(wbRoot_, "workbookPr")) {
            std::string v = pr.attribute("date1904").value();
            date1904_ = v == "1" || v == "true";
        }
    }

    void readWorkbookRelations()
    {
        // The document is kept in wbRelsDoc_ so that dropCalculationChain and addSharedStringsPart
        // can edit it.
        wbRels_ = readRels(wbRelsDoc_, zip_, workbookPart_);
        for (const Relationship &r : wbRels_) {
            if (endsWith(r.type, "/sharedStrings"))
                sstPart_ = r.target;
            else if (endsWith(r.type, "/styles"))
                stylesPart_ = r.target;
            else if (endsWith(r.type, "/calcChain"))
                calcChainPart_ = r.target;
        }
    }

    void listSheets()
    {
        // Pointers into wbRels_, which no later step changes.
        std::map<std::string, const Relationship *> relById;
        for (const Relationship &r : wbRels_)
            relById[r.id] = &r;
        for (pugi::xml_node s = childByLocalName(childByLocalName(wbRoot_, "sheets"), "sheet"); s;
             s = s.next_sibling()) {
            if (s.type() != pugi::node_element)
                continue;
            auto rel = relById.find(relIdOf(s));
            SheetInfo *info = nullptr;
            if (rel != relById.end() && endsWith(rel->second->type, "/worksheet") &&
                zip_.has(rel->second->target)) {
                // sheets_ is a deque, so the pointers kept in sheetByLower_, sheetByIndex_ and
                // maps_ stay valid as sheets are added.
                sheets_.push_back({});
                info = &sheets_.back();
                info->name = QString::fromUtf8(s.attribute("name").value());
                info->lower = report::lowerAscii(s.attribute("name").value());
                info->part = rel->second->target;
                sheetByLower_[info->lower] = info;
            }
            // A null is pushed for entries that are no usable worksheet, so positions still match
            // localSheetId.
            sheetByIndex_.push_back(info);
        }
        if (sheets_.empty())
            throw Failure{notWorkbook_};
    }

    pugi::xml_node definedNames() const { return childByLocalName(wbRoot_, "definedNames"); }

    void readBands()
    {
        for (pugi::xml_node dn = definedNames().first_child(); dn; dn = dn.next_sibling()) {
            if (dn.type() != pugi::node_element)
                continue;
            QString name = QString::fromUtf8(dn.attribute("name").value());
            // Names of the form "__X__" with at least one character between the marks; example:
            // "__Orders__" looks up the table "orders".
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
            // Every area reference in the name's formula is collected; a band needs exactly one.
            report::rewriteRefs(dn.text().get(), [&](report::AreaRef &a) { areas.push_back(a); });
            SheetInfo *sheet = areas.size() == 1 ? bandSheet(areas[0], dn) : nullptr;
            const report::AreaRef &a = areas.empty() ? report::AreaRef() : areas[0];
            // A reference to no known sheet, or with no row, such as a whole column, is refused.
            if (!sheet || a.a.row < 1)
                throw Failure{
                    QStringLiteral("The band \"%1\" of the template must name rows of one sheet.").arg(name)};
            report::Band band;
            band.first = a.a.row;
            // Example: rows 5 to 7 give first 5 and last 7; a single cell gives a band of one row.
            band.last = a.area ? std::max(a.a.row, a.b.row) : a.a.row;
            // copies is the table's row count, 0 when the table has no rows.
            band.copies = table->rows ? table->rows->rowCount() : 0;
            sheet->map.bands.push_back(band);
            sheet->bandRows.push_back(table->rows.get());
            sheet->bandTables.push_back(tableKey);
        }
    }

    // The sheet a band's rows are on: the one its reference names, else the
    // one its name is local to.
    SheetInfo *bandSheet(const report::AreaRef &area, pugi::xml_node dn) const
    {
        // A sheet named in the reference that does not exist gives null, even when the name is
        // local to a sheet.
        if (!area.sheet.empty()) {
            auto it = sheetByLower_.find(report::lowerAscii(area.sheet));
            return it == sheetByLower_.end() ? nullptr : it->second;
        }
        if (dn.attribute("localSheetId")) {
            size_t idx = dn.attribute("localSheetId").as_uint();
            return idx < sheetByIndex_.size() ? sheetByIndex_[idx] : nullptr;
        }
        return nullptr;
    }

    void orderBands()
    {
        for (SheetInfo &s : sheets_) {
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
            size_t at = 0;
            // finish checks the sorted bands; at is the band that runs past the sheet's last row
            // and names its table in the message.
            switch (s.map.finish(&at)) {
            case report::RowMap::Layout::Fits:
                break;
            case report::RowMap::Layout::Overlap:
                throw Failure{QStringLiteral("Two bands of the sheet \"%1\" overlap.").arg(s.name)};
            case report::RowMap::Layout::PastLastRow:
                throw Failure{
                    QStringLiteral("The template \"%1\" repeats the band of the table \"%2\" on the "
                                   "sheet \"%3\" past the sheet's last row (%4).")
                        .arg(zip_.path(), tables_.value(s.bandTables[at]).name, s.name)
                        .arg(report::kMaxRow)};
            }
            // Only sheets with bands get a map; maps_ is what every later step looks rows up in.
            maps_[s.lower] = &s.map;
        }
    }

    void calculateOnLoad()
    {
        pugi::xml_node definedNames = this->definedNames();
        pugi::xml_node calcPr = childByLocalName(wbRoot_, "calcPr");
        // A missing calcPr is inserted after definedNames; without it, after externalReferences
        // when present, else functionGroups, else sheets.
        if (!calcPr) {
            pugi::xml_node after = definedNames ? definedNames : childByLocalName(wbRoot_, "sheets");
            for (const char *n : {"functionGroups", "externalReferences"})
                if (!definedNames && childByLocalName(wbRoot_, n))
                    after = childByLocalName(wbRoot_, n);
            calcPr = wbRoot_.insert_child_after((prefix_ + "calcPr").c_str(), after);
        }
        // Set to "1" whether or not the attribute was there, so the reader recalculates every
        // formula when it opens the file.
        if (!calcPr.attribute("fullCalcOnLoad"))
            calcPr.append_attribute("fullCalcOnLoad");
        calcPr.attribute("fullCalcOnLoad") = "1";
    }

    // The calculation chain lists cells by position; it is rebuilt by the reader.
    void dropCalculationChain()
    {
        if (calcChainPart_.empty())
            return;
        // The relationship and the content type override naming the chain are both removed, so the
        // package names no missing part.
        for (const Relationship &r : wbRels_)
            if (r.target == calcChainPart_)
                wbRelsDoc_.document_element().remove_child(r.node);
        for (pugi::xml_node o = contentTypes_.document_element().first_child(); o;) {
            pugi::xml_node next = o.next_sibling();
            if (("/" + calcChainPart_) == o.attribute("PartName").value())
                contentTypes_.document_element().remove_child(o);
            o = next;
        }
    }

    void addSharedStringsPart()
    {
        // The new table sits in the workbook's folder; its Id is the smallest free "rIdN", so with
        // rId1 to rId3 taken it is rId4.
        sstPart_ = resolve(folderOf(workbookPart_), "sharedStrings.xml");
        pugi::xml_node rel = wbRelsDoc_.document_element().append_child("Relationship");
        int n = 1;
        std::set<std::string> ids;
        for (const Relationship &r : wbRels_)
            ids.insert(r.id);
        while (ids.count("rId" + std::to_string(n)))
            ++n;
        rel.append_attribute("Id") = ("rId" + std::to_string(n)).c_str();
        rel.append_attribute("Type") =
            "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
        rel.append_attribute("Target") = "sharedStrings.xml";
        pugi::xml_node o = contentTypes_.document_element().append_child("Override");
        o.append_attribute("PartName") = ("/" + sstPart_).c_str();
        o.append_attribute("ContentType") =
            "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
    }

    void moveChart(pugi::xml_document &doc) const
    {
        report::MapContext ctx;
        ctx.maps = &maps_;
        // expandSingles makes a reference to a single band row grow to all its copies.
        ctx.expandSingles = true; // a series over the band covers every row
        for (pugi::xpath_node f : doc.select_nodes("//*[local-name()='f']"))
            f.node().text().set(report::adjustFormula(f.node().text().get(), ctx).c_str());
    }

    // False when the drawing's sheet has no band: the part stays as it is.
    bool moveDrawing(pugi::xml_document &doc, const std::string &sheet) const
    {
        // A sheet without a map has moved no rows.
        const report::RowMap *map = maps_.count(sheet) ? maps_.at(sheet) : nullptr;
        if (!map)
            return false;
        // Anchors count rows from 0.
        for (const char *edge : {"from", "to"})
            for (pugi::xpath_node n : doc.select_nodes(
                     (std::string("//*[local-name()='") + edge + "']/*[local-name()='row']").c_str())) {
                // Example: a "from" anchor at row 4 is row 5 counted from 1, mapped by single and
                // stored again less 1; "to" anchors go through rangeEnd so they reach past every
                // copy.
                int row = n.node().text().as_int() + 1;
                int moved = edge[0] == 'f' ? map->single(row) : map->rangeEnd(row);
                n.node().text().set(moved - 1);
            }
        return true;
    }

    // Tables and comments: every ref attribute, read on their own sheet.
    void moveRefs(pugi::xml_document &doc, const std::string &sheet) const
    {
        // References without a sheet name are read as on the owning sheet.
        report::MapContext ctx;
        ctx.maps = &maps_;
        ctx.currentSheet = sheet;
        for (pugi::xpath_node n : doc.select_nodes("//*[@ref]"))
            n.node().attribute("ref").set_value(
                report::adjustFormula(n.node().attribute("ref").value(), ctx).c_str());
    }

    TemplateArchive &zip_;
    const QHash<QString, ReportEngine::Table> &tables_;
    const QHash<QString, QVariant> &values_;
    const QString outputFile_;
    const QString notWorkbook_;

    std::string workbookPart_, sstPart_, stylesPart_, calcChainPart_;
    pugi::xml_document workbook_, wbRelsDoc_, contentTypes_;
    pugi::xml_node wbRoot_;
    std::string prefix_; // namespace prefix of the workbook's elements
    bool date1904_ = false;
    std::vector<Relationship> wbRels_;

    std::deque<SheetInfo> sheets_;
    std::map<std::string, SheetInfo *> sheetByLower_;
    std::vector<SheetInfo *> sheetByIndex_; // position in <sheets>, for localSheetId
    std::unordered_map<std::string, const report::RowMap *> maps_;

    report::SharedStrings strings_;
    report::StyleBook styles_;
    bool newSst_ = false;
    std::map<std::string, std::string> outputs_;           // part -> new content
    std::map<std::string, report::PartText> sheetOutputs_; // sheet part -> its filled text
    // Parts that belong to one sheet and point at its rows.
    std::map<std::string, std::pair<std::string, std::string>> sheetParts_; // part -> (kind, sheet)
};

// A sheet that went to a file, as the archive reads it when it is closed:
// from the file's start, as often as the archive asks; freeing the source
// closes the file.
class FileSource {
public:
    // On failure the file is not closed and stays with the caller; on success the source owns it
    // and closes it when freed.
    static zip_source_t *create(zip_t *za, std::FILE *file, zip_uint64_t size)
    {
        auto *self = new FileSource(file, size);
        zip_source_t *src = zip_source_function(za, &FileSource::call, self);
        if (!src) {
            self->file_ = nullptr; // still the caller's
            delete self;
        }
        return src;
    }

private:
    FileSource(std::FILE *file, zip_uint64_t size) : file_(file), size_(size), when_(std::time(nullptr))
    {
        zip_error_init(&error_);
    }
    ~FileSource()
    {
        if (file_)
            std::fclose(file_);
        zip_error_fini(&error_);
    }

    static zip_int64_t call(void *user, void *data, zip_uint64_t len, zip_source_cmd_t cmd)
    {
        auto *self = static_cast<FileSource *>(user);
        switch (cmd) {
        // Every open starts again at the file's start, so the archive can read the data more than
        // once.
        case ZIP_SOURCE_OPEN:
            self->read_ = 0;
            if (std::fseek(self->file_, 0, SEEK_SET) != 0)
                return self->fail(ZIP_ER_SEEK);
            return 0;
        case ZIP_SOURCE_READ: {
            // Reads stop at the size given, even if the file holds more.
            size_t want = size_t(std::min<zip_uint64_t>(len, self->size_ - self->read_));
            size_t got = want ? std::fread(data, 1, want, self->file_) : 0;
            if (got < want)
                return self->fail(ZIP_ER_READ);
            self->read_ += got;
            return zip_int64_t(got);
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        // Reported as stored and unencrypted, with the given size and the time the source was
        // made.
        case ZIP_SOURCE_STAT: {
            auto *st = static_cast<zip_stat_t *>(data);
            zip_stat_init(st);
            st->size = self->size_;
            st->comp_size = self->size_;
            st->comp_method = ZIP_CM_STORE;
            st->encryption_method = ZIP_EM_NONE;
            st->mtime = self->when_;
            st->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD |
                         ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_MTIME;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&self->error_, data, len);
        // The archive frees the source once it is done with it, which deletes this object and
        // closes the file.
        case ZIP_SOURCE_FREE:
            delete self;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return self->fail(ZIP_ER_OPNOTSUPP);
        }
    }

    zip_int64_t fail(int code)
    {
        // The library's code and the current errno are kept for ZIP_SOURCE_ERROR.
        zip_error_set(&error_, code, errno);
        return -1;
    }

    std::FILE *file_;
    zip_uint64_t size_, read_ = 0;
    std::time_t when_;
    zip_error_t error_;
};

// Writes the archive beside the output; a failed write leaves no archive.
void writeArchive(const QString &temp, const QString &outputFile, const std::vector<OutputPart> &parts)
{
    int err = 0;
    // ZIP_EXCL refuses an existing file at the temporary name instead of adding to it.
    zip_t *za = zip_open(QFile::encodeName(temp).constData(), ZIP_CREATE | ZIP_EXCL, &err);
    if (!za) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, err);
        QString reason = QString::fromLocal8Bit(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        throw Failure{QStringLiteral("The output file \"%1\" cannot be written: %2").arg(outputFile, reason)};
    }
    for (const OutputPart &part : parts) {
        zip_source_t *src = nullptr;
        zip_uint64_t size = 0;
        // A sheet kept in a file is read from that file; release hands the file over once the
        // source owns it.
        if (part.sheet && part.sheet->inFile()) {
            size = part.sheet->size();
            src = FileSource::create(za, part.sheet->file(), size);
            if (src)
                part.sheet->release();
        } else {
            const std::string &data = part.sheet ? part.sheet->text() : *part.data;
            size = data.size();
            // With 0 as the last argument the archive does not free the data; the strings live in
            // the fill and the template archive, both still in scope in Run while the archive
            // closes.
            src = zip_source_buffer(za, data.data(), data.size(), 0);
        }
        zip_int64_t idx =
            src ? zip_file_add(za, part.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        // After a failed add the source is freed here and the archive discarded, so no temporary
        // file is written.
        if (idx < 0) {
            if (src)
                zip_source_free(src);
            zip_discard(za);
            throw Failure{QStringLiteral("The output file \"%1\" cannot be written.").arg(outputFile)};
        }
        // Big sheets: favour speed over the last few percent of size.
        zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_DEFLATE,
                                 size > report::PartText::kLarge ? 1 : 6);
    }
    // The archive is written only in zip_close, so write and compression errors show up here.
    if (zip_close(za) != 0) {
        QString reason = QString::fromLocal8Bit(zip_strerror(za));
        zip_discard(za);
        throw Failure{QStringLiteral("The output file \"%1\" cannot be written: %2").arg(outputFile, reason)};
    }
}

// The finished archive replaces the output whole, once it is on the disk.
void putInPlace(const QString &temp, const QString &outputFile)
{
    QString reason;
    // The temporary archive replaces the output, which exists only once everything is written.
    if (!replaceWithWholeFile(temp, outputFile, &reason))
        throw Failure{QStringLiteral("The output file \"%1\" cannot be written: %2").arg(outputFile, reason)};
}

} // namespace

void ReportEngine::AddTable(const QString &name, std::shared_ptr<const ReportRows> rows)
{
    // Keys are lower-cased so table lookups ignore case; adding a name again replaces the earlier
    // table but keeps the latest spelling for messages.
    tables_.insert(name.toLower(), Table{name, std::move(rows)});
}

void ReportEngine::SetValue(const QString &name, const QVariant &value)
{
    // Value names are lower-cased the same way; a repeated name keeps only the last value.
    values_.insert(name.toLower(), value);
}

bool ReportEngine::Run(const QString &templateFile, const QString &outputFile)
{
    error_.clear();
    QString temp;
    try {
        checkOutputFile(outputFile, AllowOverwritingFiles);
        TemplateArchive zip(templateFile);
        TemplateFill fill(zip, tables_, values_, outputFile);
        fill.openWorkbook();
        fill.placeBands();
        fill.moveNamesWithRows();
        fill.prepareSharedParts();
        fill.fillSheets();
        fill.moveSheetObjects();
        const std::vector<OutputPart> parts = fill.outputParts();
        // The folder is made only now, so a template fault leaves no new folder.
        makeOutputFolder(outputFile);
        temp = workbookTempName(outputFile);
        writeArchive(temp, outputFile, parts);
        putInPlace(temp, outputFile);
        return true;
    } catch (const Failure &f) {
        error_ = f.message;
    } catch (const std::bad_alloc &) {
        error_ = QStringLiteral("Not enough memory to write \"%1\".").arg(outputFile);
    }
    // temp is set only just before writing, so only an archive that may exist is removed.
    if (!temp.isEmpty())
        QFile::remove(temp);
    return false;
}
