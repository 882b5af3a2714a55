#pragma once
// Reaching the main window's controls by their names: the link switches
// controls that other parts of the window build, whether they exist yet
// or not.
#include <QStringList>

class QObject;

namespace link_widgets {

// Widgets and actions with these object names.
void setEnabledNamed(QObject *root, const QStringList &names, bool enabled);
// A label, line edit or button with this object name gets the text.
void setText(QObject *root, const QString &name, const QString &text);
// A result-panel label: empty caption, button-face colour.
void clearResultLabel(QObject *root, const QString &name);

} // namespace link_widgets
