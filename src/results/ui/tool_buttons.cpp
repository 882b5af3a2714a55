/*
 * Creates a named tool button with caption, hint and check state, and appends it to parent's
 * layout, which must already exist.
 */
#include "results/ui/tool_buttons.h"

#include <QLayout>
#include <QToolButton>

QToolButton *add_tool_button(QWidget *parent, const char *name, const QString &text, const QString &hint,
                             bool checkable)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setCheckable(checkable);
    parent->layout()->addWidget(b);
    return b;
}
