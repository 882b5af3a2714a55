#include "sequencer/ui/unit_seq_pin.h"

Tform_seq_pin *form_seq_pin = nullptr;

Tform_seq_pin::Tform_seq_pin(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_seq_pin"));
    setWindowTitle(tr("form_seq_pin"));
}
