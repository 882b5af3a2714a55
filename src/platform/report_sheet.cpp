/*
 * Turns one worksheet template into filled sheet XML. The sheet is loaded with pugixml and each
 * shared formula becomes a formula of its own cell. Every row is then planned once as a RowPlan of
 * CellPlans: raw cells, formulas, cells that are one whole tag, and text mixed with tags. The
 * output is written as a stream from those plans. Rows outside bands are moved to their new row,
 * and band rows are repeated once per copy. The dimension is recomputed, merges are moved or
 * repeated, and range lists are adjusted. The order in run matters: the plans must exist before
 * any output, and template errors are thrown as Failure.
 */
#include "platform/report_sheet.h"

#include "platform/report_engine.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace report {

namespace {

// One piece of a cell text: literal text or a tag.
struct Segment {
    // Set only on a literal segment; a tag segment has an empty literal.
    QString literal;
    // Points at the value stored inside ctx_.values, so that hash must not change between planning
    // and writing.
    const QVariant *variable = nullptr;
    int column = -1; // column of the band's table
    // A segment counts as a tag once resolveTag has bound it to a variable or to a band column; a
    // plain literal has neither.
    bool isTag() const { return variable || column >= 0; }
};

// One template cell parsed once, so that every band copy writes it without walking the XML tree
// again.
struct CellPlan {
    // Raw copies the cell's children as written. Formula rewrites its formula for each copy. Value
    // is a cell that is a single tag, so it keeps the value's type. Text joins literals and tag
    // texts into one shared string.
    enum Kind { Raw, Formula, Value, Text };
    Kind kind = Raw;
    int col = 0;
    std::string colName;
    int style = 0;
    // Tells an absent "s" apart from s="0", so a cell without a style attribute gets none written.
    bool hasStyle = false;
    std::string type;  // t attribute of a raw cell
    std::string extra; // other attributes, rendered
    std::string inner; // raw cell: its children as written
    std::string formula;
    std::string formulaAttrs; // rendered, without ref
    std::string arrayRef;     // ref of an array formula
    std::vector<Segment> segments;
};

// One template row: its row number in the template, and its cells in document order.
struct RowPlan {
    int row = 0;
    std::string attrs; // rendered, without r
    std::vector<CellPlan> cells;
};

// Writes ` name="value"`, with the value escaped by appendEscaped.
void appendAttr(std::string &out, const char *name, std::string_view value)
{
    out += ' ';
    out += name;
    out += "=\"";
    appendEscaped(out, value);
    out += '"';
}

// "<name attr="value" ...>" of an element, its attributes as they are.
void appendStartTag(std::string &out, const pugi::xml_node &n)
{
    out += '<';
    out += n.name();
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
        appendAttr(out, a.name(), a.value());
    out += '>';
}

// Names a cell in error messages: the sheet name, '!', the column letters from columnName and the
// row number.
QString cellName(const QString &sheet, int col, int row)
{
    return sheet + QLatin1Char('!') + QString::fromStdString(columnName(col)) + QString::number(row);
}

// Text of a tag placed inside literal text. An invalid variant gives an empty string. Numbers go
// through appendNumber, the same as numeric cells. Dates and times use fixed ISO-like patterns, so
// the result does not depend on the locale.
QString textOf(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Double:
    case QMetaType::Float: {
        std::string s;
        appendNumber(s, v.toDouble());
        return QString::fromStdString(s);
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    default:
        return v.toString();
    }
}

// Holds one sheet's state across run: the parsed tree, the row plans, the widest column and the
// output part.
class SheetFiller {
public:
    SheetFiller(const SheetJob &job, FillContext &ctx) : job_(job), ctx_(ctx)
    {
        // base_ gives adjustFormula the row maps of every sheet, keyed by lower-case name,
        // together with this sheet's own key.
        base_.maps = ctx.maps;
        base_.currentSheet = job.lower;
    }

