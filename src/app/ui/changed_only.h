#pragma once
// Setters for what the ticks and the status answers show several times a
// second: each touches its widget only when the value differs from what it
// shows, so an unchanged value costs no layout and no repaint.
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>

inline void set_label_text(QLabel *label, const QString &text)
{
    if (label && label->text() != text)
        label->setText(text);
}

// The filled background (QPalette::Window) of a widget.
inline void set_background(QWidget *w, const QColor &colour)
{
    if (!w)
        return;
    if (!w->autoFillBackground())
        w->setAutoFillBackground(true);
    if (w->palette().color(QPalette::Window) == colour)
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
}

inline void set_point_size(QWidget *w, int size)
{
    if (!w || w->font().pointSize() == size)
        return;
    QFont f = w->font();
    f.setPointSize(size);
    w->setFont(f);
}
