#include "app/ui/unit_dio.h"

Tform_dio *form_dio = nullptr;

Tform_dio::Tform_dio(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_dio"));
    setWindowTitle(tr("Digital I/O"));
}
