#include "results/ui/unit_qs.h"

Tform_qs *form_qs = nullptr;

Tform_qs::Tform_qs(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_qs"));
    setWindowTitle(tr("Q-DAS"));
}
