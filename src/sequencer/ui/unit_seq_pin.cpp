/*
 * Builds the non-modal dialog shown after a defective part: two red labels, a password field and
 * an OK button. showEmpty clears the field, brings the dialog to the front and gives the field the
 * focus. Both OK buttons only hide the dialog, so the typed text stays in Edit1 for the polling
 * code to read. reject is overridden to do nothing, so Escape does not close it.
 */
#include "sequencer/ui/unit_seq_pin.h"

#include "sequencer/ui/seq_dialog_parts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tform_seq_pin *form_seq_pin = nullptr;

Tform_seq_pin::Tform_seq_pin(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_seq_pin"));
    setWindowTitle(QStringLiteral("form_seq_pin"));
    seqDialogFrame(this, false);
    auto *lay = new QVBoxLayout(this);
    lay->setSizeConstraint(QLayout::SetFixedSize);
    Label1 = seqRedLabel(QStringLiteral("Part not completed / defective."), this, "Label1");
    Label2 = seqRedLabel(QStringLiteral("Remove Part"), this, "Label2");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    bt_ok = seqBigButton(QStringLiteral("OK"), "#00A000", this, "bt_ok");
    bt_ok->setAutoDefault(false);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // A default button that is too small to see lets Enter in the field end the dialog without a
    // second visible OK.
    Button1->setDefault(true);
    Button1->setFixedSize(1, 1); // lies under OK, as on the designed form
    lay->addWidget(Label1);
    lay->addWidget(Label2);
    lay->addWidget(Edit1);
    lay->addWidget(bt_ok, 0, Qt::AlignCenter);
    lay->addWidget(Button1);
    connect(bt_ok, &QPushButton::clicked, this, &Tform_seq_pin::bt_okClick);
    // Both buttons run the same handler, so Enter and a click close the dialog in the same way.
    connect(Button1, &QPushButton::clicked, this, &Tform_seq_pin::bt_okClick);
}

void Tform_seq_pin::showEmpty()
{
    // The field is cleared before the dialog is shown, so the entry from last time is not shown
    // again and cannot be read as the new one.
    Edit1->clear();
    show();
    raise();
    activateWindow();
    Edit1->setFocus();
}

void Tform_seq_pin::bt_okClick()
{
    hide();
}
