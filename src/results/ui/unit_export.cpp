/*
 * Drives the results export window. Each show made by the program adds the program folder's
 * templates and queues the barcode export, so that export runs after the show has finished.
 * Button2 asks for a file and exports with the chosen template. The barcode path takes its
 * template, save folder and file name from the host's barcode settings, then closes the window
 * itself. Both paths go through exportTo, which needs an attached host.
 */
#include "results/ui/unit_export.h"
#include "app/caption.h"

#include "results/export_host.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

Tform_export *form_export = nullptr;

Tform_export::Tform_export(QWidget *parent) : ExportWindow(parent)
{
    setObjectName(QStringLiteral("form_export"));
    cb_invalidated = new QCheckBox(tr("Export Invalidated Data"), this);
    cb_invalidated->setObjectName(QStringLiteral("cb_invalidated"));
    cb_invalidated->hide();
    // The hidden checkbox goes into the inherited layout at row 1, column 1; the cast relies on
    // that layout being a QGridLayout.
    static_cast<QGridLayout *>(layout())->addWidget(cb_invalidated, 1, 1);
    connect(Button2, &QPushButton::clicked, this, &Tform_export::Button2Click);
}

void Tform_export::init_dialogs(const QString &templates_folder, const QString &documents_folder)
{
    template_folder = templates_folder;
    // An empty documents folder keeps the save folder that was set before.
    if (!documents_folder.isEmpty())
        save_folder = documents_folder;
}

void Tform_export::showEvent(QShowEvent *e)
{
    ExportWindow::showEvent(e);
    // A spontaneous show from the window system does not add the templates again or queue another
    // barcode export.
    if (!e->spontaneous())
        FormShow();
}

void Tform_export::FormShow()
{
    addProgramFolderTemplates(QStringLiteral("templates"));
    // The barcode mode runs its dialogs once the window stands.
    QMetaObject::invokeMethod(this, &Tform_export::barcode_export, Qt::QueuedConnection);
}

bool Tform_export::exportTo(const QString &templateFile, const QString &file)
{
    if (!host)
        return false;
    if (exporter.exportTo(host->result_table(), host->export_sources(), templateFile, file))
        return true;
    showMessage(9);
    return false;
}

void Tform_export::Button2Click()
{
    const QString file = runSaveDialog();
    if (file.isEmpty())
        return;
    if (exportTo(xComboBoxTemplate->currentText(), file))
        offerToOpen(file);
}

void Tform_export::barcode_export()
{
    if (!host || !isVisible())
        return;
    const BarcodeExport b = host->barcode_export();
    // Without barcode mode, a barcode template or a scanned code, the window stays open for a
    // normal export.
    if (!b.barcode_enable || !b.bc_template || b.scan_code.isEmpty())
        return;
    const QString templateFile = barcode_template(b.bc_template_path, b.scan_code);
    if (templateFile.isEmpty()) {
        // Left open for a normal export.
        QMessageBox::question(this, messageBoxCaption(), message(17),
                              QMessageBox::StandardButtons(QMessageBox::Ok));
        return;
    }
    // The folder stays the save dialog's for the rest of the run.
    save_folder = b.bc_excel_path;
    const QString file =
        runSaveDialog(barcode_output_name(b.scan_code, b.date_time_format, host->export_sources().now));
    if (!file.isEmpty() && exportTo(templateFile, file))
        offerToOpen(file);
    // Confirmed or not, the window closes by itself.
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}
