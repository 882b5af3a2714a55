/*
 * Builds the converter's window: three rows of label, text box and "..." picker for the input log,
 * the template and the output workbook, plus a Convert button. A pick writes the chosen file to
 * the box and to the matching filename field, and typing into a box overwrites that field, so
 * Convert uses what was last picked or typed. The constructor ends with FormCreate, which loads
 * the saved folders and template and points the dialogs at them. Convert hands the three fields to
 * convert() and reports the outcome in a message box.
 */
#include "converter/ui/unit_main.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace logconv {

namespace {

// Open dialogs accept only an existing file and save dialogs accept any name. A default suffix is
// set only when one is given, so the template dialog has none.
QFileDialog *makeDialog(QWidget *parent, const char *name, QFileDialog::AcceptMode mode,
                        const QString &filter, const QString &suffix)
{
    // The dialog is parented to the form, so Qt deletes it with the form.
    auto *d = new QFileDialog(parent);
    d->setObjectName(QLatin1String(name));
    d->setAcceptMode(mode);
    d->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    d->setNameFilter(filter);
    if (!suffix.isEmpty())
        d->setDefaultSuffix(suffix);
    return d;
}

} // namespace

TForm1::TForm1(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kCaption);
    auto *grid = new QGridLayout(this);
    // Creates one row's label, edit and button, parented to the window, and stores the new edit
    // and button through the reference arguments. The member pointers are therefore set only once
    // these calls run, and the connections below rely on that.
    auto addRow = [&](int row, const QString &caption, const char *labelName, QLineEdit *&edit,
                      const char *editName, QPushButton *&button, const char *buttonName) {
        auto *label = new QLabel(caption, this);
        label->setObjectName(QLatin1String(labelName));
        edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(editName));
        edit->setMinimumWidth(420);
        button = new QPushButton(QStringLiteral("..."), this);
        button->setObjectName(QLatin1String(buttonName));
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(button, row, 2);
    };
    addRow(0, QStringLiteral("Input Filename:"), "Label1", ed_infile, "ed_infile", xButton1, "xButton1");
    addRow(1, QStringLiteral("Excel Template:"), "Label2", ed_template, "ed_template", Button1, "Button1");
    addRow(2, QStringLiteral("Output Filename:"), "Label3", ed_outfile, "ed_outfile", Button2, "Button2");
    Button3 = new QPushButton(QStringLiteral("Convert"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    // Convert sits in row 3, spans columns 1 and 2, and is right-aligned.
    grid->addWidget(Button3, 3, 1, 1, 2, Qt::AlignRight);

    OpenDialog1 = makeDialog(this, "OpenDialog1", QFileDialog::AcceptOpen, QStringLiteral("Log File (*.txt)"),
                             QStringLiteral("txt"));
    OpenDialog2 =
        makeDialog(this, "OpenDialog2", QFileDialog::AcceptOpen, QStringLiteral("Excel File (*.xlsx)"), {});
    SaveDialog1 = makeDialog(this, "SaveDialog1", QFileDialog::AcceptSave,
                             QStringLiteral("Excel File (*.xlsx)"), QStringLiteral("xlsx"));

    // What a box shows is the file Convert uses: a typed name replaces the
    // one picked before, as a pick replaces a typed one.
    const auto follow = [this](QLineEdit *edit, QString &file) {
        // textEdited fires only on the user's own edits, not on setText, so a picked path is
        // stored untouched and FormCreate's setText does not echo back. A typed name is trimmed
        // before Convert sees it.
        connect(edit, &QLineEdit::textEdited, this, [&file](const QString &text) { file = text.trimmed(); });
    };
    follow(ed_infile, input_filename);
    follow(ed_template, template_);
    follow(ed_outfile, output_filename);

    connect(xButton1, &QPushButton::clicked, this, &TForm1::xButton1Click);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    // Runs last because it sets the folders of the dialogs created above.
    FormCreate();
}

void TForm1::FormCreate()
{
    const ConverterSettings s = Restore_ini_values();
    infile_path = s.infile_path;
    outfile_path = s.outfile_path;
    template_ = s.template_;
    OpenDialog1->setDirectory(infile_path);
    SaveDialog1->setDirectory(outfile_path);
    OpenDialog2->setDirectory(QFileInfo(template_).absolutePath());
    // The input and output boxes start empty, while the template box shows the saved template,
    // which template_ also holds.
    ed_infile->clear();
    ed_outfile->clear();
    ed_template->setText(template_);
}

QString TForm1::runDialog(QFileDialog *dialog)
{
    // Cancel, or an accept with no selected file, gives an empty text, and every caller then
    // returns without changing anything.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

void TForm1::xButton1Click()
{
    const QString file = runDialog(OpenDialog1);
    if (file.isEmpty())
        return;
    ed_infile->setText(file);
    infile_path = QFileInfo(file).absolutePath();
    input_filename = file;
}

void TForm1::Button1Click()
{
    const QString file = runDialog(OpenDialog2);
    if (file.isEmpty())
        return;
    ed_template->setText(file);
    template_ = file;
}

void TForm1::Button2Click()
{
    // The save dialog is primed only when an input is shown and no output yet: it opens in the
    // folder of the name that proposedOutputName derives from the input, with that name selected.
    // Otherwise its folder and selection are left as they are.
    if (!ed_infile->text().isEmpty() && ed_outfile->text().isEmpty()) {
        const QString proposal = proposedOutputName(ed_infile->text());
        SaveDialog1->setDirectory(QFileInfo(proposal).absolutePath());
        SaveDialog1->selectFile(proposal);
    }
    const QString file = runDialog(SaveDialog1);
    if (file.isEmpty())
        return;
    ed_outfile->setText(file);
    outfile_path = QFileInfo(file).absolutePath();
    output_filename = file;
}

void TForm1::Button3Click()
{
    // On failure only convert's error text is shown, in a critical box, and nothing else happens.
    const Conversion done = convert(form_export, input_filename, output_filename, template_);
    if (!done.converted) {
        QMessageBox::critical(this, kCaption, done.error);
        return;
    }
    // Said in every case, so that a conversion that went through never
    // looks like one that did nothing.
    QString text = QStringLiteral("The log is converted into the workbook\n%1")
                       .arg(QDir::toNativeSeparators(QFileInfo(output_filename).absoluteFilePath()));
    if (!done.damage.any()) {
        QMessageBox::information(this, kCaption, text);
        return;
    }
    // The damage parts from damage_texts are joined with "; ". After them comes one explaining
    // sentence per kind that is present, so a log with only lines left out gets only the sentence
    // that cites kResultLine.
    text += QStringLiteral("\n\nIn the log: ") + damage_texts(done.damage).join(QStringLiteral("; ")) + u'.';
    if (done.damage.left_out.count > 0)
        text += QStringLiteral("\nA line left out gives no row (%1).").arg(kResultLine);
    if (done.damage.unreadable.count > 0)
        text += QStringLiteral("\nA value that could not be read, or that a line cut short lacks, leaves its "
                               "cell empty.");
    // A warning box rather than an information box marks a workbook that is short of what the log
    // held.
    QMessageBox::warning(this, kCaption, text);
}

} // namespace logconv
