#include "app/ui/unit_error.h"

Tform_error *form_error = nullptr;

Tform_error::Tform_error(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_error"));
    setWindowTitle(QString());
}
