#include "link/ui/link_widgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

namespace {

// The other windows are children of the main window too; a control of the
// same name in one of them is not meant.
bool inWindow(QObject *o, QObject *root)
{
    for (QObject *p = o; p; p = p->parent()) {
        if (p == root)
            return true;
        auto *w = qobject_cast<QWidget *>(p);
        if (w && w->isWindow() && !qobject_cast<QMenu *>(w))
            return false;
    }
    return false;
}

template <typename T> T *find(QObject *root, const QString &name)
{
    for (T *c : root->findChildren<T *>(name))
        if (inWindow(c, root))
            return c;
    return nullptr;
}

} // namespace

namespace link_widgets {

void setEnabledNamed(QObject *root, const QStringList &names, bool enabled)
{
    for (const QString &name : names) {
        for (QWidget *w : root->findChildren<QWidget *>(name)) {
            if (!inWindow(w, root))
                continue;
            w->setEnabled(enabled);
            // A menu of the menu bar is switched through its title entry.
            if (auto *menu = qobject_cast<QMenu *>(w))
                menu->menuAction()->setEnabled(enabled);
        }
        for (QAction *a : root->findChildren<QAction *>(name))
            if (inWindow(a, root))
                a->setEnabled(enabled);
    }
}

void setText(QObject *root, const QString &name, const QString &text)
{
    if (auto *label = find<QLabel>(root, name))
        label->setText(text);
    else if (auto *edit = find<QLineEdit>(root, name))
        edit->setText(text);
    else if (auto *button = find<QAbstractButton>(root, name))
        button->setText(text);
}

void clearResultLabel(QObject *root, const QString &name)
{
    auto *label = find<QLabel>(root, name);
    if (!label)
        return;
    label->setText(QString());
    QPalette p = label->palette();
    p.setColor(QPalette::Window, label->palette().color(QPalette::Button));
    label->setPalette(p);
}

} // namespace link_widgets
