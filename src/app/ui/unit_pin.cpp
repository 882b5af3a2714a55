#include "app/ui/unit_pin.h"

Tform_pin *form_pin = nullptr;

Tform_pin::Tform_pin(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_pin"));
    setWindowTitle(tr("PIN"));
}
