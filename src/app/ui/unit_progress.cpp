#include "app/ui/unit_progress.h"

Tform_progress *form_progress = nullptr;

Tform_progress::Tform_progress(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_progress"));
    setWindowTitle(tr("Progress"));
}
