#include "sequencer/ui/unit_seq_edit.h"

Tform_seq_edit *form_seq_edit = nullptr;

Tform_seq_edit::Tform_seq_edit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_seq_edit"));
    setWindowTitle(tr("Sequencer Edit"));
}
