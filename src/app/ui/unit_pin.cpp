#include "app/ui/unit_pin.h"

#include "app/password_access.h"
#include "app/ui/dialog_buttons.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <tuple>

Tform_pin *form_pin = nullptr;

Tform_pin::Tform_pin(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_pin"));
    setWindowTitle(tr("PIN"));
    // On top, without title-bar buttons; centred over the main window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);

    Label1 = new QLabel(tr("Please enter your PIN for extended view:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    std::tie(Button1, Button2) = addOkCancel(this, layout);
    connect(Button1, &QPushButton::clicked, this, &Tform_pin::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tform_pin::Button2Click);
}

void Tform_pin::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void Tform_pin::FormShow()
{
    // The edit is not cleared: it still holds the last entry.
    Edit1->setFocus();
}

void Tform_pin::Button1Click()
{
    if (m_access)
        m_access->enter_password(Edit1->text());
    accept();
}

void Tform_pin::Button2Click()
{
    reject();
}

void Tform_pin::reject()
{
    // Nothing typed since the last OK is kept: the next show holds the
    // entry the level was computed from.
    if (m_access)
        Edit1->setText(m_access->password());
    QDialog::reject();
}