    void run(const std::string &xml, PartText &part)
    {
        // parse_ws_pcdata keeps text nodes made only of whitespace, so an inline string or value
        // of blanks survives the round trip.
        if (!doc_.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata))
            throw Failure{QStringLiteral("The sheet \"%1\" of the template cannot be read.").arg(job_.name)};
        pugi::xml_node root = doc_.document_element();
        pugi::xml_node sheetData;
        // If several sheetData children exist, the last one is used.
        for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling())
            if (n.type() == pugi::node_element && localName(n.name()) == "sheetData")
                sheetData = n;
        // The namespace prefix of sheetData: "x:sheetData" gives "x:", a plain name gives "". Row,
        // cell, value and formula elements are written with this same prefix.
        std::string name = sheetData ? sheetData.name() : "sheetData";
        prefix_ = name.substr(0, name.size() - std::strlen("sheetData"));
        if (sheetData) {
            // Must come before planRows, so every cell of a shared group carries its own formula
            // text when it is planned.
            expandSharedFormulas(sheetData);
            planRows(sheetData);
            // Rows below a band move down by its copies: none may leave the sheet.
            if (const int last = lastOutputRow(); last > kMaxRow)
                pastLimits(last);
        }

        // Kept for writeSheetData and writeMergeCell, which spill the buffer while they write.
        part_ = &part;
        std::string &out = part.buffer();
        out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
        // The root's attributes, including its namespace declarations, are copied unchanged.
        appendStartTag(out, root);
        // Children are written in template order. Only sheetData, dimension, mergeCells and the
        // range-bearing elements are rebuilt; everything else is printed as it stands.
        for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
            if (n.type() != pugi::node_element) {
                out += printNode(n);
                continue;
            }
            std::string_view ln = localName(n.name());
            if (ln == "sheetData")
                writeSheetData(out, n);
            else if (ln == "dimension")
                writeDimension(out, n);
            else if (ln == "mergeCells")
                writeMergeCells(out, n);
            else if (ln == "conditionalFormatting" || ln == "dataValidations" || ln == "hyperlinks" ||
                     ln == "autoFilter" || ln == "extLst")
                out += adjustedNode(n);
            else
                out += printNode(n);
            part.spillWhenLarge();
        }
        out += "</";
        out += root.name();
        out += '>';
        part.finish();
    }

