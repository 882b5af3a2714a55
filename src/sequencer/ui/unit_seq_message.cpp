#include "sequencer/ui/unit_seq_message.h"

Tform_seq_message *form_seq_message = nullptr;

Tform_seq_message::Tform_seq_message(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_seq_message"));
    setWindowTitle(QString());
}
