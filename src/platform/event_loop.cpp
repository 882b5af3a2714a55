#include "platform/event_loop.h"

#include <cstdlib>

void use_qt_event_loop()
{
    setenv("QT_NO_GLIB", "1", 0);
}
