#include "sequencer/ui/unit_bc_debug.h"

Tform_bc_debug *form_bc_debug = nullptr;

Tform_bc_debug::Tform_bc_debug(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_bc_debug"));
    setWindowTitle(tr("Barcode Debug"));
}
