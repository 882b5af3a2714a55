/*
 * Reads and rewrites the workbook's shared string table and style sheet with pugixml, and supplies
 * the XML text helpers both use. SharedStrings keeps each template item's plain text for lookup
 * and its serialised form for writing back. Its save writes the template's items as loaded, then
 * the texts added later, so every index handed out stays valid. StyleBook records each cell
 * style's number format at load. On request it appends a copy of a General-formatted style with a
 * date or time format, creating that format once per kind. Each class must be loaded before it is
 * used.
 */
#include "platform/report_parts.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

namespace report {

namespace {

// Collects pugixml's output into a caller's string; printNode and saveDocument serialise through
// it.
struct StringWriter : pugi::xml_writer {
    std::string &out;
    explicit StringWriter(std::string &o) : out(o) {}
    void write(const void *data, size_t size) override { out.append(static_cast<const char *>(data), size); }
};

// Namespace prefix of an element name including its colon: "x:styleSheet" gives "x:", a name
// without a colon gives an empty string. Elements added to the style sheet use it to carry the
// root's prefix.
std::string prefixOf(const char *name)
{
    const char *colon = std::strchr(name, ':');
    return colon ? std::string(name, size_t(colon - name + 1)) : std::string();
}

} // namespace

pugi::xml_node childByLocalName(const pugi::xml_node &parent, std::string_view name)
{
    // Skips text, comment and other non-element nodes, and ignores the prefix, so "x:t" matches
    // "t".
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && localName(n.name()) == name)
            return n;
    return {};
}

void appendEscaped(std::string &out, std::string_view s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Bytes of 0x80 and above reach the default branch and are copied as they are, so UTF-8
        // sequences pass through unchanged.
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\t':
        case '\n':
            out += char(c);
            break;
        // An XML reader would normalise a raw carriage return away, so it is written as a
        // character reference.
        case '\r':
            out += "&#13;";
            break;
        // Example: the text "_x0041_" is written "_x005F_x0041_", which reads back as the same
        // seven characters.
        case '_':
            // A literal "_xHHHH_" would read back as an escape: escape its underscore.
            if (i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_' &&
                std::isxdigit(static_cast<unsigned char>(s[i + 2])) &&
                std::isxdigit(static_cast<unsigned char>(s[i + 3])) &&
                std::isxdigit(static_cast<unsigned char>(s[i + 4])) &&
                std::isxdigit(static_cast<unsigned char>(s[i + 5])))
                out += "_x005F_";
            else
                out += '_';
            break;
        default:
            // Other control characters, which XML 1.0 cannot hold, become the escape: 0x01 is
            // written "_x0001_".
            if (c < 0x20) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "_x%04X_", c);
                out += buf;
            } else {
                out += char(c);
            }
        }
    }
}

std::string_view localName(const char *name)
{
    const char *colon = std::strchr(name, ':');
    // The view points into name itself, so it stays valid only while that string does.
    return colon ? std::string_view(colon + 1) : std::string_view(name);
}

std::string printNode(const pugi::xml_node &node)
{
    std::string out;
    StringWriter w(out);
    node.print(w, "", pugi::format_raw, pugi::encoding_utf8);
    return out;
}

std::string saveDocument(const pugi::xml_document &doc)
{
    std::string out;
    StringWriter w(out);
    doc.save(w, "", pugi::format_raw, pugi::encoding_utf8);
    return out;
}

// Joins the direct <t> texts and the first <t> of each <r> run, in document order; other children
// add nothing.
QString itemText(const pugi::xml_node &item)
{
    std::string text;
    for (pugi::xml_node n = item.first_child(); n; n = n.next_sibling()) {
        std::string_view name = localName(n.name());
        if (name == "t") {
            text += n.text().get();
        } else if (name == "r") {
            if (pugi::xml_node t = childByLocalName(n, "t"))
                text += t.text().get();
        }
    }
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void SharedStrings::load(const std::string &xml)
{
    if (xml.empty())
        return;
    // parse_ws_pcdata keeps text nodes made only of whitespace, so an item whose text is just
    // blanks keeps them.
    if (!doc_.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata))
        throw Failure{QStringLiteral("The template's shared string table cannot be read.")};
    pugi::xml_node sst = doc_.document_element();
    for (pugi::xml_node si = sst.first_child(); si; si = si.next_sibling()) {
        if (si.type() != pugi::node_element || localName(si.name()) != "si")
            continue;
        QString text = itemText(si);
        // When the template lists the same text twice, the later index replaces the earlier one in
        // index_, while both items stay in the table.
        index_.insert(text, int(texts_.size()));
        texts_.push_back(text);
        // Kept as printed so save writes the template's items exactly as loaded, rich runs
        // included; texts_ and originals_ share indices for these items.
        originals_.push_back(printNode(si));
    }
}

