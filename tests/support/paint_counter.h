#pragma once
// Counts the paints of the widgets under some roots (the roots included),
// by object name, while it lives.
#include <QApplication>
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

// Lets every pending paint happen.
inline void settle_paints()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents();
    }
}
