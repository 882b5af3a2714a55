#include "results/ui/unit_values.h"

Tform_values *form_values = nullptr;

Tform_values::Tform_values(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_values"));
    setWindowTitle(tr("Values"));
}
