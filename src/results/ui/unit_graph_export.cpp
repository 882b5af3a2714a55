/*
 * Drives the curve export window. A show made by the program copies the host's curve sets into the
 * exporter's rows, using the current unit factors, and adds the graph templates; a hide made by
 * the program clears the rows again. Button2 starts the save dialog in the barcode Excel folder,
 * shows a non-modal busy notice through form_error while it writes, and offers to open the file.
 */
#include "results/ui/unit_graph_export.h"

#include "app/ui/unit_error.h"
#include "common/scope_guard.h"
#include "results/export_host.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QShowEvent>

TForm_graph_export *form_graph_export = nullptr;

TForm_graph_export::TForm_graph_export(QWidget *parent) : ExportWindow(parent)
{
    setObjectName(QStringLiteral("form_graph_export"));
    connect(Button2, &QPushButton::clicked, this, &TForm_graph_export::Button2Click);
}

void TForm_graph_export::showEvent(QShowEvent *e)
{
    ExportWindow::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TForm_graph_export::hideEvent(QHideEvent *e)
{
    ExportWindow::hideEvent(e);
    if (!e->spontaneous())
        FormClose();
}

void TForm_graph_export::FormShow()
{
    // The rows are the curve of this moment; points that arrive later are
    // not exported.
    if (host)
        exporter.CreateList(host->curve_sets(), host->unit_factor(), host->ext_unit_factor());
    addProgramFolderTemplates(QStringLiteral("graph_templates"));
}

void TForm_graph_export::FormClose()
{
    exporter.clear();
}

void TForm_graph_export::showBusyNotice()
{
    if (!form_error)
        return;
    form_error->form_type = 2;
    form_error->show_clear = false;
    form_error->error_text = message(28);
    form_error->error_color = QColor(0xFF, 0xFF, 0x00);
    form_error->font_color = QColor(0x00, 0x00, 0x00);
    form_error->setModal(false);
    form_error->show();
    // Lets the notice paint before the export blocks the event loop.
    QApplication::processEvents();
}

void TForm_graph_export::closeBusyNotice()
{
    // A form_error that is shown modally is left open; only the non-modal busy notice is closed
    // here.
    if (form_error && !form_error->isModal())
        form_error->close();
}

void TForm_graph_export::Button2Click()
{
    if (!host)
        return;
    // The folder is set again on every click, so a folder the user picked earlier does not carry
    // over.
    save_folder = host->barcode_export().bc_excel_path;
    const QString file = runSaveDialog();
    if (file.isEmpty())
        return;
    showBusyNotice();
    // The guard closes the notice on every way out of this method.
    ScopeGuard notice([this] { closeBusyNotice(); });
    if (!exporter.exportTo(host->export_sources(), xComboBoxTemplate->currentText(), file)) {
        // The notice is closed before the failure message so it does not stay over it; the guard's
        // second close is harmless because it only closes a non-modal form_error.
        closeBusyNotice();
        showMessage(9);
        return;
    }
    offerToOpen(file);
}
