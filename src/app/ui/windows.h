#pragma once
// The program's windows: the main window first, then the others in their
// fixed order, each its single global instance, all living until the main
// window is destroyed.
#include <QStringList>

class TForm1;

// Creates every window; args are the command-line arguments after the
// program name. Returns Form1.
TForm1 *createWindows(const QStringList &args);
// Destroys them all and clears the global instances.
void destroyWindows();
