/*
 * Builds the ID dialog: a label naming the identifier, an edit and a default OK button. showFor
 * empties id and the edit before showing; OK copies the text into id and hides the dialog, and the
 * sequencer reads id from there. reject does nothing, so Escape cannot close it.
 */
#include "sequencer/ui/unit_id_input.h"

#include "sequencer/ui/seq_dialog_parts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tform_id_input *form_id_input = nullptr;

Tform_id_input::Tform_id_input(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_id_input"));
    setWindowTitle(QStringLiteral("ID"));
    seqDialogFrame(this, false);
    auto *lay = new QVBoxLayout(this);
    lay->setSizeConstraint(QLayout::SetFixedSize);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(300);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    lay->addWidget(Label1);
    lay->addWidget(Edit1);
    lay->addWidget(Button1, 0, Qt::AlignCenter);
    connect(Button1, &QPushButton::clicked, this, &Tform_id_input::Button1Click);
}

void Tform_id_input::showFor(const QString &name)
{
    Label1->setText(name);
    // Emptied so the previous answer does not stand until OK is pressed.
    id.clear();
    Edit1->clear();
    show();
    raise();
    activateWindow();
    Edit1->setFocus();
}

void Tform_id_input::Button1Click()
{
    // id holds a value only once OK has been pressed.
    id = Edit1->text();
    hide();
}
