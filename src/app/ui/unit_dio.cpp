/*
 * Builds the digital I/O dialog: eight output panels in one row and sixteen input panels in two
 * rows of eight, each captioned with its number. A click on an input panel reads the input's
 * number from the panel's object name and flips that bit in the link's digital_in_changed mask.
 * The output panels get no click handler here.
 */
#include "app/ui/unit_dio.h"

#include "app/ui/unit_main.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

Tform_dio *form_dio = nullptr;

Tform_dio::Tform_dio(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_dio"));
    setWindowTitle(QStringLiteral("Digital I/O"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    auto *lay = new QVBoxLayout(this);
    lay->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog frame

    GroupBox1 = new QGroupBox(QStringLiteral("Digital outputs"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *outs = new QGridLayout(GroupBox1);
    for (int i = 0; i < 8; ++i) {
        pn_out[i] = new CaptionPanel(QString::number(i), GroupBox1);
        pn_out[i]->setObjectName(QStringLiteral("pn_out%1").arg(i));
        outs->addWidget(pn_out[i], 0, i);
    }
    lay->addWidget(GroupBox1);

    GroupBox2 = new QGroupBox(QStringLiteral("Digital inputs"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto *ins = new QGridLayout(GroupBox2);
    for (int i = 0; i < 16; ++i) {
        pn_in[i] = new CaptionPanel(QString::number(i), GroupBox2);
        pn_in[i]->setObjectName(QStringLiteral("pn_in%1").arg(i));
        pn_in[i]->setCursor(Qt::PointingHandCursor);
        // Input i goes to row i / 8 and column i % 8, so input 11 sits in row 1, column 3.
        ins->addWidget(pn_in[i], i / 8, i % 8);
        CaptionPanel *panel = pn_in[i];
        // The panel pointer is captured so the shared handler knows which panel was clicked.
        connect(panel, &CaptionPanel::clicked, this, [this, panel] { pn_inClick(panel); });
    }
    lay->addWidget(GroupBox2);

    btnclose = new QPushButton(QStringLiteral("Close"), this);
    btnclose->setObjectName(QStringLiteral("btnclose"));
    lay->addWidget(btnclose, 0, Qt::AlignRight);
    connect(btnclose, &QPushButton::clicked, this, &Tform_dio::btncloseClick);
}

void Tform_dio::pn_inClick(CaptionPanel *sender)
{
    // The input number is the panel's name from its sixth character on.
    bool ok = false;
    // "pn_in" is five characters long, so mid(5) of "pn_in12" is "12", which gives 12. This ties
    // the handler to the object names set in the constructor.
    const int n = sender->objectName().mid(5).toInt(&ok);
    // A name that does not yield a number from 0 to 15 changes nothing, and neither does a click
    // when Form1 is null.
    if (!ok || n < 0 || n > 15 || !Form1)
        return;
    // XOR toggles the bit: input 12 flips 4096, and a second click on the same panel clears it
    // again.
    Form1->link().digital_in_changed ^= 1 << n;
}

void Tform_dio::btncloseClick()
{
    close();
}
