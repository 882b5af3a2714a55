#include "app/ui/unit_settings.h"

Tform_settings *form_settings = nullptr;

Tform_settings::Tform_settings(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_settings"));
    setWindowTitle(tr("Settings"));
}