QString SharedStrings::text(int index) const
{
    // Out of range, which includes every index of an empty table, gives an empty text.
    return index >= 0 && index < count() ? texts_[size_t(index)] : QString();
}

int SharedStrings::add(const QString &text)
{
    // Template texts are matched as well as added ones, so a value equal to any existing item
    // reuses its index.
    auto it = index_.constFind(text);
    if (it != index_.constEnd())
        return it.value();
    int index = int(texts_.size());
    index_.insert(text, index);
    texts_.push_back(text);
    return index;
}

std::string SharedStrings::save() const
{
    std::string out;
    out.reserve(originals_.size() * 32 + (texts_.size() - originals_.size()) * 48 + 256);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"";
    // count is the number of counted cell references, but it is never written below uniqueCount.
    out += std::to_string(std::max<long long>(references_, (long long)texts_.size()));
    out += "\" uniqueCount=\"";
    out += std::to_string(texts_.size());
    out += "\">";
    for (const std::string &item : originals_)
        out += item;
    // Added texts follow the template's items, so each position matches the index add returned.
    for (size_t i = originals_.size(); i < texts_.size(); ++i) {
        out += "<si><t xml:space=\"preserve\">";
        QByteArray utf8 = texts_[i].toUtf8();
        appendEscaped(out, std::string_view(utf8.constData(), size_t(utf8.size())));
        out += "</t></si>";
    }
    out += "</sst>";
    return out;
}

// Fills numFmtOf_ with one entry per element of cellXfs, storing 0 for any General format.
void StyleBook::load(const std::string &xml)
{
    if (xml.empty())
        return;
    if (!doc_.load_buffer(xml.data(), xml.size()))
        throw Failure{QStringLiteral("The template's styles cannot be read.")};
    present_ = true;
    // Some programs (LibreOffice among them) save General as a custom format
    // of that name; it shows a date as a bare number all the same.
    std::set<int> general{0};
    pugi::xml_node numFmts = childByLocalName(doc_.document_element(), "numFmts");
    for (pugi::xml_node nf = numFmts.first_child(); nf; nf = nf.next_sibling()) {
        std::string code = nf.attribute("formatCode").value();
        for (char &ch : code)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        // Format codes are compared in lower case, so "General" and "GENERAL" both count as
        // General.
        if (nf.type() == pugi::node_element && code == "general")
            general.insert(nf.attribute("numFmtId").as_int(0));
    }
    pugi::xml_node cellXfs = childByLocalName(doc_.document_element(), "cellXfs");
    for (pugi::xml_node xf = cellXfs.first_child(); xf; xf = xf.next_sibling())
        if (xf.type() == pugi::node_element) {
            int fmt = xf.attribute("numFmtId").as_int(0);
            numFmtOf_.push_back(general.count(fmt) ? 0 : fmt);
        }
}

