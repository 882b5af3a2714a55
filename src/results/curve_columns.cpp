#include "results/curve_columns.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

using Block = CurveColumns::Block;
constexpr int F = CurveColumns::kFanOut;

// A point that got no colour of its own (plain points before coloured ones)
// counts as kNoColor, as the series fills it in when colours start.
uint32_t colorAt(const CurveSeries &s, int i)
{
    return i < s.colors.size() ? s.colors[i] : curve_colors::kNoColor;
}

// The walk in arrival order. A block that lies in one column is taken as a
// whole: its first point starts or continues the column's run exactly as
// the walk over its points would, its lowest and highest point compete with
// the run's (the earlier of two equal ones stays), and its last point ends
// it so far.
class Walk {
public:
    Walk(const CurveSeries &s, const std::vector<std::vector<Block>> &levels, double x0, double scale,
         SampledCurve &out)
        : s(s), levels(levels), x0(x0), scale(scale), out(out)
    {
        perPoint = s.color_each_point && s.colors.size() >= s.count();
        runColor = perPoint ? s.colors[0] : curve_colors::kNoColor;
    }

    void run()
    {
        if (!levels.empty())
            visit(int(levels.size()) - 1, 0);
        endRun();
        endLine();
    }

private:
    void visit(int level, int j)
    {
        const Block &b = levels[level][j];
        int64_t span = F; // points under one block of this level
        for (int l = 0; l < level; ++l)
            span *= F;
        const int begin = int(j * span), end = int(std::min<int64_t>(s.count(), begin + span));
        if (b.finite && (b.one_color || !perPoint)) {
            const long c = curvePixelColumn(x0, scale, b.min_x);
            if (c == curvePixelColumn(x0, scale, b.max_x)) {
                block(b, begin, end - 1, c);
                return;
            }
        }
        if (level == 0) {
            for (int i = begin; i < end; ++i)
                point(i);
            return;
        }
        const int children = int(levels[level - 1].size());
        for (int k = j * F; k < std::min(children, (j + 1) * F); ++k)
            visit(level - 1, k);
    }

    void point(int i)
    {
        const double x = s.xs[i], y = s.ys[i];
        if (!std::isfinite(x) || !std::isfinite(y)) {
            endRun();
            endLine();
            column = LONG_MIN;
            return;
        }
        if (perPoint && s.colors[i] != runColor)
            changeColor(i, s.colors[i]);
        const long c = curvePixelColumn(x0, scale, x);
        if (c != column) {
            endRun();
            column = c;
            first = low = high = i;
            lowY = highY = y;
        } else if (y < lowY) {
            low = i;
            lowY = y;
        } else if (y > highY) {
            high = i;
            highY = y;
        }
        last = i;
    }

    void block(const Block &b, int begin, int end, long c)
    {
        if (perPoint && b.color != runColor)
            changeColor(begin, b.color);
        if (c != column) {
            endRun();
            column = c;
            first = begin;
            low = b.low;
            high = b.high;
            lowY = b.low_y;
            highY = b.high_y;
        } else {
            if (b.low_y < lowY) {
                low = b.low;
                lowY = b.low_y;
            }
            if (b.high_y > highY) {
                high = b.high;
                highY = b.high_y;
            }
        }
        last = end;
    }

    // The segment that reaches a point takes that point's colour, so the new
    // line starts where the old one ended.
    void changeColor(int i, uint32_t color)
    {
        endRun();
        const int from = int(out.points.size()) == lineBegin ? i : out.points.back();
        endLine();
        runColor = color;
        out.points.push_back(from);
        column = LONG_MIN;
    }

    void endRun()
    {
        if (first < 0)
            return;
        int picks[4] = {first, low, high, last};
        std::sort(picks, picks + 4);
        for (int k = 0; k < 4; ++k)
            if (k == 0 || picks[k] != picks[k - 1])
                out.points.push_back(picks[k]);
        first = -1;
    }

    void endLine()
    {
        const int end = int(out.points.size());
        if (end > lineBegin)
            out.pieces.push_back({perPoint ? runColor : curve_colors::kNoColor, lineBegin, end});
        lineBegin = end;
    }

    const CurveSeries &s;
    const std::vector<std::vector<Block>> &levels;
    const double x0, scale;
    SampledCurve &out;
    bool perPoint = false;
    uint32_t runColor = curve_colors::kNoColor;
    int lineBegin = 0;
    int first = -1, low = -1, high = -1, last = -1;
    double lowY = 0, highY = 0; // the y of low and high
    long column = LONG_MIN;
};

} // namespace

void CurveColumns::buildLeaf(const CurveSeries &s, int j)
{
    const int begin = j * F, end = std::min(s.count(), begin + F);
    Block b{s.xs[begin], s.xs[begin], s.ys[begin], s.ys[begin], begin, begin, colorAt(s, begin), true, true};
    for (int i = begin; i < end; ++i) {
        const double x = s.xs[i], y = s.ys[i];
        b.finite = b.finite && std::isfinite(x) && std::isfinite(y);
        b.one_color = b.one_color && colorAt(s, i) == b.color;
        b.min_x = std::min(b.min_x, x);
        b.max_x = std::max(b.max_x, x);
        if (y < b.low_y) {
            b.low = i;
            b.low_y = y;
        }
        if (y > b.high_y) {
            b.high = i;
            b.high_y = y;
        }
    }
    levels[0][j] = b;
}

void CurveColumns::buildNode(int level, int j)
{
    const std::vector<Block> &below = levels[level - 1];
    const int begin = j * F, end = std::min(int(below.size()), begin + F);
    Block b = below[begin];
    for (int k = begin + 1; k < end; ++k) {
        const Block &c = below[k];
        b.finite = b.finite && c.finite;
        b.one_color = b.one_color && c.one_color && c.color == b.color;
        b.min_x = std::min(b.min_x, c.min_x);
        b.max_x = std::max(b.max_x, c.max_x);
        if (c.low_y < b.low_y) {
            b.low = c.low;
            b.low_y = c.low_y;
        }
        if (c.high_y > b.high_y) {
            b.high = c.high;
            b.high_y = c.high_y;
        }
    }
    levels[level][j] = b;
}

void CurveColumns::sync(const CurveSeries &s)
{
    const int n = s.count();
    if (s.generation != generation || n < built) {
        levels.clear();
        built = 0;
        generation = s.generation;
    }
    if (n == built)
        return;
    // The last block of each level may have been partial: it is built again
    // with the new points, and so is every block above a changed one.
    int from = built / F, count = (n + F - 1) / F;
    for (size_t level = 0;; ++level) {
        if (levels.size() <= level) {
            levels.emplace_back();
            from = 0;
        }
        levels[level].resize(count);
        for (int j = from; j < count; ++j) {
            if (level == 0)
                buildLeaf(s, j);
            else
                buildNode(int(level), j);
        }
        if (count == 1)
            break;
        from /= F;
        count = (count + F - 1) / F;
    }
    built = n;
}

void CurveColumns::sample(const CurveSeries &s, double x0, double scale, SampledCurve &out) const
{
    out.points.clear();
    out.pieces.clear();
    if (s.isEmpty())
        return;
    Walk(s, levels, x0, scale, out).run();
}
