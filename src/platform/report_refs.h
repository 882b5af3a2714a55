#pragma once
// Cell references inside workbook formulas, defined names and range lists,
// and how they move when the report engine repeats band rows.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace report {

// A worksheet's limits: rows 1..kMaxRow, columns 0..kMaxCol - 1.
constexpr int kMaxRow = 1048576;
constexpr int kMaxCol = 16384;

// 0-based column index <-> "A", "AB", ...
std::string columnName(int col);
// "AB12" -> col 27, row 12; false when the text is not a plain cell name.
bool parseCellName(std::string_view text, int &col, int &row);

struct CellPart {
    int col = -1; // -1: whole row
    bool colAbs = false;
    int row = -1; // -1: whole column
    bool rowAbs = false;
};

struct AreaRef {
    std::string sheet; // unquoted sheet name, empty when unqualified
    CellPart a;
    bool area = false;
    CellPart b;
    bool invalid = false; // rendered as #REF!
};

// Calls fn for each reference in a formula (or a blank-separated range list)
// and returns the formula with the references re-rendered after fn changed
// them. Text literals, function names and defined names are kept as written.
std::string rewriteRefs(std::string_view formula, const std::function<void(AreaRef &)> &fn);

// Template rows of one sheet mapped to output rows, given its bands.
struct Band {
    int first = 0; // template rows, 1-based, inclusive
    int last = 0;
    int copies = 0; // rows of the table
    int offset = 0; // output shift of everything above the band
    int height() const { return last - first + 1; }
    int shift() const { return (copies - 1) * height(); }
};

class RowMap {
public:
    std::vector<Band> bands; // sorted, not overlapping (see finish)

    enum class Layout { Fits, Overlap, PastLastRow };
    // Sorts the bands and computes their offsets. Overlap when two bands
    // overlap; PastLastRow when a band's copies would reach beyond the
    // sheet's last row (then no offset is computed: they would not fit an
    // int). bands[*failed] is the band at fault.
    Layout finish(size_t *failed = nullptr);
    int bandAt(int row) const; // index into bands, or -1
    // Output row of a template row; inside a band its first copy.
    int single(int row) const;
    // Output row for the end of a range; inside a band its last copy, so a
    // range that spans a band grows with it.
    int rangeEnd(int row) const;
};

// How references are moved for one formula.
struct MapContext {
    // Lower-case sheet name -> its row map (sheets with bands only).
    const std::unordered_map<std::string, const RowMap *> *maps = nullptr;
    std::string currentSheet; // lower-case; refs without a sheet name are here
    int copyBand = -1;        // formula is in copy copyIndex of this band
    int copyIndex = 0;
    // Range lists and chart series: a single cell inside a band stands for
    // that cell in every copy.
    bool expandSingles = false;
};

std::string lowerAscii(std::string_view text);

// Applies the band movements to every reference of a formula.
std::string adjustFormula(std::string_view formula, const MapContext &ctx);
// Moves the relative parts of every reference by (dRow, dCol), as copying
// a formula does (used to expand shared formulas).
std::string translateFormula(std::string_view formula, int dRow, int dCol);

} // namespace report
