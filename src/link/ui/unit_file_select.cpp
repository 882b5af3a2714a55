#include "link/ui/unit_file_select.h"

Tform_file_select *form_file_select = nullptr;

Tform_file_select::Tform_file_select(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_file_select"));
    setWindowTitle(tr("Load Parameter File"));
}
