#pragma once
// Counts the paints of the widgets under some roots (the roots included),
// by object name, while it lives.
#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>

#include <vector>

struct PaintCounter : QObject {
    std::vector<QWidget *> roots;
    QStringList painted;
    explicit PaintCounter(std::vector<QWidget *> r) : roots(std::move(r)) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType())
            for (QWidget *root : roots)
                if (root && (root == o || root->isAncestorOf(static_cast<QWidget *>(o))))
                    painted << (o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                                          : o->objectName());
        return false;
    }
};

// Lets every pending paint happen: events are handled until no widget has
// painted for a while. Some repaints arrive only after a timer (an update
// request, a layout done later), and on a busy machine a fixed number of
// rounds ends before they come.
inline void settle_paints(int quiet_ms = 60, int deadline_ms = 3000)
{
    struct AnyPaint : QObject {
        QElapsedTimer since_last;
        AnyPaint() { since_last.start(); }
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Paint && o->isWidgetType())
                since_last.restart();
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    QElapsedTimer total;
    total.start();
    while (total.elapsed() < deadline_ms) {
        QApplication::sendPostedEvents();
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        if (watch.since_last.elapsed() >= quiet_ms)
            break;
    }
    qApp->removeEventFilter(&watch);
}
