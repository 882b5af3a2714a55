#include "sequencer/ui/unit_qr.h"

Tform_qr *form_qr = nullptr;

Tform_qr::Tform_qr(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_qr"));
    setWindowTitle(tr("QR-Code Settings"));
}
