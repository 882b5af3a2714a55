#pragma once
// The event loop the program runs on. Left to itself, Qt on Linux runs its
// event loop on GLib's main loop, which costs clearly more CPU per wake-up
// than Qt's own loop; connected, the window wakes hundreds of times a
// second (the 5 ms tick, the link's answers), so at rest the loop's own
// cost is a large part of what the program costs. Called once, first thing
// in main, before the application object exists; a QT_NO_GLIB the user set
// is kept.
//
// On Qt's own loop the program also uses Qt's own dialogs. On GNOME-like
// desktops Qt would otherwise open file and colour dialogs as GTK dialogs,
// which run GLib's loop while they are open; Qt's timers and sockets do not
// run in that loop, so the link's ticks and reads would stop for as long as
// such a dialog stays open.
void use_qt_event_loop();
