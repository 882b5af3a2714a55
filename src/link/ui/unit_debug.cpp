#include "link/ui/unit_debug.h"

Tform_debug *form_debug = nullptr;

Tform_debug::Tform_debug(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_debug"));
    setWindowTitle(tr("Debug"));
}
