#pragma once
// What the results export and the curve export windows share: the template
// list with its picker, the Export and Close buttons, the save dialog and
// the question whether to open the finished workbook.
#include "results/export_templates.h"

#include <QDialog>

class ExportHost;
class QComboBox;
class QPushButton;

class ExportWindow : public QDialog {
    Q_OBJECT
public:
    explicit ExportWindow(QWidget *parent = nullptr);

    void attach(ExportHost *h) { host = h; }

    QComboBox *xComboBoxTemplate;
    QPushButton *xButton1; // "...": the template picker
    QPushButton *Button2;  // Export
    QPushButton *Button3;  // Close
    // Where the template picker (OpenDialogTemplate) and the save dialog
    // (SaveDialogExcel) start; each dialog is made when it runs, so its
    // inner controls never stand among the window's named ones.
    QString template_folder, save_folder;

    void xButton1Click();
    void Button3Click() { close(); }

    TemplateList templates() const;
    void setTemplates(const TemplateList &list);

protected:
    // Runs the save dialog in save_folder (the documents folder when that is
    // empty), proposing a file name; the chosen file or empty when cancelled.
    QString runSaveDialog(const QString &proposed = {});
    // Adds the workbooks of a folder beside the program to the list.
    void addProgramFolderTemplates(const QString &folder);
    // Messages[index] in an OK box on this window.
    void showMessage(int index);
    // The open question and the opening of the written workbook.
    void offerToOpen(const QString &file);
    QString message(int index) const;

    ExportHost *host = nullptr;
};
