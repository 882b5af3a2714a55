#include "app/ui/unit_about.h"

Tform_about *form_about = nullptr;

Tform_about::Tform_about(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_about"));
    setWindowTitle(tr("About"));
}
