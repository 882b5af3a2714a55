/*
 * Keeps one non-modal warning box per notice in the caller's QPointer. The pointer turns null when
 * the box is deleted, so the next show makes a new box.
 */
#include "app/ui/notice_window.h"

#include "app/caption.h"

#include <QMessageBox>

void show_notice_window(QPointer<QMessageBox> &notice, QWidget *parent, const char *name, const QString &text)
{
    if (!notice) {
        notice =
            new QMessageBox(QMessageBox::Warning, messageBoxCaption(), QString(), QMessageBox::Ok, parent);
        notice->setObjectName(QLatin1String(name));
        notice->setModal(false);
    }
    notice->setText(text);
    notice->show();
}

void update_notice_window(const QPointer<QMessageBox> &notice, const QString &text)
{
    // A hidden box is left as it is.
    if (notice && notice->isVisible())
        notice->setText(text);
}
