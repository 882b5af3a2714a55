// spindora_QX: creates the windows in their fixed order, runs the message
// loop and ends through the main window's shut-down, however it is closed.
#include "app/instance_lock.h"
#include "app/ui/instance_refusal.h"
#include "app/ui/signal_close.h"
#include "app/ui/unit_main.h"
#include "app/ui/windows.h"
#include "platform/event_loop.h"
#include "platform/large_blocks.h"

#include <QApplication>

int main(int argc, char **argv)
{
    map_large_blocks();
    use_qt_event_loop();
    QApplication app(argc, argv);
    // The program ends when the main window closes, not when the last
    // visible window does (the values window can stand in for it).
    app.setQuitOnLastWindowClosed(false);
    // A session ending (SIGTERM) or Ctrl+C closes the main window, which
    // runs the same shut-down as its close button, also under a box.
    SignalClose signal_close;
    // One program per instance, before anything of the instance is read.
    const InstanceLock instance(app.arguments().mid(1));
    if (instance.refused()) {
        show_instance_refusal(instance);
        return 1;
    }

    createWindows(app.arguments().mid(1));
    Form1->shell().DEFAULT_VENDOR = 0;
    Form1->show();
    const int rc = app.exec();
    destroyWindows();
    return rc;
}
