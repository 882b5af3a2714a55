/*
 * Adapts the program's single dialog forms to the sequencer state machine's dialog interface. The
 * count, ID and PIN forms are shown without waiting and read back through getters on later calls;
 * step errors, part removal and message boxes go through ask(), which hands the modal exec() to
 * the tick's questions and counts it in open_ until it returns, so question_open() stays true
 * meanwhile. While tell_in() has set a ScanNotice, both message boxes tell their text there
 * instead.
 */
#include "sequencer/ui/sequencer_dialogs.h"
#include "app/caption.h"

#include "app/tick_questions.h"
#include "app/ui/unit_error.h"
#include "common/scope_guard.h"
#include "sequencer/sequencer_scans.h"
#include "sequencer/ui/unit_id_input.h"
#include "sequencer/ui/unit_seq_confirm.h"
#include "sequencer/ui/unit_seq_count.h"
#include "sequencer/ui/unit_seq_error.h"
#include "sequencer/ui/unit_seq_message.h"
#include "sequencer/ui/unit_seq_pin.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

void SequencerDialogWindows::show_count()
{
    Form_seq_count->showEmpty();
}

bool SequencerDialogWindows::count_visible() const
{
    return Form_seq_count->isVisible();
}

bool SequencerDialogWindows::count_ok() const
{
    return Form_seq_count->OK_result;
}

void SequencerDialogWindows::set_count_ok(bool ok)
{
    Form_seq_count->OK_result = ok;
}

int SequencerDialogWindows::count_number() const
{
    return Form_seq_count->number;
}

void SequencerDialogWindows::show_id_input(const QString &name)
{
    form_id_input->showFor(name);
}

bool SequencerDialogWindows::id_input_visible() const
{
    return form_id_input->isVisible();
}

QString SequencerDialogWindows::id_input_id() const
{
    return form_id_input->id;
}

void SequencerDialogWindows::set_id_input_id(const QString &id)
{
    form_id_input->id = id;
}

void SequencerDialogWindows::show_pin()
{
    form_seq_pin->showEmpty();
}

bool SequencerDialogWindows::pin_visible() const
{
    return form_seq_pin->isVisible();
}

QString SequencerDialogWindows::pin_text() const
{
    return form_seq_pin->Edit1->text();
}

void SequencerDialogWindows::ask(const QString &said, std::function<void()> show)
{
    // The counter rises at once, before the question is shown, so question_open() is already true
    // right after the call that asked.
    ++open_;
    questions_.ask(said, [this, show = std::move(show)] {
        // The guard lowers the count once show() is done, which is after the dialog's exec() has
        // returned.
        const ScopeGuard answered([this] { --open_; });
        show();
    });
}

void SequencerDialogWindows::ask_step_error(bool retry_enabled)
{
    ask(QString(), [this, retry_enabled] {
        form_seq_error->bt_retry->setEnabled(retry_enabled);
        // The dialog has no close box: only the shut-down closes it without
        // a button, and then nobody chose. The run ends with the step's
        // failure rather than acting on the button chosen the time before.
        const bool chosen = form_seq_error->exec() == QDialog::Accepted;
        step_error_choice_ = chosen ? form_seq_error->result : 0;
    });
}

void SequencerDialogWindows::ask_remove_part()
{
    ask(QString(), [] { form_seq_confirm->exec(); });
}

void SequencerDialogWindows::show_bit_message(const QString &label1, const QString &label2)
{
    form_seq_message->label1->setText(label1);
    form_seq_message->label2->setText(label2);
    // Showing only when hidden lets repeated calls update the two labels without showing the
    // window again each time.
    if (!form_seq_message->isVisible())
        form_seq_message->show();
}

void SequencerDialogWindows::close_bit_message()
{
    if (form_seq_message->isVisible())
        form_seq_message->hide();
}

void SequencerDialogWindows::question_box(const QString &text)
{
    message_box(QMessageBox::Question, text);
}

void SequencerDialogWindows::plain_box(const QString &text)
{
    message_box(QMessageBox::NoIcon, text);
}

void SequencerDialogWindows::message_box(QMessageBox::Icon icon, const QString &text)
{
    // Checked before ask(), so a told text never raises open_ and question_open() stays false for
    // it.
    if (told_in_) {
        told_in_->tell(text);
        return;
    }
    ask(text, [this, icon, text] {
        QMessageBox box(icon, messageBoxCaption(), text, QMessageBox::Ok, parent_);
        box.exec();
    });
}

void SequencerDialogWindows::notice(const QString &text)
{
    // The shared notice window, not modal: the line keeps running.
    form_error->form_type = 1;
    form_error->show_clear = false;
    form_error->error_text = text;
    form_error->error_color = QColor(0xFF, 0x80, 0x00);
    form_error->font_color = Qt::black;
    form_error->FormShow();
    form_error->show();
}
