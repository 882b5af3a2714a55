/*
 * Builds the shared OK/Cancel row, where a stretch pushes both buttons to the right and OK is the
 * default button, so Enter presses it.
 */
#include "app/ui/dialog_buttons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

std::pair<QPushButton *, QPushButton *> addOkCancel(QDialog *dialog, QBoxLayout *layout)
{
    auto *ok = new QPushButton(QDialog::tr("OK"), dialog);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QDialog::tr("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("Button2"));
    // Without this, Cancel would become the dialog's default button while it has focus.
    cancel->setAutoDefault(false);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    return {ok, cancel};
}
