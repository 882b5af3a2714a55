#include "results/ui/unit_cursor.h"

Tform_cursor *form_cursor = nullptr;

Tform_cursor::Tform_cursor(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_cursor"));
    setWindowTitle(tr("Cursor"));
}
