#pragma once
// Placing a window over another one before it is shown.
class QWidget;

// Centres window over the window that holds over, at the size window will
// show at (its layout settles the size first).
void centre_over(QWidget *window, const QWidget *over);
