/*
 * Builds the dialog shown when a tightening fails: two red labels above three large buttons,
 * RETRY, SKIP and EXIT. Each button stores its choice code in result and then calls accept, so the
 * caller reads result once the dialog has closed. The header overrides reject to do nothing, so
 * Escape cannot close the dialog without a choice.
 */
#include "sequencer/ui/unit_seq_error.h"

#include "sequencer/ui/seq_dialog_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tform_seq_error *form_seq_error = nullptr;

Tform_seq_error::Tform_seq_error(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_seq_error"));
    setWindowTitle(QStringLiteral("Error"));
    seqDialogFrame(this, true);
    auto *lay = new QVBoxLayout(this);
    // SetFixedSize holds the dialog at its layout's size hint, so it fits the labels and buttons
    // and cannot be resized.
    lay->setSizeConstraint(QLayout::SetFixedSize);
    Label1 = seqRedLabel(QStringLiteral("Error in Screw Joint"), this, "Label1");
    Label2 = seqRedLabel(QStringLiteral("Retry or Exit?"), this, "Label2");
    lay->addWidget(Label1);
    lay->addWidget(Label2);
    auto *buttons = new QHBoxLayout;
    bt_retry = seqBigButton(QStringLiteral("RETRY"), "#00A000", this, "bt_retry");
    bt_skip = seqBigButton(QStringLiteral("SKIP"), "#0050E0", this, "bt_skip");
    bt_exit = seqBigButton(QStringLiteral("EXIT"), "#E00000", this, "bt_exit");
    // Auto-default is turned off so that a button does not become the default when it gets the
    // focus, and Enter does not make the choice by accident.
    for (QPushButton *b : {bt_retry, bt_skip, bt_exit}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    lay->addLayout(buttons);
    connect(bt_retry, &QPushButton::clicked, this, &Tform_seq_error::bt_retryClick);
    connect(bt_skip, &QPushButton::clicked, this, &Tform_seq_error::bt_skipClick);
    connect(bt_exit, &QPushButton::clicked, this, &Tform_seq_error::bt_exitClick);
}

void Tform_seq_error::bt_retryClick()
{
    // result is set before accept, so the new choice is already in place when the dialog closes
    // and the caller reads it.
    result = 1;
    accept();
}

void Tform_seq_error::bt_skipClick()
{
    result = 2;
    accept();
}

void Tform_seq_error::bt_exitClick()
{
    result = 0;
    accept();
}
