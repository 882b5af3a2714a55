#include "sequencer/ui/unit_id_input.h"

Tform_id_input *form_id_input = nullptr;

Tform_id_input::Tform_id_input(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_id_input"));
    setWindowTitle(tr("ID"));
}
