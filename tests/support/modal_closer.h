#pragma once
// Closes every modal dialog that opens (pressing OK where there is one) and
// records the texts and captions of message boxes, so tests can run code
// that asks.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

class ModalCloser {
public:
    QStringList texts;
    QList<QMessageBox::Icon> icons; // of the message boxes, as texts
    QStringList titles;             // their window captions, as texts

    ModalCloser()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget *w = QApplication::activeModalWidget();
            // A new box may sit where the last one was: mark, don't compare.
            if (!w || w->property("modal_closer_seen").toBool())
                return;
            w->setProperty("modal_closer_seen", true);
            if (auto *box = qobject_cast<QMessageBox *>(w)) {
                texts << box->text();
                icons << box->icon();
                titles << box->windowTitle();
                if (QAbstractButton *ok = box->button(QMessageBox::Ok)) {
                    ok->click();
                    return;
                }
            }
            if (auto *dialog = qobject_cast<QDialog *>(w))
                dialog->reject();
        });
        timer.start(10);
    }

private:
    QTimer timer;
};
