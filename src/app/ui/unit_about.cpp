/*
 * Builds the About dialog as one centred column: the logo, a bold and larger title line, seven
 * more text lines and an OK button. The title is refilled on every show from the main window's
 * program name, or a fixed name when Form1 is null, followed by PRG_VERSION. No text is set here
 * on xLabel[2] to xLabel[8] or on the logo.
 */
#include "app/ui/unit_about.h"

#include "app/caption.h"
#include "app/ui/key_state.h"
#include "app/ui/unit_main.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tform_about *form_about = nullptr;

Tform_about::Tform_about(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_about"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setAutoFillBackground(true);
    auto *lay = new QVBoxLayout(this);
    lay->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog frame
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    lay->addWidget(Image1);
    xLabel1 = new QLabel(this);
    xLabel1->setObjectName(QStringLiteral("xLabel1"));
    QFont big = xLabel1->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    xLabel1->setFont(big);
    xLabel1->setAlignment(Qt::AlignCenter);
    lay->addWidget(xLabel1);
    // xLabel[1] points to the title label, so all eight lines can be reached through one array;
    // xLabel[0] stays null.
    xLabel[1] = xLabel1;
    for (int i = 2; i <= 8; ++i) {
        xLabel[i] = new QLabel(this);
        xLabel[i]->setObjectName(QStringLiteral("xLabel%1").arg(i));
        xLabel[i]->setAlignment(Qt::AlignCenter);
        lay->addWidget(xLabel[i]);
    }
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    lay->addWidget(Button1, 0, Qt::AlignCenter);
    connect(Button1, &QPushButton::clicked, this, &Tform_about::Button1Click);
}

void Tform_about::showEvent(QShowEvent *e)
{
    // FormShow runs before the base show, so the title is already set when the dialog appears.
    FormShow();
    QDialog::showEvent(e);
}

void Tform_about::FormShow()
{
    const QString name = Form1 ? Form1->shell().prg_name : QStringLiteral("spindora QX");
    xLabel1->setText(name + u' ' + QLatin1String(PRG_VERSION));
}

void Tform_about::Button1Click()
{
    // With Shift and Ctrl held, OK first makes the main window write the language file, then
    // closes the dialog.
    if (shiftCtrlHeld() && Form1)
        Form1->createMasterLanguageFile(true);
    close();
}
