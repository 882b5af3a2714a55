#pragma once
// The event loop the program runs on. Left to itself, Qt on Linux runs its
// event loop on GLib's main loop, which costs clearly more CPU per wake-up
// than Qt's own loop; connected, the window wakes hundreds of times a
// second (the 5 ms tick, the link's answers), so at rest the loop's own
// cost is a large part of what the program costs. Nothing in the program or in the
// libraries it uses needs GLib's loop. Called once, first thing in main,
// before the application object exists; a QT_NO_GLIB the user set is kept.
void use_qt_event_loop();
