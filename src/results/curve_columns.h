#pragma once
// A curve sampled down to the chart's pixel columns, in arrival order: of a
// run of points that fall in one column only the first, the lowest, the
// highest and the last are drawn, which paints the same pixels as all of
// them. A colour change or a point that is not a number ends a run.
//
// Walking every point on each paint made a redraw cost grow with the
// recording (1.2 million points per curve after ten minutes at 2000 samples
// per second). Blocks of points therefore keep their x extent and their
// lowest and highest point, in a tree that follows the appended points: a
// block whose points all fall in one column joins that column's run whole,
// and only blocks across a column border are opened. The result is the same
// list of points as the walk over every point, for any x order (a curve over
// the angle may go back) and any axis range.
#include "results/curve_sets.h"

#include <cstdint>
#include <vector>

// The pixel column of x on a linear axis pixel = x0 + scale * x. It only has
// to tell columns apart and keep the order of x; a truncating cast is an
// instruction where std::lround is a library call.
inline long curvePixelColumn(double x0, double scale, double x)
{
    const double p = x0 + scale * x;
    return long((p < -1e6 ? -1e6 : p > 1e6 ? 1e6 : p) + 1e6 + 0.5);
}

// The points to draw, as indices into the series, cut into polylines.
struct SampledCurve {
    struct Piece {
        uint32_t color; // the run's colour; curve_colors::kNoColor: the series' own
        int begin, end; // range in points
    };
    std::vector<int> points;
    std::vector<Piece> pieces;
};

class CurveColumns {
public:
    // Brings the blocks up to date: appended points are added, any other
    // change of the series (a new generation, fewer points) rebuilds them.
    void sync(const CurveSeries &s);
    // The points to draw for the column map curvePixelColumn(x0, scale, x).
    // sync() must have seen the series as it is.
    void sample(const CurveSeries &s, double x0, double scale, SampledCurve &out) const;

    // Points per leaf block and blocks per block of the next level.
    static constexpr int kFanOut = 8;

    struct Block {
        double min_x, max_x;  // over its points, when all are finite
        double low_y, high_y; // its lowest and highest y, kept here so that a
                              // paint reads no point of a block it takes whole
        int low, high;        // first index of its lowest and of its highest y
        uint32_t color;       // its points' colour, when all have the same
        bool finite;          // every x and y is a number
        bool one_color;
    };

private:
    void buildLeaf(const CurveSeries &s, int j);
    void buildNode(int level, int j);

    std::vector<std::vector<Block>> levels;
    uint64_t generation = ~0ull;
    int built = 0;
};
