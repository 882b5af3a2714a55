/*
 * Finds cell references in formula text with a small scanner and re-renders them after a callback
 * has changed them. rewriteRefs walks the formula and copies literals, bracketed parts and error
 * values as written. It passes each parsed cell, row or column reference, with its sheet name, to
 * the callback, and render writes it back, as #REF! when it became invalid. RowMap turns a sheet's
 * bands into output rows; finish must run first to sort the bands and set their offsets, which
 * single and rangeEnd read. adjustFormula and translateFormula are the two callbacks built on the
 * scanner.
 */
#include "platform/report_refs.h"

#include <algorithm>
#include <cctype>

namespace report {

namespace {

// ASCII only, unlike std::isalpha, so the locale cannot change what counts as a letter.
bool isAlpha(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Characters that continue a name, a number or a reference.
bool isIdent(char c)
{
    // Bytes of 0x80 and above count, so a UTF-8 name is read as one run.
    return isAlpha(c) || isDigit(c) || c == '_' || c == '.' || c == '\\' || c == '?' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Parses "$AB" at p; returns the length used, 0 when none.
size_t parseCol(std::string_view s, size_t p, CellPart &part)
{
    // Reads at most three letters, in either case. "XFD" is 16384, the last column (index 16383),
    // while "XFE" is 16385 and fails. A fourth letter is left for parseRow, which then fails.
    size_t i = p;
    bool abs = false;
    if (i < s.size() && s[i] == '$') {
        abs = true;
        ++i;
    }
    size_t start = i;
    int col = 0;
    while (i < s.size() && isAlpha(s[i]) && i - start < 3) {
        col = col * 26 + (std::toupper(static_cast<unsigned char>(s[i])) - 'A' + 1);
        ++i;
    }
    if (i == start || col > kMaxCol)
        return 0;
    part.col = col - 1;
    part.colAbs = abs;
    return i - p;
}

size_t parseRow(std::string_view s, size_t p, CellPart &part)
{
    // At most eight digits are read; row 0 and rows past 1048576 fail. A ninth digit is left
    // unread, and the reference is then rejected because a digit follows it.
    size_t i = p;
    bool abs = false;
    if (i < s.size() && s[i] == '$') {
        abs = true;
        ++i;
    }
    size_t start = i;
    long row = 0;
    while (i < s.size() && isDigit(s[i]) && i - start < 8) {
        row = row * 10 + (s[i] - '0');
        ++i;
    }
    if (i == start || row < 1 || row > kMaxRow)
        return 0;
    part.row = int(row);
    part.rowAbs = abs;
    return i - p;
}

size_t parseCell(std::string_view s, size_t p, CellPart &part)
{
    // Works on a local copy, so part is left as it was when either half fails.
    CellPart c;
    size_t n = parseCol(s, p, c);
    if (!n)
        return 0;
    size_t m = parseRow(s, p + n, c);
    if (!m)
        return 0;
    part = c;
    return n + m;
}

bool endsRef(std::string_view s, size_t p)
{
    // A reference must be followed by the end or by a character that cannot continue a name. '('
    // marks a function ("LOG10(" would otherwise parse as cell LOG10), '!' a sheet name and '[' a
    // bracketed part.
    return p >= s.size() || (!isIdent(s[p]) && s[p] != '(' && s[p] != '!' && s[p] != '[');
}

using PartParser = size_t (*)(std::string_view, size_t, CellPart &);

// Parses "x:y" of two parts of one kind (cells, rows or columns) at p.
size_t parseRange(std::string_view s, size_t p, PartParser parse, AreaRef &ref)
{
    // Both ends use the same parser, so "A1:B2", "1:3" and "A:C" are accepted and mixed forms are
    // not.
    CellPart a, b;
    size_t n = parse(s, p, a);
    if (!n || p + n >= s.size() || s[p + n] != ':')
        return 0;
    size_t m = parse(s, p + n + 1, b);
    if (!m || !endsRef(s, p + n + 1 + m))
        return 0;
    ref.a = a;
    ref.b = b;
    ref.area = true;
    return n + 1 + m;
}

// Parses a reference (cell, cell:cell, row:row or col:col) at p.
size_t parseArea(std::string_view s, size_t p, AreaRef &ref)
{
    CellPart a;
    if (size_t n = parseCell(s, p, a)) {
        if (size_t r = parseRange(s, p, parseCell, ref))
            return r;
        if (endsRef(s, p + n)) {
            ref.a = a;
            ref.area = false;
            return n;
        }
        return 0;
    }
    // Not a cell: whole rows such as "1:3" are tried next, then whole columns such as "A:C".
    if (size_t r = parseRange(s, p, parseRow, ref))
        return r;
    return parseRange(s, p, parseCol, ref);
}

void renderPart(std::string &out, const CellPart &p)
{
    // A column of -1 (whole row) or a row below 1 (whole column) is left out, so a row range
    // renders as "1:3".
    if (p.col >= 0) {
        if (p.colAbs)
            out += '$';
        out += columnName(p.col);
    }
    if (p.row >= 1) {
        if (p.rowAbs)
            out += '$';
        out += std::to_string(p.row);
    }
}

bool partValid(const CellPart &p)
{
    return p.col < kMaxCol && p.row <= kMaxRow && (p.col >= 0 || p.row >= 1) && p.row != 0 && p.col >= -1;
}

void render(std::string &out, std::string_view prefix, const AreaRef &ref)
{
    // The sheet prefix is kept as written, quotes included, even when the reference becomes #REF!.
    out += prefix;
    if (ref.invalid || !partValid(ref.a) || (ref.area && !partValid(ref.b))) {
        out += "#REF!";
        return;
    }
    renderPart(out, ref.a);
    if (ref.area) {
        out += ':';
        renderPart(out, ref.b);
    }
}

} // namespace

std::string columnName(int col)
{
    std::string name;
    // Bijective base 26: col 27 gives c = 28, last letter 'B', then c = 1 gives 'A', so "AB". col
    // 0 gives "A".
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        name.insert(name.begin(), char('A' + (c - 1) % 26));
    return name;
}

bool parseCellName(std::string_view text, int &col, int &row)
{
    CellPart p;
    size_t n = parseCell(text, 0, p);
    // The whole text must be one cell with no '$': "AB12" passes, while "$A1" and "A1B" fail.
    if (!n || n != text.size() || p.colAbs || p.rowAbs)
        return false;
    col = p.col;
    row = p.row;
    return true;
}

std::string lowerAscii(std::string_view text)
{
    // Only ASCII letters are lowered; other bytes, UTF-8 included, stay as they are.
    std::string s(text);
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

std::string rewriteRefs(std::string_view f, const std::function<void(AreaRef &)> &fn)
{
    std::string out;
    out.reserve(f.size() + 16);
    size_t i = 0;
    while (i < f.size()) {
        char c = f[i];
        // Copied through its closing quote, with doubled quotes inside it; without a closing quote
        // the rest of the formula is copied.
        if (c == '"') { // text literal, "" inside
            size_t j = i + 1;
            while (j < f.size()) {
                if (f[j] == '"') {
                    if (j + 1 < f.size() && f[j + 1] == '"') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            j = std::min(j + 1, f.size());
            out.append(f.substr(i, j - i));
            i = j;
            continue;
        }
        // Brackets are followed by depth, so "Table1[[#This Row],[Col]]" is copied whole and
        // nothing inside it is read as a reference.
        if (c == '[') { // structured or external reference
            size_t j = i;
            int depth = 0;
            for (; j < f.size(); ++j) {
                if (f[j] == '[')
                    ++depth;
                else if (f[j] == ']' && --depth == 0)
                    break;
            }
            j = std::min(j + 1, f.size());
            out.append(f.substr(i, j - i));
            i = j;
            continue;
        }
        // Letters, digits, '/', '!' and '?' continue it, so "#DIV/0!" and "#N/A" are copied whole.
        if (c == '#') { // error literal such as #REF!
            size_t j = i + 1;
            while (j < f.size() &&
                   (isAlpha(f[j]) || isDigit(f[j]) || f[j] == '/' || f[j] == '!' || f[j] == '?'))
                ++j;
            out.append(f.substr(i, j - i));
            i = j;
            continue;
        }
        // The name is unescaped into sheet, '' becoming one quote. fn is called only when the
        // closing quote is followed by '!' and a reference; otherwise the quoted text is copied as
        // it stands.
        if (c == '\'') { // quoted sheet name
            size_t j = i + 1;
            std::string sheet;
            while (j < f.size()) {
                if (f[j] == '\'') {
                    if (j + 1 < f.size() && f[j + 1] == '\'') {
                        sheet += '\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                sheet += f[j++];
            }
            if (j + 1 < f.size() && f[j + 1] == '!') {
                AreaRef ref;
                ref.sheet = sheet;
                if (size_t n = parseArea(f, j + 2, ref)) {
                    fn(ref);
                    // The prefix is the original quoted text with its '!', so the sheet name is
                    // written back exactly.
                    render(out, f.substr(i, j + 2 - i), ref);
                    i = j + 2 + n;
                    continue;
                }
            }
            j = std::min(j + 1, f.size());
            out.append(f.substr(i, j - i));
            i = j;
            continue;
        }
        // The run stops at a character that cannot continue a name, such as ':' or '(', but
        // parseArea may read past it. In "SUM(A1:B2)" the run "SUM" is kept because '(' follows,
        // and the run "A1" parses on to "A1:B2".
        if (isIdent(c)) {
            size_t j = i;
            while (j < f.size() && isIdent(f[j]))
                ++j;
            AreaRef ref;
            size_t start = i;
            std::string_view prefix;
            if (j < f.size() && f[j] == '!') { // unquoted sheet name
                ref.sheet = std::string(f.substr(i, j - i));
                prefix = f.substr(i, j + 1 - i);
                start = j + 1;
            }
            if (size_t n = parseArea(f, start, ref)) {
                fn(ref);
                render(out, prefix, ref);
                i = start + n;
                continue;
            }
            // A name, a number or a function: keep it whole.
            out.append(f.substr(i, j - i));
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

RowMap::Layout RowMap::finish(size_t *failed)
{
    // Sorting by first row means an overlap can only show between neighbours, and offsets build up
    // from the top.
    std::sort(bands.begin(), bands.end(), [](const Band &x, const Band &y) { return x.first < y.first; });
    // Taken wide: a table of many rows times a band of many rows is more
    // than an int holds. Once every band ends on the sheet, every offset and
    // output row is within the sheet's size and fits an int.
    long long offset = 0;
    for (size_t k = 0; k < bands.size(); ++k) {
        // Set before each check, so on return it names the band that failed.
        if (failed)
            *failed = k;
        if (k > 0 && bands[k].first <= bands[k - 1].last)
            return Layout::Overlap;
        // Example: rows 5..6 (height 2) with 10 copies and offset 0 end at 6 + 9 * 2 = 24, and the
        // rows below move down by 18.
        const long long height = (long long)bands[k].last - bands[k].first + 1;
        const long long end = bands[k].last + offset + (std::max(1, bands[k].copies) - 1) * height;
        if (bands[k].first < 1 || bands[k].last > kMaxRow || end > kMaxRow)
            return Layout::PastLastRow;
        bands[k].offset = int(offset);
        // A band with 0 copies gives a negative shift, so the rows below move up by its height.
        offset += (bands[k].copies - 1) * height;
    }
    return Layout::Fits;
}

int RowMap::bandAt(int row) const
{
    for (size_t k = 0; k < bands.size(); ++k)
        if (row >= bands[k].first && row <= bands[k].last)
            return int(k);
    return -1;
}

int RowMap::single(int row) const
{
    // Needs the order finish gives. With the band above, row 3 stays 3, row 6 stays 6 (its first
    // copy) and row 8 becomes 8 + 18 = 26.
    int offset = 0;
    for (const Band &b : bands) {
        if (row < b.first)
            return row + offset;
        if (row <= b.last)
            return row + b.offset;
        offset = b.offset + b.shift();
    }
    return row + offset;
}

int RowMap::rangeEnd(int row) const
{
    int k = bandAt(row);
    if (k < 0)
        return single(row);
    const Band &b = bands[size_t(k)];
    // Row 6 of that band gives 6 + 9 * 2 = 24; with 0 copies the result matches single.
    return row + b.offset + std::max(0, b.copies - 1) * b.height();
}

std::string adjustFormula(std::string_view formula, const MapContext &ctx)
{
    return rewriteRefs(formula, [&ctx](AreaRef &ref) {
        const RowMap *map = nullptr;
        // Unqualified references are on the current sheet, and a qualified one is too when its
        // lower-cased name matches.
        bool current = ref.sheet.empty();
        std::string key = current ? ctx.currentSheet : lowerAscii(ref.sheet);
        if (!current && key == ctx.currentSheet)
            current = true;
        if (ctx.maps) {
            auto it = ctx.maps->find(key);
            if (it != ctx.maps->end())
                map = it->second;
        }
        if (!map)
            return;
        // A single band cell becomes a one-cell area so that rangeEnd moves its end: with the band
        // above, A5 becomes A5:A23. This is skipped when the formula itself sits in a copy of a
        // band on the same sheet.
        if (ctx.expandSingles && !ref.area && ref.a.row >= 1 && map->bandAt(ref.a.row) >= 0 &&
            (!current || ctx.copyBand < 0)) {
            ref.area = true;
            ref.b = ref.a;
        }
        // A relative row on the current sheet, inside the band the formula is copied with, points
        // into the same copy: row 6 in copy 3 of band 5..6 gives 6 + 3 * 2 = 12. Absolute rows go
        // to single, which gives the first copy.
        auto inCopy = [&](CellPart &p) {
            if (!current || ctx.copyBand < 0 || p.row < 1 || p.rowAbs || map->bandAt(p.row) != ctx.copyBand)
                return false;
            const Band &b = map->bands[size_t(ctx.copyBand)];
            p.row = map->single(p.row) + ctx.copyIndex * b.height();
            return true;
        };
        if (!inCopy(ref.a) && ref.a.row >= 1) {
            int k = map->bandAt(ref.a.row);
            // A single-cell reference into a band with 0 copies becomes #REF!; an area keeps its
            // mapped row.
            if (k >= 0 && map->bands[size_t(k)].copies == 0 && !ref.area)
                ref.invalid = true; // the row it named is gone
            ref.a.row = map->single(ref.a.row);
        }
        if (ref.area && !inCopy(ref.b) && ref.b.row >= 1)
            ref.b.row = map->rangeEnd(ref.b.row);
        if (ref.area && ref.a.row >= 1 && ref.b.row >= 1 && ref.b.row < ref.a.row)
            ref.invalid = true;
    });
}

std::string translateFormula(std::string_view formula, int dRow, int dCol)
{
    return rewriteRefs(formula, [dRow, dCol](AreaRef &ref) {
        auto move = [&](CellPart &p) {
            // Relative parts move, absolute and missing parts do not: A1 moved by (2, 1) becomes
            // B3, and $A1 becomes $A3. A part moved above row 1 or left of column A is marked
            // invalid. A part moved past the sheet's end fails partValid when it is rendered, and
            // both cases give #REF!.
            if (p.row >= 1 && !p.rowAbs) {
                p.row += dRow;
                if (p.row < 1)
                    ref.invalid = true;
            }
            if (p.col >= 0 && !p.colAbs) {
                p.col += dCol;
                if (p.col < 0)
                    ref.invalid = true;
            }
        };
        move(ref.a);
        if (ref.area)
            move(ref.b);
    });
}

} // namespace report
