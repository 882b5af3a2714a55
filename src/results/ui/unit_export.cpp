#include "results/ui/unit_export.h"

Tform_export *form_export = nullptr;

Tform_export::Tform_export(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_export"));
    setWindowTitle(tr("Export"));
}
