#include "results/ui/unit_qs.h"
#include "app/caption.h"

#include "results/export_host.h"

#include <QMessageBox>

Tform_qs *form_qs = nullptr;

Tform_qs::Tform_qs(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_qs"));
    setWindowTitle(tr("Q-DAS"));
}

void Tform_qs::showPlainMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, messageBoxCaption(), text, QMessageBox::Ok, parentWidget());
    box.exec();
}

void Tform_qs::export_values()
{
    if (!host)
        return;
    // Nothing is pumped while the files are written: no row changes meanwhile.
    const qdas_outcome o = export_qdas(host->qdas(), host->qdas_texts(), host->result_table());
    switch (o.status) {
    case qdas_outcome::Exported:
        showPlainMessage(o.file_name + u' ' + host->message(35));
        break;
    case qdas_outcome::InvalidPartNo:
        showPlainMessage(host->message(36));
        break;
    case qdas_outcome::Failed:
        // With the reason, so that a folder that is not set or cannot be
        // made is named.
        showPlainMessage(o.error.isEmpty() ? host->message(9) : host->message(9) + u'\n' + o.error);
        break;
    }
}
