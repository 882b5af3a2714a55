#pragma once
// The program's notices: one window per kind that tells something without
// waiting for OK, so that the link goes on while it is open (a box that
// waited would hold the 5 ms tick, and with it polling and logging). The
// window is made when first needed and kept in the caller's pointer.
#include <QPointer>
#include <QString>

class QMessageBox;
class QWidget;

// Shows the notice with text: made on first use as a window of parent
// named name, else given the newest text and shown again if it was closed.
void show_notice_window(QPointer<QMessageBox> &notice, QWidget *parent, const char *name,
                        const QString &text);

// An open notice takes text in place; a closed one stays closed, since what
// it told was heard.
void update_notice_window(const QPointer<QMessageBox> &notice, const QString &text);
