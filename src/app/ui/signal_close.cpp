#include "app/ui/signal_close.h"

#include "app/ui/unit_error.h"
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

// What a box or a notice says: a message box's text, the error window's;
// other windows tell nothing.
QString said_by(QObject *o)
{
    if (auto *box = qobject_cast<QMessageBox *>(o))
        return box->text();
    if (auto *error = qobject_cast<Tform_error *>(o))
        return error->error_text;
    return QString();
}

// The program ends without anyone reading it: the text goes to the error
// output, so nothing it said is lost.
void tell(const QString &text)
{
    if (text.isEmpty())
        return;
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
}

void tell(QObject *o)
{
    tell(said_by(o));
}

bool is_notice(QObject *o)
{
    auto *w = qobject_cast<QWidget *>(o);
    return w && w->isWindow() && !is_modal_dialog(w) && !said_by(w).isEmpty();
}

void tell_open_notices()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && is_notice(w))
            tell(w);
}

QList<QPointer<QWidget>> open_modal_dialogs()
{
    QList<QPointer<QWidget>> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (is_modal_dialog(w) && w->isVisible())
            out << w;
    return out;
}

// Closed as Cancel would: through the dialog's own reject(), which sets its
// answer to the negative one (a confirmation reads No, the controller error
// window confirms nothing). A dialog whose only ways out are its buttons
// (the sequencer's) ignores that and is ended all the same, with the answer
// it holds.
void cancel(QDialog *dialog)
{
    QPointer<QDialog> guard(dialog);
    tell(dialog);
    dialog->reject();
    if (guard && guard->isVisible())
        guard->done(QDialog::Rejected);
}

// One that is just being shown is closed from the event queue, once it has
// entered its own loop.
void cancel_when_shown(QDialog *dialog)
{
    QPointer<QDialog> guard(dialog);
    QMetaObject::invokeMethod(
        dialog,
        [guard] {
            if (guard && guard->isVisible())
                cancel(guard.data());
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
        // Notices that are not modal hold nothing up; they only vanish.
        tell_open_notices();
        // Questions the tick asked and nobody has seen yet are told as the
        // open ones are; the shut-down would drop them unshown.
        if (Form1)
            for (const QString &text : Form1->ticks().questions.drop_waiting())
                tell(text);
    }
    // Those open now are answered before the shut-down starts: it ends
    // their loops, and the code waiting on them must read Cancel.
    for (const QPointer<QWidget> &w : open_modal_dialogs())
        if (w && w->isVisible())
            cancel(static_cast<QDialog *>(w.data()));
    if (Form1)
        Form1->request_close();
}

bool SignalClose::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        if (is_modal_dialog(watched))
            cancel_when_shown(static_cast<QDialog *>(watched));
        else if (is_notice(watched))
            tell(watched);
    }
    return QObject::eventFilter(watched, event);
}
