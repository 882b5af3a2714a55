/*
 * Builds the bit-check message dialog. Its two red labels start empty and are filled in by the
 * caller. It has no buttons and ignores reject, so only code can close it.
 */
#include "sequencer/ui/unit_seq_message.h"

#include "sequencer/ui/seq_dialog_parts.h"

#include <QLabel>
#include <QVBoxLayout>

Tform_seq_message *form_seq_message = nullptr;

Tform_seq_message::Tform_seq_message(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_seq_message"));
    setWindowTitle(QString());
    seqDialogFrame(this, true);
    auto *lay = new QVBoxLayout(this);
    label1 = seqRedLabel(QString(), this, "label1");
    label2 = seqRedLabel(QString(), this, "label2");
    // The minimum width stops the dialog from shrinking to fit short or empty label texts.
    label1->setMinimumWidth(400);
    lay->addWidget(label1);
    lay->addWidget(label2);
}
