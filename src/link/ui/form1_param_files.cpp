// Parameter files from the main window: the open and save buttons, the
// deferred load of Timer3, and what a save or load asks of the window
// (dialogs, progress, result header fields, program choice).
#include "app/caption.h"
#include "app/ui/radio_group.h"
#include "app/ui/unit_confirm.h"
#include "app/ui/unit_main.h"
#include "app/ui/unit_progress.h"
#include "link/ui/unit_file_select.h"
#include "platform/paths.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kFilter = QStringLiteral("Parameter File (*.sdp)");

// Both dialogs start in the parameter folder, where Save puts the files and
// a scan looks for them; a typed bare name is then found there too.
QString runParamDialog(QWidget *parent, const char *name, QFileDialog::AcceptMode mode, const QString &folder)
{
    QFileDialog dialog(parent, QString(), paths::folderInUse(folder), kFilter);
    dialog.setObjectName(QLatin1String(name));
    dialog.setAcceptMode(mode);
    if (mode == QFileDialog::AcceptOpen)
        dialog.setFileMode(QFileDialog::ExistingFile);
    else
        dialog.setDefaultSuffix(QStringLiteral("sdp"));
    // An accepted dialog with no file, or a cancel, gives an empty string, which both buttons take
    // as "do nothing".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

void TForm1::btn_param_openClick(QObject *Sender)
{
    const QString f =
        runParamDialog(this, "OpenDialogParam", QFileDialog::AcceptOpen, settings_.bc_parameter_path);
    if (f.isEmpty())
        return;
    // The sender picks the kind. The calibration open button reads calibration values and shows no
    // dialog during the load. Every other button wired here reads an ordinary parameter file with
    // its dialog.
    const bool calibration = Sender == pages_.btn_calib_open;
    ParamLoadRequest r;
    r.read_calib = calibration;
    r.ask_update = true;
    r.dialog = !calibration;
    // The controller keeps what was loaded only once told to store it.
    if (read_param_file(f, r) != FileOutcome::done)
        return;
    if (calibration)
        btncalibsaveClick();
    else
        btnParamSaveClick();
}

void TForm1::btn_param_saveClick()
{
    const QString f =
        runParamDialog(this, "SaveDialogParam", QFileDialog::AcceptSave, settings_.bc_parameter_path);
    if (!f.isEmpty())
        save_param_file(f);
}

FileOutcome TForm1::save_param_file(const QString &filename)
{
    return ::save_params(link_, params_, param_files_, *this, Messages_, filename);
}

FileOutcome TForm1::read_param_file(const QString &filename, const ParamLoadRequest &request)
{
    return ::read_params(link_, params_, param_files_, *this, Messages_, filename, request,
                         param_load_settings(settings_));
}

// ---- ParameterFiles ------------------------------------------------------

void TForm1::Timer3Timer()
{
    // Stopped while its load runs, so it never fires into it.
    shell_ui_.Timer3->stop();
    // The barcode program choice and the load settings are read afresh on each tick, so a settings
    // change takes effect at the next request served.
    serve_param_file_request(link_, params_, param_files_, *this, Messages_,
                             settings_.barcode_program_to_load, param_load_settings(settings_));
    // A closing window leaves the timer stopped, so no request is served during shutdown.
    if (!closing())
        shell_ui_.Timer3->start();
}

void TForm1::ParamFilesPart::read_params_request(const QString &filename)
{
    // The name is written before the flag, so code that sees the flag set finds the file name
    // already in place.
    f.param_files_.read_params_request_filename = filename;
    f.param_files_.read_params_request = true;
}

bool TForm1::ParamFilesPart::read_params_requested() const
{
    return f.param_files_.read_params_request;
}

bool TForm1::ParamFilesPart::save_params(const QString &filename)
{
    // Only FileOutcome::done counts as success; every other outcome reads as false.
    return f.save_param_file(filename) == FileOutcome::done;
}

bool TForm1::ParamFilesPart::read_params(const QString &filename, bool read_calib, bool ask_update,
                                         bool dialog, int load_program)
{
    // This builds the same request the open button builds, but with every field given by the
    // caller, including the program to load.
    ParamLoadRequest r;
    r.read_calib = read_calib;
    r.ask_update = ask_update;
    r.dialog = dialog;
    r.load_program = load_program;
    return f.read_param_file(filename, r) == FileOutcome::done;
}

// ---- ParamFileHost -------------------------------------------------------

void TForm1::pump()
{
    // The 1 ms sleep keeps a caller that loops on pump() from spinning the CPU, while
    // processEvents keeps the window painting and taking input during a load.
    QThread::msleep(1);
    QCoreApplication::processEvents();
}

ResultHeader TForm1::result_header() const
{
    const ResultControls &ui = result_ui_;
    // The order is part number, part name, batch, comment. It matches the indices 0 to 3 used by
    // set_result_field.
    return {ui.ed_result_partno->text(), ui.ed_result_partname->text(), ui.ed_result_batch->text(),
            ui.ed_result_comment->text()};
}

void TForm1::set_result_field(int field, const QString &text)
{
    QLineEdit *const fields[] = {result_ui_.ed_result_partno, result_ui_.ed_result_partname,
                                 result_ui_.ed_result_batch, result_ui_.ed_result_comment};
    // Indices outside 0..3 are ignored rather than indexing past the four fields.
    if (field >= 0 && field < 4)
        fields[field]->setText(text);
}

void TForm1::select_edit_program(int p)
{
    pages_.select_edit_program(p);
}

void TForm1::refresh_values()
{
    pages_.refresh_values();
}

bool TForm1::ask(const QString &question)
{
    QMessageBox box(QMessageBox::Question, messageBoxCaption(), question, QMessageBox::Yes | QMessageBox::No,
                    this);
    return box.exec() == QMessageBox::Yes;
}

bool TForm1::confirm(const QString &line1, const QString &line2)
{
    // The flag is preset to true, so the answer is whatever the confirm window leaves in it once
    // exec returns.
    form_confirm->confirmation = true;
    form_confirm->Label1->setText(line1);
    form_confirm->Label2->setText(line2);
    form_confirm->exec();
    return form_confirm->confirmation;
}

LoadChoice TForm1::choose_load(const QStringList &file_programs, const QStringList &controller_programs)
{
    Tform_file_select &d = *form_file_select;
    d.ComboBox1->clear();
    d.ComboBox1->addItems(file_programs);
    d.ComboBox2->clear();
    d.ComboBox2->addItems(controller_programs);
    // An empty list gets index -1, so the combo shows no item instead of a stale selection.
    d.ComboBox1->setCurrentIndex(file_programs.isEmpty() ? -1 : 0);
    d.ComboBox2->setCurrentIndex(controller_programs.isEmpty() ? -1 : 0);
    d.Button2->setText(Messages_[98]);
    if (d.exec() != QDialog::Accepted)
        return {0, -1, -1, true};
    return {d.rg_option->itemIndex(), d.ComboBox1->currentIndex(), d.ComboBox2->currentIndex()};
}

void TForm1::clear_results_for_load()
{
    // Before a load, the results are cleared and btnplayClick runs. The main page control then
    // switches to its first page, unless the first sequencer page is showing.
    clear_results();
    btnplayClick();
    if (shell_ui_.PageControl1->currentWidget() != shell_ui_.Sequencer1)
        shell_ui_.PageControl1->setCurrentIndex(0);
}

void TForm1::progress(bool visible, int max, int position)
{
    // Without a progress window, calls do nothing. When it exists, the bar's range and position
    // are set on every call, even when closing it.
    if (!form_progress)
        return;
    RealProgressBar *bar = form_progress->Progressbar1;
    bar->setMin(0);
    bar->setMax(max);
    bar->setPosition(position);
    if (visible)
        form_progress->show();
    else
        form_progress->close();
}

void TForm1::show_message(const QString &text)
{
    // The warning is modal with a single OK button, so the caller continues only after it is
    // dismissed.
    QMessageBox box(QMessageBox::Warning, messageBoxCaption(), text, QMessageBox::Ok, this);
    box.exec();
}
