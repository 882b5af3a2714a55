#pragma once
// Workbook parts the report engine rewrites besides the sheets: the shared
// string table and the cell styles, plus XML text helpers.
#include <QHash>
#include <QString>
#include <QVariant>

#include <pugixml.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace report {

// A template or output problem, with the text shown to the user.
struct Failure {
    QString message;
};

// Appends text escaped for XML content or attribute values; characters XML
// cannot hold become the workbook escape _xHHHH_.
void appendEscaped(std::string &out, std::string_view utf8);

// Local name of an element ("x:row" -> "row").
std::string_view localName(const char *name);

// First child element with that local name; null when there is none.
pugi::xml_node childByLocalName(const pugi::xml_node &parent, std::string_view name);

// Serialises a node (with its children) as compact XML.
std::string printNode(const pugi::xml_node &node);

// Serialises a whole document, declaration included, as compact XML.
std::string saveDocument(const pugi::xml_document &doc);

// Plain text of a shared or inline string item (<si>/<is>): its <t> texts.
QString itemText(const pugi::xml_node &item);

class SharedStrings {
public:
    // Loads the template's table; an empty text means the template has none.
    void load(const std::string &xml);
    int count() const { return int(texts_.size()); }
    QString text(int index) const;
    // Index of a text, added when new.
    int add(const QString &text);
    void countReference() { ++references_; }
    std::string save() const;

private:
    pugi::xml_document doc_;
    std::vector<QString> texts_;
    std::vector<std::string> originals_; // the template's items as written
    QHash<QString, int> index_;
    long long references_ = 0;
};

enum class DateKind { Date, Time, DateTime };

class StyleBook {
public:
    void load(const std::string &xml);
    bool present() const { return present_; }
    bool changed() const { return changed_; }
    // Style to use for a date/time value in a cell of style xf: the cell's
    // own when it already shows a number format other than General, else a
    // copy of it with a date or time format.
    int dateStyle(int xf, DateKind kind);
    std::string save() const;

private:
    pugi::xml_document doc_;
    bool present_ = false;
    bool changed_ = false;
    std::vector<int> numFmtOf_; // per cellXfs entry
    std::vector<int> derived_;  // cache: xf * 3 + kind -> new xf (or -1)
    int formatIds_[3] = {-1, -1, -1};
};

// Serial day number of a date/time value in the workbook's date system.
double serialOf(const QVariant &value, bool date1904);

// Shortest text that reads back as the same double.
void appendNumber(std::string &out, double value);

} // namespace report
