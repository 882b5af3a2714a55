#include "app/ui/signal_close.h"

#include "app/ui/unit_main.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>

#include <cstdio>

namespace {

bool is_modal_dialog(QObject *o)
{
    auto *dialog = qobject_cast<QDialog *>(o);
    return dialog && dialog->isWindow() && dialog->isModal();
}

// Closed as Cancel or Escape would; from the event queue, so a dialog that
// is just being shown has entered its own loop by then.
void dismiss(QDialog *dialog)
{
    QPointer<QDialog> guard(dialog);
    QMetaObject::invokeMethod(
        dialog,
        [guard] {
            if (!guard || !guard->isVisible())
                return;
            if (auto *box = qobject_cast<QMessageBox *>(guard.data())) {
                std::fprintf(stderr, "%s\n", qPrintable(box->text()));
                std::fflush(stderr);
            }
            guard->done(QDialog::Rejected);
        },
        Qt::QueuedConnection);
}

} // namespace

SignalClose::SignalClose(QObject *parent) : QObject(parent)
{
    connect(&signals_, &TerminationSignals::terminationRequested, this, &SignalClose::on_signal);
}

SignalClose::~SignalClose()
{
    if (requested_)
        qApp->removeEventFilter(this);
}

void SignalClose::on_signal()
{
    if (!requested_) {
        requested_ = true;
        // From now on no box or dialog waits for an answer.
        qApp->installEventFilter(this);
    }
    for (QWidget *w : QApplication::topLevelWidgets())
        if (is_modal_dialog(w) && w->isVisible())
            dismiss(static_cast<QDialog *>(w));
    if (Form1)
        Form1->request_close();
}

bool SignalClose::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && is_modal_dialog(watched))
        dismiss(static_cast<QDialog *>(watched));
    return QObject::eventFilter(watched, event);
}
