#pragma once
// The "OK" (Button1, the default button) and "Cancel" (Button2) row that
// the answer dialogs share, right-aligned.
#include <utility>

class QBoxLayout;
class QDialog;
class QPushButton;

// Creates both buttons as children of dialog and adds their row to layout;
// returns OK and Cancel.
std::pair<QPushButton *, QPushButton *> addOkCancel(QDialog *dialog, QBoxLayout *layout);
