#include "sequencer/ui/unit_seq_error.h"

Tform_seq_error *form_seq_error = nullptr;

Tform_seq_error::Tform_seq_error(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_seq_error"));
    setWindowTitle(tr("Error"));
}
