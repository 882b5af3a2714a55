#pragma once
// Scales a picture in place with smooth (area-averaging when shrinking)
// interpolation, as the editor prepares step pictures and the sequencer page
// fits them to its view. The result is opaque.
#include <QImage>

void ResizeBitmap(QImage &bitmap, int width, int height);
