// The settings dialog's folder and file pickers and the QR settings.
#include "app/ui/unit_settings.h"
#include "platform/paths.h"
#include "sequencer/ui/unit_qr.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>

// Opens the folder dialog at paths::folderInUse of the label's current text. A cancelled dialog
// returns an empty string, so the label keeps its old folder.
void Tform_settings::folderPickerClick(QLabel *label)
{
    const QString folder =
        QFileDialog::getExistingDirectory(this, QString(), paths::folderInUse(label->text()));
    if (!folder.isEmpty())
        label->setText(folder);
}

void Tform_settings::Button12Click()
{
    // Starts in the folder of the template path in use and preselects that file, so reopening the
    // picker lands on the current template.
    QFileDialog dialog(this, QString(), QFileInfo(lb_save_2nd_template->text()).path(),
                       tr("Excel File (*.xlsx)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.selectFile(lb_save_2nd_template->text());
    // Only an accepted dialog with a chosen file replaces the label's path; Cancel leaves it as it
    // was.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        lb_save_2nd_template->setText(dialog.selectedFiles().constFirst());
}

// Works as Button12Click does, but for the label passed in and with only wav and mp3 files
// offered.
void Tform_settings::Button9Click(QLabel *label)
{
    QFileDialog dialog(this, QString(), QFileInfo(label->text()).path(), tr("Media Files (*.wav *.mp3)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.selectFile(label->text());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        label->setText(dialog.selectedFiles().constFirst());
}

void Tform_settings::Button16Click()
{
    // When form_qr does not exist, the click does nothing.
    if (form_qr)
        form_qr->exec();
}
