/*
 * Builds the shared Yes/No dialog: two centred, word-wrapping labels above a Yes and a No button.
 * The answer lives in confirmation. Yes sets it and then accepts; every reject path clears it, the
 * No button included.
 */
#include "app/ui/unit_confirm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tform_confirm *form_confirm = nullptr;

Tform_confirm::Tform_confirm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_confirm"));
    setWindowTitle(QStringLiteral("Confirm"));
    // Only a title is kept, with no close or other title-bar buttons, so the dialog ends only
    // through its buttons or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *lay = new QVBoxLayout(this);
    lay->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog frame
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    for (QLabel *l : {Label1, Label2}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        lay->addWidget(l);
    }
    auto *buttons = new QHBoxLayout;
    btn_yes = new QPushButton(QStringLiteral("Yes"), this);
    btn_yes->setObjectName(QStringLiteral("btn_yes"));
    btn_no = new QPushButton(QStringLiteral("No"), this);
    btn_no->setObjectName(QStringLiteral("btn_no"));
    buttons->addStretch();
    buttons->addWidget(btn_yes);
    buttons->addWidget(btn_no);
    buttons->addStretch();
    lay->addLayout(buttons);
    connect(btn_yes, &QPushButton::clicked, this, &Tform_confirm::btn_yesClick);
    connect(btn_no, &QPushButton::clicked, this, &Tform_confirm::btn_noClick);
}

void Tform_confirm::btn_yesClick()
{
    // Set before accept(), so a caller that reads confirmation after exec() returns sees Yes.
    confirmation = true;
    accept();
}

void Tform_confirm::btn_noClick()
{
    reject();
}

void Tform_confirm::reject()
{
    // Cleared here rather than in btn_noClick, so Escape also overwrites a Yes left over from an
    // earlier use of the single instance.
    confirmation = false;
    QDialog::reject();
}
