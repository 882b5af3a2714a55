#pragma once
// Answers the modal dialogs that open while a test runs code that asks: a
// file dialog gets the file the test names (or is cancelled), a message box
// is recorded and answered with the test's button (No or OK by default).
// Every showing is answered once, also of a dialog object shown again.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class DialogAnswerer : public QObject {
public:
    QString file;                                         // chosen in a file dialog; empty cancels
    QMessageBox::StandardButton answer = QMessageBox::No; // when the box has it, else OK
    QStringList texts;                                    // texts of the message boxes seen
    QStringList proposed; // what each file dialog proposed (its selected file)
    QStringList folders;  // the folder each file dialog started in

    DialogAnswerer() { qApp->installEventFilter(this); }
    ~DialogAnswerer() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::Show &&
            (qobject_cast<QFileDialog *>(watched) || qobject_cast<QMessageBox *>(watched))) {
            QPointer<QWidget> w = static_cast<QWidget *>(watched);
            QTimer::singleShot(0, this, [this, w] {
                if (w && w->isVisible())
                    respond(w);
            });
        }
        return false;
    }

private:
    void respond(QWidget *w)
    {
        if (auto *d = qobject_cast<QFileDialog *>(w)) {
            proposed << d->selectedFiles().value(0);
            folders << d->directory().absolutePath();
            if (file.isEmpty()) {
                d->reject();
            } else {
                d->selectFile(file);
                static_cast<QDialog *>(d)->accept();
            }
        } else if (auto *box = qobject_cast<QMessageBox *>(w)) {
            texts << box->text();
            QAbstractButton *b = box->button(answer);
            if (!b)
                b = box->button(QMessageBox::Ok);
            if (b)
                b->click();
            else
                box->reject();
        }
    }
};
