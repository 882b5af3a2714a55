#include "platform/event_loop.h"

#include <QCoreApplication>

#include <cstdlib>

void use_qt_event_loop()
{
    setenv("QT_NO_GLIB", "1", 0);
    // Any non-empty value turns GLib's loop off.
    if (!qEnvironmentVariableIsEmpty("QT_NO_GLIB"))
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}