private:
    // In a shared formula group, the master cell holds the text and a "ref", and the other cells
    // hold only "si". Each dependent gets the master's text translated by its offset. For a master
    // at B2 and a dependent at B5, translateFormula gets 3 rows and 0 columns. Masters are found
    // in document order, so a dependent that comes before its master, or has an unknown si, keeps
    // its own text. t, si and ref are then removed from every member, the master too, so planCell
    // never reads that ref as an array range.
    void expandSharedFormulas(pugi::xml_node sheetData)
    {
        struct Master {
            std::string text;
            int col, row;
        };
        std::map<std::string, Master> masters;
        forEachCell(sheetData, [&](pugi::xml_node c, int col, int row) {
            pugi::xml_node f = childByLocalName(c, "f");
            if (!f || std::strcmp(f.attribute("t").value(), "shared") != 0)
                return;
            std::string si = f.attribute("si").value();
            if (f.attribute("ref")) {
                masters[si] = Master{f.text().get(), col, row};
            } else {
                auto it = masters.find(si);
                if (it != masters.end())
                    f.text().set(translateFormula(it->second.text, row - it->second.row, col - it->second.col)
                                     .c_str());
            }
            f.remove_attribute("t");
            f.remove_attribute("si");
            f.remove_attribute("ref");
        });
    }

    // A row or cell the template places outside the sheet: no output row
    // could hold it, so the export stops.
    [[noreturn]] void pastLimits(long long row) const
    {
        throw Failure{QStringLiteral("The template \"%1\" has a row or column outside the sheet \"%2\" "
                                     "(row %3; a sheet has %4 rows and %5 columns).")
                          .arg(ctx_.templatePath, job_.name)
                          .arg(row)
                          .arg(kMaxRow)
                          .arg(kMaxCol)};
    }

    // Calls fn(row element, row number) for each row: its "r", else one past
    // the row before.
    template <class Fn> void forEachRow(pugi::xml_node sheetData, Fn fn) const
    {
        // as_llong reads a large "r" at full width, so it reaches the range check instead of
        // wrapping into an int.
        long long row = 0;
        for (pugi::xml_node r = sheetData.first_child(); r; r = r.next_sibling()) {
            if (r.type() != pugi::node_element || localName(r.name()) != "row")
                continue;
            // A row without "r" takes the previous row plus one; the first such row is row 1.
            row = r.attribute("r") ? r.attribute("r").as_llong() : row + 1;
            if (row < 1 || row > kMaxRow)
                pastLimits(row);
            fn(r, int(row));
        }
    }

    // Calls fn(cell element, column) for each cell of a row: the column of
    // its "r", else one past the cell before.
    template <class Fn> void forEachCellOfRow(pugi::xml_node r, int row, Fn fn) const
    {
        // Starts at -1, so a first cell without a readable "r" lands on column 0.
        int col = -1;
        for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element || localName(c.name()) != "c")
                continue;
            int cc, rr;
            col = parseCellName(c.attribute("r").value(), cc, rr) ? cc : col + 1;
            if (col >= kMaxCol)
                pastLimits(row);
            fn(c, col);
        }
    }

    template <class Fn> void forEachCell(pugi::xml_node sheetData, Fn fn)
    {
        forEachRow(sheetData, [&](pugi::xml_node r, int row) {
            forEachCellOfRow(r, row, [&](pugi::xml_node c, int col) { fn(c, col, row); });
        });
    }

    // The "r" attribute is left out because writeRow writes a new one for each output row. The
    // other row attributes are kept as rendered text.
    void planRows(pugi::xml_node sheetData)
    {
        forEachRow(sheetData, [&](pugi::xml_node r, int row) {
            RowPlan plan;
            plan.row = row;
            for (pugi::xml_attribute a = r.first_attribute(); a; a = a.next_attribute())
                if (std::strcmp(a.name(), "r") != 0)
                    appendAttr(plan.attrs, a.name(), a.value());
            // The band index for this template row, or -1 when the row is in no band or the sheet
            // has no map. Tags in the row are resolved against that band's table.
            int band = job_.map ? job_.map->bandAt(row) : -1;
            forEachCellOfRow(r, row, [&](pugi::xml_node c, int col) {
                plan.cells.push_back(planCell(c, col, row, band));
                maxCol_ = std::max(maxCol_, col);
            });
            rows_.push_back(std::move(plan));
        });
        // writeSheetData finds band runs as neighbouring rows, so the rows must be in row order.
        // stable_sort keeps two rows with the same number in document order.
        std::stable_sort(rows_.begin(), rows_.end(),
                         [](const RowPlan &a, const RowPlan &b) { return a.row < b.row; });
    }

    // "r" is dropped because openCell rebuilds it. "s" and "t" are kept apart because date values
    // may change the style and typed values change the type. The other attributes are kept as
    // rendered text.
    CellPlan planCell(pugi::xml_node c, int col, int row, int band)
    {
        CellPlan p;
        p.col = col;
        p.colName = columnName(col);
        for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute()) {
            if (std::strcmp(a.name(), "r") == 0)
                continue;
            if (std::strcmp(a.name(), "s") == 0) {
                p.style = a.as_int();
                p.hasStyle = true;
            } else if (std::strcmp(a.name(), "t") == 0) {
                p.type = a.value();
            } else {
                appendAttr(p.extra, a.name(), a.value());
            }
        }
        // A formula cell returns here, so its cached value and other children are dropped. Only
        // the formula is written back, moved for its output row.
        if (pugi::xml_node f = childByLocalName(c, "f")) {
            p.kind = CellPlan::Formula;
            p.formula = f.text().get();
            for (pugi::xml_attribute a = f.first_attribute(); a; a = a.next_attribute()) {
                // An array formula's range is stored on its own so it can be moved per copy; the
                // other formula attributes stay as rendered.
                if (std::strcmp(a.name(), "ref") == 0)
                    p.arrayRef = a.value();
                else
                    appendAttr(p.formulaAttrs, a.name(), a.value());
            }
            return p;
        }
        QString text;
        bool isText = false;
        if (p.type == "s") {
            // The shared string index of the cell, or -1 when it has no v element.
            text = ctx_.strings->text(childByLocalName(c, "v").text().as_int(-1));
            isText = true;
        } else if (p.type == "inlineStr") {
            text = itemText(childByLocalName(c, "is"));
            isText = true;
        }
        // Only string cells can hold tags; numeric cells stay Raw even if their text contains
        // "<#".
        if (isText && text.contains(QLatin1String("<#")))
            parseTags(p, text, col, row, band);
        // Raw cells keep their children verbatim, including a shared string index, which writeCell
        // counts as one more reference.
        if (p.kind == CellPlan::Raw) {
            for (pugi::xml_node n = c.first_child(); n; n = n.next_sibling())
                p.inner += printNode(n);
        }
        return p;
    }

    // Splits the text at "<#...>". "Total: <#sum> EUR" becomes the literal "Total: ", the tag
    // "sum" and the literal " EUR", and the cell kind is Text. "<# Name >" becomes the single tag
    // "Name", and the kind is Value. A "<#" with no later '>' stays literal, together with the
    // rest of the text.
    void parseTags(CellPlan &p, const QString &text, int col, int row, int band)
    {
        qsizetype pos = 0;
        while (pos < text.size()) {
            qsizetype open = text.indexOf(QLatin1String("<#"), pos);
            qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('>'), open + 2);
            if (open < 0 || close < 0) {
                p.segments.push_back(Segment{text.mid(pos)});
                break;
            }
            if (open > pos)
                p.segments.push_back(Segment{text.mid(pos, open - pos)});
            p.segments.push_back(resolveTag(text.mid(open + 2, close - open - 2).trimmed(), col, row, band));
            pos = close + 1;
        }
        // Value only when the text is one tag with nothing around it. Any literal, even a blank,
        // makes the cell a string.
        bool whole = p.segments.size() == 1 && p.segments[0].isTag();
        p.kind = whole ? CellPlan::Value : CellPlan::Text;
    }

    // Tag names are matched in lower case. Plain values are looked up first, so a value whose name
    // holds a dot wins over the table.column form. For "Orders.Qty" inside a band of table
    // "orders" with columns {"Id", "qty"}, the column is index 1, matched without regard to case.
    // A leading dot (dot == 0) never counts as table form.
    Segment resolveTag(const QString &tag, int col, int row, int band)
    {
        Segment s;
        const QString key = tag.toLower();
        auto v = ctx_.values->constFind(key);
        if (v != ctx_.values->constEnd()) {
            s.variable = &v.value();
            return s;
        }
        qsizetype dot = key.indexOf(QLatin1Char('.'));
        if (dot > 0) {
            const QString table = key.left(dot);
            const QString column = key.mid(dot + 1);
            if (band >= 0 && job_.bandTables[size_t(band)] == table) {
                const QStringList &names = job_.bandRows[size_t(band)]->columnNames();
                for (qsizetype i = 0; i < names.size(); ++i)
                    if (names[i].compare(column, Qt::CaseInsensitive) == 0) {
                        s.column = int(i);
                        return s;
                    }
                throw Failure{QStringLiteral("The table \"%1\" has no column \"%2\" (cell %3).")
                                  .arg(tag.left(dot), tag.mid(dot + 1), cellName(job_.name, col, row))};
            }
            throw Failure{QStringLiteral("The tag <#%1> in cell %2 is outside the band of its table.")
                              .arg(tag, cellName(job_.name, col, row))};
        }
        throw Failure{QStringLiteral("The tag <#%1> in cell %2 names no value.")
                          .arg(tag, cellName(job_.name, col, row))};
    }

    // Last output row that the sheet's rows reach.
    int lastOutputRow() const
    {
        // Returns 0 when there are no rows. A row in a band with zero copies writes nothing and is
        // skipped. A band row reaches its band's rangeEnd, and any other row reaches the row given
        // by single.
        int last = 0;
        for (const RowPlan &r : rows_) {
            if (!job_.map) {
                last = std::max(last, r.row);
                continue;
            }
            int k = job_.map->bandAt(r.row);
            if (k >= 0 && job_.map->bands[size_t(k)].copies == 0)
                continue;
            last = std::max(last, k >= 0 ? job_.map->rangeEnd(r.row) : job_.map->single(r.row));
        }
        return last;
    }

    // The element is rebuilt with only a ref attribute. Its width runs from the lowest to the
    // highest planned column. Its height runs from the first sorted row, mapped by single, to
    // lastOutputRow. Without cells or output rows it is "A1".
    void writeDimension(std::string &out, pugi::xml_node n)
    {
        int last = lastOutputRow();
        std::string ref = "A1";
        if (last > 0 && maxCol_ >= 0) {
            int minRow = rows_.empty() ? 1 : rows_.front().row;
            int minCol = maxCol_;
            for (const RowPlan &r : rows_)
                for (const CellPlan &c : r.cells)
                    minCol = std::min(minCol, c.col);
            if (job_.map)
                minRow = job_.map->single(minRow);
            ref = columnName(minCol) + std::to_string(std::max(1, minRow)) + ":" + columnName(maxCol_) +
                  std::to_string(last);
        }
        out += '<';
        out += n.name();
        appendAttr(out, "ref", ref);
        out += "/>";
    }

    // A row outside a band is written once at its single row, with a fresh copy of base_. A band
    // run is the stretch of neighbouring sorted rows in band k, written once per copy at
    // single(row) + copy × height. For a band of rows 5–6 with height 2, three copies and
    // single(5) = 5, the output rows are 5–6, 7–8 and 9–10. With zero copies the run writes
    // nothing.
    void writeSheetData(std::string &out, pugi::xml_node n)
    {
        appendStartTag(out, n);
        size_t i = 0;
        while (i < rows_.size()) {
            int k = job_.map ? job_.map->bandAt(rows_[i].row) : -1;
            if (k < 0) {
                MapContext mc = base_;
                writeRow(out, rows_[i], job_.map ? job_.map->single(rows_[i].row) : rows_[i].row, mc, nullptr,
                         0);
                part_->spillWhenLarge();
                ++i;
                continue;
            }
            size_t end = i;
            while (end < rows_.size() && job_.map->bandAt(rows_[end].row) == k)
                ++end;
            const Band &band = job_.map->bands[size_t(k)];
            const ReportRows *table = job_.bandRows[size_t(k)];
            MapContext mc = base_;
            // copyBand and copyIndex let adjustFormula move each copy's formulas. The copy number
            // is also the table row used for column tags.
            mc.copyBand = k;
            for (int copy = 0; copy < band.copies; ++copy) {
                mc.copyIndex = copy;
                for (size_t j = i; j < end; ++j)
                    writeRow(out, rows_[j], job_.map->single(rows_[j].row) + copy * band.height(), mc, table,
                             copy);
                part_->spillWhenLarge();
            }
            i = end;
        }
        out += "</";
        out += n.name();
        out += '>';
    }

    void writeRow(std::string &out, const RowPlan &r, int outRow, const MapContext &mc,
                  const ReportRows *table, int tableRow)
    {
        // Computed once per row and reused as the row suffix of every cell reference in it.
        const std::string rowText = std::to_string(outRow);
        out += '<';
        out += prefix_;
        out += "row r=\"";
        out += rowText;
        out += '"';
        out += r.attrs;
        // A row without cells is self-closed, but its other attributes are still kept.
        if (r.cells.empty()) {
            out += "/>";
            return;
        }
        out += '>';
        for (const CellPlan &c : r.cells)
            writeCell(out, c, rowText, mc, table, tableRow);
        out += "</";
        out += prefix_;
        out += "row>";
    }

    // Leaves the start tag open, so the caller ends it with "/>" or ">". A null or empty type
    // writes no "t".
    void openCell(std::string &out, const CellPlan &c, const std::string &rowText, int style, bool hasStyle,
                  const char *type)
    {
        out += '<';
        out += prefix_;
        out += "c r=\"";
        out += c.colName;
        out += rowText;
        out += '"';
        if (hasStyle) {
            out += " s=\"";
            out += std::to_string(style);
            out += '"';
        }
        if (type && *type) {
            out += " t=\"";
            out += type;
            out += '"';
        }
        out += c.extra;
    }

    void closeCell(std::string &out)
    {
        out += "</";
        out += prefix_;
        out += "c>";
    }

    // A variable tag has the same value in every copy. A column tag reads the row given by the
    // copy number, and only when a table is given. Otherwise the result is an invalid variant,
    // which textOf writes as "" and writeValue as an empty cell.
    QVariant valueOf(const Segment &s, const ReportRows *table, int tableRow) const
    {
        if (s.variable)
            return *s.variable;
        if (table && s.column >= 0)
            return table->value(tableRow, s.column);
        return {};
    }

    void writeCell(std::string &out, const CellPlan &c, const std::string &rowText, const MapContext &mc,
                   const ReportRows *table, int tableRow)
    {
        switch (c.kind) {
        case CellPlan::Raw:
            openCell(out, c, rowText, c.style, c.hasStyle, c.type.c_str());
            // The raw v still holds the template's shared string index, so every written copy
            // counts as one more reference to it.
            if (c.type == "s")
                ctx_.strings->countReference();
            if (c.inner.empty()) {
                out += "/>";
            } else {
                out += '>';
                out += c.inner;
                closeCell(out);
            }
            return;
        case CellPlan::Formula: {
            // No "t" is written for a formula cell, and no cached value, so the formula alone is
            // written.
            openCell(out, c, rowText, c.style, c.hasStyle, nullptr);
            out += "><";
            out += prefix_;
            out += 'f';
            out += c.formulaAttrs;
            if (!c.arrayRef.empty())
                appendAttr(out, "ref", adjustFormula(c.arrayRef, mc));
            out += '>';
            appendEscaped(out, adjustFormula(c.formula, mc));
            out += "</";
            out += prefix_;
            out += "f>";
            closeCell(out);
            return;
        }
        case CellPlan::Text: {
            QString text;
            for (const Segment &s : c.segments)
                text += s.isTag() ? textOf(valueOf(s, table, tableRow)) : s.literal;
            writeString(out, c, rowText, text);
            return;
        }
        case CellPlan::Value:
            writeValue(out, c, rowText, valueOf(c.segments[0], table, tableRow));
            return;
        }
    }

    // Empty text gives an empty styled cell, and no string is added to the table. Otherwise add
    // returns the string's index, and each written cell counts one reference.
    void writeString(std::string &out, const CellPlan &c, const std::string &rowText, const QString &text)
    {
        if (text.isEmpty()) {
            writeEmpty(out, c, rowText);
            return;
        }
        openCell(out, c, rowText, c.style, c.hasStyle, "s");
        out += "><";
        out += prefix_;
        out += "v>";
        out += std::to_string(ctx_.strings->add(text));
        ctx_.strings->countReference();
        out += "</";
        out += prefix_;
        out += "v>";
        closeCell(out);
    }

    void writeEmpty(std::string &out, const CellPlan &c, const std::string &rowText)
    {
        openCell(out, c, rowText, c.style, c.hasStyle, nullptr);
        out += "/>";
    }

    // Integers are written from the whole value with to_string, so a large integer is not rounded
    // through a double. Other numbers go through appendNumber.
    void writeNumber(std::string &out, const CellPlan &c, const std::string &rowText, int style,
                     bool hasStyle, const char *type, double number, bool integral, long long whole)
    {
        openCell(out, c, rowText, style, hasStyle, type);
        out += "><";
        out += prefix_;
        out += "v>";
        if (integral)
            out += std::to_string(whole);
        else
            appendNumber(out, number);
        out += "</";
        out += prefix_;
        out += "v>";
        closeCell(out);
    }

    void writeValue(std::string &out, const CellPlan &c, const std::string &rowText, const QVariant &v)
    {
        switch (v.metaType().id()) {
        case QMetaType::UnknownType:
            writeEmpty(out, c, rowText);
            return;
        case QMetaType::Bool:
            // A boolean is written as t="b" with 1 or 0.
            writeNumber(out, c, rowText, c.style, c.hasStyle, "b", 0, true, v.toBool() ? 1 : 0);
            return;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            writeNumber(out, c, rowText, c.style, c.hasStyle, nullptr, 0, true, v.toLongLong());
            return;
        case QMetaType::Double:
        case QMetaType::Float: {
            double d = v.toDouble();
            // NaN and infinities have no number text, so the cell is written empty.
            if (std::isfinite(d))
                writeNumber(out, c, rowText, c.style, c.hasStyle, nullptr, d, false, 0);
            else
                writeEmpty(out, c, rowText);
            return;
        }
        case QMetaType::QDate:
        case QMetaType::QTime:
        case QMetaType::QDateTime: {
            int id = v.metaType().id();
            bool valid = id == QMetaType::QDate   ? v.toDate().isValid()
                         : id == QMetaType::QTime ? v.toTime().isValid()
                                                  : v.toDateTime().isValid();
            if (!valid) {
                writeEmpty(out, c, rowText);
                return;
            }
            DateKind kind = id == QMetaType::QDate   ? DateKind::Date
                            : id == QMetaType::QTime ? DateKind::Time
                                                     : DateKind::DateTime;
            // dateStyle picks a style from the cell's own style and the kind of date. A returned 0
            // with no template style means the cell stays without "s".
            int style = ctx_.styles->dateStyle(c.hasStyle ? c.style : 0, kind);
            bool hasStyle = c.hasStyle || style != 0;
            // serialOf turns the value into a serial number, taking the workbook's 1904 date flag
            // into account.
            writeNumber(out, c, rowText, style, hasStyle, nullptr, serialOf(v, ctx_.date1904), false, 0);
            return;
        }
        default:
            writeString(out, c, rowText, v.toString());
        }
    }

    // A merge of the template as it goes out: moved once, or (inside a
    // band) repeated with every copy, which is written as it is made.
    struct Merge {
        std::string moved;
        AreaRef area;
        const Band *band = nullptr;
    };

    // rewriteRefs hands over the area of the ref. A merge whose two corners are in the same band
    // is repeated once per copy, with its columns kept and its rows shifted like the band rows.
    // Any other merge is moved once with base_, and a moved ref containing '#' is left out. The
    // count is summed first because the count attribute comes before the children.
    void writeMergeCells(std::string &out, pugi::xml_node n)
    {
        std::vector<Merge> merges;
        long long count = 0;
        for (pugi::xml_node m = n.first_child(); m; m = m.next_sibling()) {
            if (m.type() != pugi::node_element)
                continue;
            std::string ref = m.attribute("ref").value();
            AreaRef area;
            bool parsed = false;
            rewriteRefs(ref, [&](AreaRef &a) {
                area = a;
                parsed = true;
            });
            int k = (parsed && job_.map && area.area) ? job_.map->bandAt(area.a.row) : -1;
            if (k >= 0 && job_.map->bandAt(area.b.row) == k) {
                merges.push_back({{}, area, &job_.map->bands[size_t(k)]});
                count += merges.back().band->copies;
                continue;
            }
            std::string moved = adjustFormula(ref, base_);
            if (moved.find('#') == std::string::npos) {
                merges.push_back({moved, area, nullptr});
                ++count;
            }
        }
        if (count == 0)
            return; // an empty mergeCells element is not allowed
        out += '<';
        out += n.name();
        out += " count=\"";
        out += std::to_string(count);
        out += "\">";
        for (const Merge &m : merges) {
            if (!m.band) {
                writeMergeCell(out, m.moved);
                continue;
            }
            for (int copy = 0; copy < m.band->copies; ++copy) {
                AreaRef a = m.area;
                a.a.row = job_.map->single(m.area.a.row) + copy * m.band->height();
                a.b.row = job_.map->single(m.area.b.row) + copy * m.band->height();
                writeMergeCell(out, columnName(a.a.col) + std::to_string(a.a.row) + ":" +
                                        columnName(a.b.col) + std::to_string(a.b.row));
            }
        }
        out += "</";
        out += n.name();
        out += '>';
    }

    void writeMergeCell(std::string &out, const std::string &ref)
    {
        out += '<';
        out += prefix_;
        out += "mergeCell";
        appendAttr(out, "ref", ref);
        out += "/>";
        part_->spillWhenLarge();
    }

    // Range lists and formulas of conditional formats, validations, links
    // and filters follow the rows they refer to.
    std::string adjustedNode(pugi::xml_node n)
    {
        adjustTree(n);
        return printNode(n);
    }

    void adjustTree(pugi::xml_node n)
    {
        // sqref range lists use a context with expandSingles set. "ref" attributes and formula
        // texts use base_ unchanged.
        MapContext ranges = base_;
        ranges.expandSingles = true;
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            if (std::strcmp(a.name(), "sqref") == 0)
                a.set_value(adjustFormula(a.value(), ranges).c_str());
            else if (std::strcmp(a.name(), "ref") == 0)
                a.set_value(adjustFormula(a.value(), base_).c_str());
        }
        std::string_view ln = localName(n.name());
        // For these elements the whole text is one formula or range list, so it is rewritten and
        // its children are not visited.
        if (ln == "formula" || ln == "formula1" || ln == "formula2" || ln == "f" || ln == "sqref") {
            n.text().set(adjustFormula(n.text().get(), ln == "sqref" ? ranges : base_).c_str());
            return;
        }
        for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element)
                adjustTree(c);
    }

    // job_ and ctx_ are references: both must outlive the filler, which fillSheet ensures by
    // keeping it inside one call.
    const SheetJob &job_;
    FillContext &ctx_;
    MapContext base_;
    pugi::xml_document doc_;
    std::string prefix_;
    std::vector<RowPlan> rows_;
    // -1 until a cell is planned; writeDimension then falls back to "A1".
    int maxCol_ = -1;
    PartText *part_ = nullptr; // where the sheet goes
};

} // namespace

// A new filler per sheet, so the parsed tree and the plans of one sheet never carry over into the
// next.
void fillSheet(const std::string &xml, const SheetJob &job, FillContext &ctx, PartText &out)
{
    SheetFiller filler(job, ctx);
    filler.run(xml, out);
}

} // namespace report
