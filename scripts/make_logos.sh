#!/usr/bin/env bash
# Draws the program's own logos (a wordmark in white on a clear ground, for
# the coloured header and about box) into src/app/ui/images/:
# logo_sq_200.png (200 x 60, main window) and logo_sq_545.png (545 x 120,
# about box). Needs the Qt development files and a C++ compiler.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat >"$work/logos.cpp" <<'CPP'
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

// A spindle seen from the front (a ring with a turning arrow), then the
// product name with its model letters set apart.
static void draw(const QString &file, int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor white(255, 255, 255);
    const double r = h * 0.36, cx = h * 0.5, cy = h * 0.5;
    QPen ring(white, h * 0.07);
    ring.setCapStyle(Qt::FlatCap);
    p.setPen(ring);
    p.drawArc(QRectF(cx - r, cy - r, 2 * r, 2 * r), 100 * 16, 290 * 16);
    // Arrow head at the arc's open end.
    const double a = qDegreesToRadians(100.0), tip = h * 0.13;
    const QPointF end(cx + r * std::cos(a), cy - r * std::sin(a));
    QPainterPath head;
    head.moveTo(end + QPointF(-tip, -tip * 0.2));
    head.lineTo(end + QPointF(tip * 0.55, -tip * 0.95));
    head.lineTo(end + QPointF(tip * 0.55, tip * 0.65));
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(white);
    p.drawPath(head);
    p.drawEllipse(QPointF(cx, cy), r * 0.28, r * 0.28);

    // The name at half the height, smaller where the image is narrow, so
    // that the whole wordmark (name and model letters) stays inside it; the
    // model letters stand on the name's baseline.
    const double left = h * 1.05, room = w - left - h * 0.1;
    QFont name(QStringLiteral("DejaVu Sans"));
    name.setBold(true);
    QFont model = name;
    model.setBold(false);
    const auto fit = [&](int size) {
        name.setPixelSize(size);
        model.setPixelSize(std::max(1, size * 3 / 5));
        return QFontMetricsF(name).horizontalAdvance(QStringLiteral("spindora ")) +
               QFontMetricsF(model).horizontalAdvance(QStringLiteral("QX"));
    };
    int size = int(h * 0.5);
    while (size > 6 && fit(size) > room)
        --size;
    fit(size);
    const QFontMetricsF metrics(name);
    const double baseline = (h + metrics.ascent() - metrics.descent()) / 2;
    p.setPen(white);
    p.setFont(name);
    p.drawText(QPointF(left, baseline), QStringLiteral("spindora"));
    p.setFont(model);
    p.drawText(QPointF(left + metrics.horizontalAdvance(QStringLiteral("spindora ")), baseline),
               QStringLiteral("QX"));
    p.end();
    img.save(file);
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    draw(QString::fromLocal8Bit(argv[1]) + "/logo_sq_200.png", 200, 60);
    draw(QString::fromLocal8Bit(argv[1]) + "/logo_sq_545.png", 545, 120);
    return 0;
}
CPP
g++ -std=c++17 -fPIC "$work/logos.cpp" -o "$work/logos" $(pkg-config --cflags --libs Qt6Gui)
"$work/logos" "$root/src/app/ui/images"
