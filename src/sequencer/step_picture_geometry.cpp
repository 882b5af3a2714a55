#include "sequencer/step_picture_geometry.h"
#include "common/saturate.h"

#include "common/number_format.h"

LetterboxCanvas letterbox_canvas(int width, int height)
{
    LetterboxCanvas c;
    // Compared without division, so that a picture of exactly the view's
    // proportion (1200 x 488) counts as not wider.
    if (int64_t(width) * step_view_height > int64_t(height) * step_view_width) {
        c.width = width;
        c.height = int(roundHalfEven((long double)width * step_view_height / step_view_width));
        c.y = (c.height - height) / 2;
    } else {
        c.width = int(roundHalfEven((long double)height * step_view_width / step_view_height));
        c.height = height;
        c.x = (c.width - width) / 2;
    }
    return c;
}

CircleOnBitmap circle_on_bitmap(int x, int y, int size)
{
    // Taken wide: size and place come from the sequence file.
    const int64_t h = size / 2;
    return CircleOnBitmap{saturate_int((x - h) * 2), saturate_int((y - h) * 2), saturate_int((x + h) * 2),
                          saturate_int((y + h) * 2), size / 5};
}
