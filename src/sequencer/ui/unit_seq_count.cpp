/*
 * Builds the quantity prompt and turns its text into a number. showEmpty clears the field and
 * focuses it. OK runs take_number: a parsed decimal is stored in number, OK_result is set and the
 * window hides; any other text brings up a plain message box and the window stays open. Cancel
 * clears OK_result and hides. A caller reads OK_result and number once the window is hidden.
 */
#include "sequencer/ui/unit_seq_count.h"
#include "app/caption.h"

#include "app/messages.h"
#include "common/str_convert.h"
#include "sequencer/ui/seq_dialog_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

TForm_seq_count *Form_seq_count = nullptr;

TForm_seq_count::TForm_seq_count(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_seq_count"));
    setWindowTitle(QStringLiteral("Form_seq_count"));
    seqDialogFrame(this, true);
    auto *lay = new QVBoxLayout(this);
    lay->setSizeConstraint(QLayout::SetFixedSize);
    Label1 = new QLabel(QStringLiteral("Production Quantity:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(220);
    lay->addWidget(Label1);
    lay->addWidget(Edit1);
    auto *buttons = new QHBoxLayout;
    bt_ok = new QPushButton(QStringLiteral("OK"), this);
    bt_ok->setObjectName(QStringLiteral("bt_ok"));
    bt_ok->setDefault(true);
    bt_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    bt_cancel->setObjectName(QStringLiteral("bt_cancel"));
    buttons->addWidget(bt_ok);
    buttons->addWidget(bt_cancel);
    lay->addLayout(buttons);
    connect(bt_ok, &QPushButton::clicked, this, &TForm_seq_count::bt_okClick);
    connect(bt_cancel, &QPushButton::clicked, this, &TForm_seq_count::bt_cancelClick);
}

void TForm_seq_count::showEmpty()
{
    Edit1->clear();
    show();
    raise();
    activateWindow();
    Edit1->setFocus();
}

void TForm_seq_count::bt_okClick()
{
    if (take_number())
        return;
    // A plain box: no icon.
    QMessageBox box(QMessageBox::NoIcon, messageBoxCaption(), invalid_number_text(), QMessageBox::Ok, this);
    box.exec();
}

// parseDecimalInt decides what counts as a number. On failure, number and OK_result keep whatever
// values they had before.
bool TForm_seq_count::take_number()
{
    int value = 0;
    if (!parseDecimalInt(Edit1->text(), value))
        return false;
    number = value;
    OK_result = true;
    hide();
    return true;
}

QString TForm_seq_count::invalid_number_text() const
{
    // Entry 50 of the message table when one is set, and the built-in English text when messages
    // is null.
    return messages ? (*messages)[50] : QStringLiteral("Invalid Number format!");
}

void TForm_seq_count::bt_cancelClick()
{
    // OK_result is cleared before hide, so anyone who sees the window hidden reads the answer of
    // this closing.
    OK_result = false;
    hide();
}
