#pragma once
// The Graph page's tool buttons: named, with caption and hint, added to the
// parent's layout.
#include <QString>

class QToolButton;
class QWidget;

QToolButton *add_tool_button(QWidget *parent, const char *name, const QString &text, const QString &hint,
                             bool checkable = false);
