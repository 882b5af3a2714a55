/*
 * Builds the modal export dialog that both export windows share, with an editable template list, a
 * "..." picker, and Export and Close buttons. The combo box is the only store of the template
 * list: templates() reads it out as a TemplateList, and setTemplates() writes one back whole. The
 * picker and the program-folder scan each run that read, change, write cycle. File dialogs are
 * built on the stack each time they run and go through runDialog, where an empty result means
 * cancelled. Message texts come from the attached host and are empty while none is attached.
 */
#include "results/ui/export_window.h"
#include "app/caption.h"

#include "platform/paths.h"
#include "results/export_host.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

ExportWindow::ExportWindow(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Export"));
    // CustomizeWindowHint with only WindowTitleHint shows a title bar without the window buttons,
    // so Close (Button3) is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto *grid = new QGridLayout(this);
    auto *caption = new QLabel(tr("Template:"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    xComboBoxTemplate = new QComboBox(this);
    xComboBoxTemplate->setObjectName(QStringLiteral("xComboBoxTemplate"));
    // The box stays editable, but NoInsert keeps typed text out of the items, and templates()
    // reads only the items.
    xComboBoxTemplate->setEditable(true);
    xComboBoxTemplate->setInsertPolicy(QComboBox::NoInsert);
    xComboBoxTemplate->setMinimumWidth(420);
    xButton1 = new QPushButton(QStringLiteral("..."), this);
    xButton1->setObjectName(QStringLiteral("xButton1"));
    Button2 = new QPushButton(tr("Export"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(tr("Close"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    grid->addWidget(caption, 0, 0);
    grid->addWidget(xComboBoxTemplate, 0, 1);
    grid->addWidget(xButton1, 0, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    grid->addLayout(buttons, 2, 0, 1, 3);
    // SetFixedSize pins the dialog to its layout's size hint, which the 420-pixel minimum width of
    // the combo box mostly sets, so it cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(xButton1, &QPushButton::clicked, this, &ExportWindow::xButton1Click);
    connect(Button3, &QPushButton::clicked, this, &ExportWindow::Button3Click);
}

TemplateList ExportWindow::templates() const
{
    // Item texts in list order, plus the current index, which is -1 when the box is empty.
    TemplateList l;
    for (int i = 0; i < xComboBoxTemplate->count(); ++i)
        l.entries << xComboBoxTemplate->itemText(i);
    l.selected = xComboBoxTemplate->currentIndex();
    return l;
}

void ExportWindow::setTemplates(const TemplateList &list)
{
    // clear, addItems and setCurrentIndex would each emit index-change signals; blocking until
    // scope end keeps listeners from seeing the half-built list.
    const QSignalBlocker block(xComboBoxTemplate);
    xComboBoxTemplate->clear();
    xComboBoxTemplate->addItems(list.entries);
    xComboBoxTemplate->setCurrentIndex(list.selected);
}

namespace {

QString runDialog(QFileDialog &dialog)
{
    // A cancel and an accepted dialog with no file both give the empty string; callers take empty
    // to mean cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString ExportWindow::runSaveDialog(const QString &proposed)
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SaveDialogExcel"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Excel Reports (*.xlsx)"));
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    dialog.setDirectory(paths::folderInUse(save_folder));
    // With no proposed name, the dialog keeps its own default file name.
    if (!proposed.isEmpty())
        dialog.selectFile(proposed);
    return runDialog(dialog);
}

void ExportWindow::xButton1Click()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenDialogTemplate"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("Excel Template File (*.xlsx)"));
    // An empty template_folder leaves the dialog at its default directory.
    if (!template_folder.isEmpty())
        dialog.setDirectory(template_folder);
    const QString file = runDialog(dialog);
    if (file.isEmpty())
        return;
    // pick_template works on a copy read from the combo box, and setTemplates then writes the
    // whole list back.
    TemplateList l = templates();
    pick_template(l, file);
    setTemplates(l);
}

void ExportWindow::addProgramFolderTemplates(const QString &folder)
{
    TemplateList l = templates();
    // The same read, change, write cycle as the picker, with the workbooks found beside the
    // program.
    add_folder_templates(l, paths::findInProgramFolder(folder));
    setTemplates(l);
}

QString ExportWindow::message(int index) const
{
    // With no host attached, every message is empty.
    return host ? host->message(index) : QString();
}

void ExportWindow::showMessage(int index)
{
    QMessageBox::warning(this, messageBoxCaption(), message(index));
}

void ExportWindow::offerToOpen(const QString &file)
{
    // Anything but Yes, a closed box included, skips the opening.
    if (QMessageBox::question(this, messageBoxCaption(), message(11), QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return;
    if (!host)
        return;
    // The opener may answer after this window has closed (the barcode mode
    // closes it at once): the message then stands over the main window.
    host->open_document(file, [this, file] {
        // Checked when the opener answers, not when it is called, so the warning stands over
        // whichever window is still shown.
        QWidget *over = isVisible() ? static_cast<QWidget *>(this) : parentWidget();
        QMessageBox::warning(over, messageBoxCaption(), message(8) + u'\n' + QDir::toNativeSeparators(file));
    });
}