int StyleBook::dateStyle(int xf, DateKind kind)
{
    // Returns xf unchanged when there is no style sheet or xf is not a known style.
    if (!present_ || xf < 0 || size_t(xf) >= numFmtOf_.size())
        return xf;
    int fmt = numFmtOf_[size_t(xf)];
    if (fmt != 0)
        return xf; // the template's own format, date or not, is kept
    // One cache slot per style and kind: xf 5 with DateKind::Time gives slot 5 * 3 + 1 = 16; -1
    // marks a copy not made yet.
    size_t slot = size_t(xf) * 3 + size_t(kind);
    if (derived_.size() <= slot)
        derived_.resize(slot + 1, -1);
    if (derived_[slot] >= 0)
        return derived_[slot];

    pugi::xml_node root = doc_.document_element();
    std::string prefix = prefixOf(root.name());
    int k = int(kind);
    if (formatIds_[k] < 0) {
        pugi::xml_node numFmts = childByLocalName(root, "numFmts");
        // A missing numFmts is created as the root's first child, with the root's prefix.
        if (!numFmts)
            numFmts = root.prepend_child((prefix + "numFmts").c_str());
        // The first number from 164 (where a workbook's own formats begin)
        // that no format of the template uses. Not one past the largest:
        // a template may use the largest number there is.
        std::set<long long> used;
        for (pugi::xml_node n = numFmts.first_child(); n; n = n.next_sibling())
            used.insert(n.attribute("numFmtId").as_llong(0));
        // Example: with 164, 165 and 167 in use, the new format gets 166.
        int freeId = 164;
        while (used.count(freeId))
            ++freeId;
        // Indexed by DateKind: date, time, then date and time.
        static const char *codes[3] = {"yyyy\\-mm\\-dd", "hh:mm:ss", "yyyy\\-mm\\-dd\\ hh:mm:ss"};
        pugi::xml_node nf = numFmts.append_child((prefix + "numFmt").c_str());
        nf.append_attribute("numFmtId") = freeId;
        nf.append_attribute("formatCode") = codes[k];
        // count is recounted from the element children instead of incremented, so a missing or
        // stale count ends up right.
        int count = 0;
        for (pugi::xml_node n = numFmts.first_child(); n; n = n.next_sibling())
            count += n.type() == pugi::node_element;
        if (!numFmts.attribute("count"))
            numFmts.append_attribute("count");
        numFmts.attribute("count") = count;
        formatIds_[k] = freeId;
    }
    pugi::xml_node cellXfs = childByLocalName(root, "cellXfs");
    pugi::xml_node src;
    int i = 0;
    // Finds the xf-th element of cellXfs, counting elements only, as load did when it filled
    // numFmtOf_.
    for (pugi::xml_node n = cellXfs.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && i++ == xf)
            src = n;
    // The copy keeps every other attribute and child of the cell's style; only numFmtId and
    // applyNumberFormat are set.
    pugi::xml_node copy = cellXfs.append_copy(src);
    if (!copy.attribute("numFmtId"))
        copy.append_attribute("numFmtId");
    copy.attribute("numFmtId") = formatIds_[k];
    if (!copy.attribute("applyNumberFormat"))
        copy.append_attribute("applyNumberFormat");
    copy.attribute("applyNumberFormat") = 1;
    // The new style's index is its position in numFmtOf_, which tracks cellXfs one to one. Its
    // non-zero format makes a later dateStyle call on it return it unchanged.
    numFmtOf_.push_back(formatIds_[k]);
    int index = int(numFmtOf_.size()) - 1;
    if (!cellXfs.attribute("count"))
        cellXfs.append_attribute("count");
    cellXfs.attribute("count") = index + 1;
    derived_[slot] = index;
    changed_ = true;
    return index;
}

std::string StyleBook::save() const
{
    return saveDocument(doc_);
}

double serialOf(const QVariant &value, bool date1904)
{
    // The 1900 system counts from 1899-12-30, so 2000-01-01 gives 36526; the 1904 system counts
    // from 1904-01-01.
    const QDate epoch = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    // Fraction of a day: 12:00 gives 0.5.
    auto timePart = [](const QTime &t) { return t.msecsSinceStartOfDay() / 86400000.0; };
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return double(epoch.daysTo(value.toDate()));
    case QMetaType::QTime:
        return timePart(value.toTime());
    // Any other type goes through toDateTime and uses its own date and time, with no conversion
    // between zones.
    default: {
        QDateTime dt = value.toDateTime();
        return double(epoch.daysTo(dt.date())) + timePart(dt.time());
    }
    }
}

void appendNumber(std::string &out, double value)
{
    char buf[32];
    // to_chars with no format gives the shortest text that reads back as the same value, whatever
    // the locale: 0.5 gives "0.5" and 3.0 gives "3".
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, size_t(res.ptr - buf));
}

} // namespace report
