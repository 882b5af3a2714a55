#pragma once
// Answers the modal dialogs a window opens, as a user would: file dialogs
// with a chosen file (or cancelled), the Yes/No dialog with Yes or No, and
// message boxes with OK. What each dialog showed is recorded, so tests can
// check the folder, the proposed name and the question.
#include "app/ui/unit_confirm.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <deque>

class DialogAnswers {
public:
    struct FileDialogSeen {
        QString name;     // objectName of the dialog
        QString folder;   // the folder it opened in
        QString proposed; // the file name it proposed
        QStringList filters;
    };

    // The file the next file dialogs answer with, in order; an empty
    // string cancels. With none left, file dialogs are cancelled.
    std::deque<QString> files;
    // The answers of the next Yes/No dialogs; with none left, "No".
    std::deque<bool> confirmations;
    // Message boxes that ask Yes or No get Yes (overwrite a file chosen on
    // purpose); false answers No (do not open the exported file).
    bool yes_in_boxes = true;
    // Windows the test drives itself: left open.
    QList<QPointer<QWidget>> keep_open;

    std::vector<FileDialogSeen> file_dialogs;
    QStringList questions;     // Label1 + " / " + Label2 of each Yes/No dialog
    QStringList message_boxes; // texts of the message boxes
    QStringList unanswered;    // dialogs that stayed open after the answer

    DialogAnswers()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { answer(); });
        timer.start(5);
    }

private:
    void answer()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || keep_open.contains(QPointer<QWidget>(w)))
            return;
        if (w == answered) {
            // The answer did not close it (a file it refused): give up on it.
            unanswered << w->objectName();
            if (auto *dialog = qobject_cast<QDialog *>(w))
                dialog->reject();
            return;
        }
        // The window's dialogs are kept and shown again: each showing is
        // answered once.
        answered = w;
        if (auto *dialog = qobject_cast<QDialog *>(w))
            QObject::connect(
                dialog, &QDialog::finished, dialog, [this] { answered = nullptr; }, Qt::SingleShotConnection);
        if (auto *fd = qobject_cast<QFileDialog *>(w)) {
            // The proposed name is what the name field holds.
            QString proposed;
            if (auto *edit = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                proposed = edit->text();
            file_dialogs.push_back(
                {fd->objectName(), fd->directory().absolutePath(), proposed, fd->nameFilters()});
            const QString file = files.empty() ? QString() : files.front();
            if (!files.empty())
                files.pop_front();
            if (file.isEmpty()) {
                fd->reject();
            } else {
                // Typed into the name field, as selectFile() leaves a field
                // that has the focus alone; a list selection left from an
                // earlier showing would win over it.
                const QFileInfo info(file);
                fd->setDirectory(info.absolutePath());
                for (QAbstractItemView *view : fd->findChildren<QAbstractItemView *>())
                    if (view->selectionModel())
                        view->selectionModel()->clearSelection();
                if (auto *edit = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    edit->setText(info.fileName());
                QMetaObject::invokeMethod(fd, "accept"); // protected in QFileDialog
            }
            return;
        }
        if (w == form_confirm) {
            questions << form_confirm->Label1->text() + " / " + form_confirm->Label2->text();
            const bool yes = !confirmations.empty() && confirmations.front();
            if (!confirmations.empty())
                confirmations.pop_front();
            (yes ? form_confirm->btn_yes : form_confirm->btn_no)->click();
            return;
        }
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            message_boxes << box->text();
            QAbstractButton *yes = box->button(QMessageBox::Yes), *no = box->button(QMessageBox::No);
            if (yes && no)
                (yes_in_boxes ? yes : no)->click();
            else if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
            return;
        }
        if (auto *dialog = qobject_cast<QDialog *>(w))
            dialog->reject();
    }

    QTimer timer;
    QPointer<QWidget> answered;
};
