#pragma once
// Geometry of a step's picture 1 in the editor: the picture is shown in a
// 600 x 244 view over a 1200 x 488 bitmap, and the part-in-work circle is
// given in the view's space.

// View and bitmap sizes of a step picture.
constexpr int step_view_width = 600;
constexpr int step_view_height = 244;
constexpr int step_bitmap_width = 1200;
constexpr int step_bitmap_height = 488;

// A picture of width x height is put on a white canvas of the view's
// proportion: as wide as the picture and higher when it is wider than the
// view, else as high and wider; centred on the longer side. Sizes are
// rounded half to even.
struct LetterboxCanvas {
    int width = 0, height = 0; // the canvas
    int x = 0, y = 0;          // where the picture sits on it
    bool operator==(const LetterboxCanvas &) const = default;
};
// Sizes must be positive.
LetterboxCanvas letterbox_canvas(int width, int height);

// The circle drawn into the bitmap: every coordinate doubled, the pen a
// fifth of the diameter.
struct CircleOnBitmap {
    int left = 0, top = 0, right = 0, bottom = 0; // the ellipse's corners
    int pen = 0;                                  // pen width in bitmap pixels
    bool operator==(const CircleOnBitmap &) const = default;
};
CircleOnBitmap circle_on_bitmap(int x, int y, int size);
