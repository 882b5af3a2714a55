#include "link/ui/unit_file_select.h"

#include "app/ui/radio_group.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

Tform_file_select *form_file_select = nullptr;

Tform_file_select::Tform_file_select(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_file_select"));
    setWindowTitle(tr("Load Parameter File"));
    // On top, with a close box only (it calls the load off, as Cancel does).
    // A window that names no title-bar button at all gets the window
    // manager's full set (minimise and maximise too) on X11.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    auto *grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    rg_option = new RadioGroup(this);
    rg_option->setObjectName(QStringLiteral("rg_option"));
    rg_option->setTitle(tr("Load Option"));
    rg_option->setItems(
        {tr("Load Programs only"), tr("Load Programs and System Configuration"), tr("Load Single Program")});
    grid->addWidget(rg_option, 0, 0, 1, 2);
    Label1 = new QLabel(tr("File Program"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    Label2 = new QLabel(tr("Screwdriver Program:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    for (QComboBox *c : {ComboBox1, ComboBox2})
        c->setMinimumWidth(220);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(ComboBox1, 2, 0);
    grid->addWidget(Label2, 1, 1);
    grid->addWidget(ComboBox2, 2, 1);
    Button1 = new QPushButton(tr("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    // Its caption comes from the message table when the dialog is shown.
    Button2 = new QPushButton(tr("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch();
    grid->addLayout(buttons, 3, 0, 1, 2);
    connect(rg_option, &RadioGroup::itemClicked, this, &Tform_file_select::rg_optionClick);
    connect(Button1, &QPushButton::clicked, this, &Tform_file_select::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tform_file_select::showEvent(QShowEvent *e)
{
    rg_option->setItemIndex(0);
    rg_optionClick();
    // Each showing starts on OK: Cancel, focused by an earlier click, would
    // otherwise take Return (a scanned ENTER too) and call the load off.
    Button1->setFocus();
    if (parentWidget()) // centred on the main window
        move(parentWidget()->geometry().center() - rect().center());
    QDialog::showEvent(e);
}

void Tform_file_select::rg_optionClick()
{
    const bool choose = rg_option->itemIndex() != 0;
    for (QWidget *w : {static_cast<QWidget *>(Label1), static_cast<QWidget *>(ComboBox1),
                       static_cast<QWidget *>(Label2), static_cast<QWidget *>(ComboBox2)})
        w->setEnabled(choose);
}

void Tform_file_select::Button1Click()
{
    accept();
}
