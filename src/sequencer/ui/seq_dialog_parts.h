#pragma once
// Pieces the sequencer's operator dialogs share: a frame without a close
// box, the red prompt labels and the large coloured buttons.
#include <QString>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

// No close box and no other way out than the dialog's own buttons.
void seqDialogFrame(QDialog *dialog, bool stays_on_top);
QLabel *seqRedLabel(const QString &text, QWidget *parent, const char *name);
// A large button; colour as #RRGGBB.
QPushButton *seqBigButton(const QString &text, const char *colour, QWidget *parent, const char *name);
