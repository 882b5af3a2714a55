/*
 * Builds the fixed-size notice dialog: two red labels above a single green OK button, which is the
 * default button, so Enter presses it too. OK accepts the dialog. The header overrides reject with
 * an empty body, so Escape does not close it.
 */
#include "sequencer/ui/unit_seq_confirm.h"

#include "sequencer/ui/seq_dialog_parts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tform_seq_confirm *form_seq_confirm = nullptr;

Tform_seq_confirm::Tform_seq_confirm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_seq_confirm"));
    setWindowTitle(QStringLiteral("form_seq_confirm"));
    seqDialogFrame(this, false);
    auto *lay = new QVBoxLayout(this);
    lay->setSizeConstraint(QLayout::SetFixedSize);
    Label1 = seqRedLabel(QStringLiteral("Part not completed / defective."), this, "Label1");
    Label2 = seqRedLabel(QStringLiteral("Remove Part"), this, "Label2");
    bt_ok = seqBigButton(QStringLiteral("OK"), "#00A000", this, "bt_ok");
    bt_ok->setDefault(true);
    lay->addWidget(Label1);
    lay->addWidget(Label2);
    lay->addWidget(bt_ok, 0, Qt::AlignCenter);
    connect(bt_ok, &QPushButton::clicked, this, &Tform_seq_confirm::bt_okClick);
}

void Tform_seq_confirm::bt_okClick()
{
    accept();
}
