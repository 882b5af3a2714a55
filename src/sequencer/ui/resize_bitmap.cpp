/*
 * Replaces the image with nothing when a size is not positive, with a white picture when it is
 * empty, and otherwise with an opaque RGB32 copy stretched to the size without keeping its
 * proportion.
 */
#include "sequencer/ui/resize_bitmap.h"

void ResizeBitmap(QImage &bitmap, int width, int height)
{
    if (width <= 0 || height <= 0) {
        bitmap = QImage();
        return;
    }
    if (bitmap.isNull()) {
        bitmap = QImage(width, height, QImage::Format_RGB32);
        bitmap.fill(Qt::white);
        return;
    }
    QImage opaque = bitmap.hasAlphaChannel() ? bitmap.convertToFormat(QImage::Format_RGB32) : bitmap;
    if (opaque.width() == width && opaque.height() == height) {
        bitmap = opaque.convertToFormat(QImage::Format_RGB32);
        return;
    }
    bitmap = opaque.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                 .convertToFormat(QImage::Format_RGB32);
}
