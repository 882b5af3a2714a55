#include "app/ui/unit_confirm.h"

Tform_confirm *form_confirm = nullptr;

Tform_confirm::Tform_confirm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_confirm"));
    setWindowTitle(tr("Confirm"));
}
