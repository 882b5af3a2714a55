#include "sequencer/ui/unit_seq_confirm.h"

Tform_seq_confirm *form_seq_confirm = nullptr;

Tform_seq_confirm::Tform_seq_confirm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_seq_confirm"));
    setWindowTitle(tr("form_seq_confirm"));
}
