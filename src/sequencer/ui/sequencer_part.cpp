/*
 * Connects the sequencer state machine to the main window. Most Sequencer and SequencerScans calls
 * go straight to the machine, while dialog buttons, typed-in scans and file choice go through the
 * sequencer's dialog windows and the page widgets. The machine starts with a placeholder page and
 * gets the real one only in build_sequencer_controls, so the queries that need the page check
 * widgets_ first. The nested Tool reads and writes the window's link, results, curves, settings
 * and parameters for the machine. The members the machine takes by reference are declared before
 * machine_, so they exist when it is built.
 */
#include "sequencer/ui/sequencer_part.h"

#include "app/access_level.h"
#include "app/ui/unit_main.h"
#include "link/param_edit.h"
#include "link/parameter_files.h"
#include "platform/paths.h"
#include "sequencer/scanner.h"
#include "sequencer/ui/sequencer_page.h"
#include "sequencer/ui/unit_id_input.h"
#include "sequencer/ui/unit_seq_confirm.h"
#include "sequencer/ui/unit_seq_count.h"
#include "sequencer/ui/unit_seq_edit.h"
#include "sequencer/ui/unit_seq_error.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

SequencerPart::SequencerPart(TForm1 &form)
    : QObject(&form), form_(form), dialogs_(&form, form.ticks().questions), box_(form.iobox()),
      machine_(form.Messages(), dialogs_, no_page_, box_, tool_)
{
    // Every Tool method dereferences form, which is set only here, after machine_ has been built
    // with a reference to tool_.
    tool_.form = &form;
}

SequencerPart::~SequencerPart() = default;

// ---- Sequencer ----

void SequencerPart::build_sequencer_controls()
{
    const ShellControls &ui = form_.shell_ui();
    // The page is built inside the main window's three sequencer group boxes; the results page
    // Sequencer2 shows the machine's own grid model.
    widgets_ = std::make_unique<SequencerPageWidgets>(ui.gb_seq1, ui.gb_seq2, ui.gb_seq3, ui.bt_seq_ok,
                                                      ui.bt_seq_ng, ui.Sequencer2, &machine_.grid());
    SequencerPageWidgets &w = *widgets_;
    w.rlabel1 = form_.result_ui().rlabel[1];
    w.access = form_.parts().access;
    // A pointer to the setting, not a copy, so the page sees later changes to the password option.
    w.enable_param_password = &form_.settings().enable_param_password;
    form_.access_ui().BtnSeqEdit = w.BtnSeqEdit; // the access level switches it too
    // From here the machine's page calls reach these widgets instead of the placeholder no_page_.
    machine_.set_page(w);
    connect(w.btnSeqPlay, &QPushButton::clicked, this, &SequencerPart::btnSeqPlayClick);
    connect(w.BtnSeqStop, &QPushButton::clicked, this, &SequencerPart::btnSeqstopClick);
    connect(w.btnSeqLoad, &QPushButton::clicked, this, &SequencerPart::btnSeqLoadClick);
    connect(w.BtnSeqEdit, &QPushButton::clicked, this, &SequencerPart::BtnSeqEditClick);
    connect(w.bt_seq_ok, &QPushButton::clicked, this, &SequencerPart::bt_seq_okClick);
    connect(w.bt_seq_ng, &QPushButton::clicked, this, &SequencerPart::bt_seq_ngClick);
    // The count dialog may not exist yet; it gets the message list only when it does.
    if (Form_seq_count)
        Form_seq_count->messages = &form_.Messages();
}

void SequencerPart::manage_sequencer()
{
    machine_.manage_sequencer();
}

void SequencerPart::seq_stop_request()
{
    // Only raises the flag; stopping is left to the machine code that reads it.
    machine_.seq_stop_request = true;
}

bool SequencerPart::seq_started() const
{
    return machine_.started();
}

void SequencerPart::add_seq_screw_result(const result_record &record, const QString &result_text)
{
    machine_.add_seq_screw_result(record, result_text);
}

void SequencerPart::sequence_context(AutoSaveContext &context)
{
    machine_.sequence_context(context);
}

void SequencerPart::press_retry()
{
    // Each press_ method clicks a button only while its dialog is shown and the button enabled, so
    // a press arriving at any other time does nothing; click() runs the same handler as a mouse
    // click.
    if (form_seq_error->isVisible() && form_seq_error->bt_retry->isEnabled())
        form_seq_error->bt_retry->click();
}

void SequencerPart::press_skip()
{
    if (form_seq_error->isVisible() && form_seq_error->bt_skip->isEnabled())
        form_seq_error->bt_skip->click();
}

void SequencerPart::press_exit()
{
    if (form_seq_error->isVisible() && form_seq_error->bt_exit->isEnabled())
        form_seq_error->bt_exit->click();
}

void SequencerPart::press_remove_part_ok()
{
    if (form_seq_confirm->isVisible() && form_seq_confirm->bt_ok->isEnabled())
        form_seq_confirm->bt_ok->click();
}

int SequencerPart::seq_ok_result() const
{
    return machine_.seq_ok_result;
}

void SequencerPart::set_seq_ok_result(int result)
{
    machine_.seq_ok_result = result;
}

QString SequencerPart::sequencer_filename() const
{
    return machine_.sequencer_filename;
}

bool SequencerPart::load_sequence(const QString &file_name)
{
    return machine_.load_sequence(file_name);
}

// ---- Buttons and loading ----

bool SequencerPart::load_sequence(bool dialog, const QString &filename)
{
    QString file;
    if (dialog) {
        // The dialog opens in the sequencer folder in use and lists only .sps files.
        file = QFileDialog::getOpenFileName(&form_, QString(),
                                            paths::folderInUse(form_.settings().sequencer_path),
                                            QStringLiteral("Sequencer File (*.sps)"));
        // A cancelled dialog resets the page and loads nothing.
        if (file.isEmpty()) {
            machine_.reset_page();
            return false;
        }
    } else {
        // Without the dialog the name is taken relative to the configured sequencer folder.
        file = paths::inFolder(form_.settings().sequencer_path, filename);
    }
    // Both paths end in the one-string overload, which hands the full path to the machine.
    return load_sequence(file);
}

void SequencerPart::btnSeqPlayClick()
{
    machine_.btnSeqPlayClick();
}

void SequencerPart::btnSeqstopClick()
{
    machine_.btnSeqstopClick();
}

void SequencerPart::btnSeqLoadClick()
{
    // The Load button always asks for the file.
    load_sequence(true);
}

void SequencerPart::BtnSeqEditClick()
{
    // The editor window may not exist; the click is then ignored.
    if (form_seq_edit)
        form_seq_edit->open_editor();
}

void SequencerPart::bt_seq_okClick()
{
    machine_.bt_seq_okClick();
}

void SequencerPart::bt_seq_ngClick()
{
    machine_.bt_seq_ngClick();
}

// ---- Scans ----

void SequencerPart::tell_in(ScanNotice *notice)
{
    // Kept for enter_count, which reports a bad count through it rather than through the count
    // dialog.
    told_in_ = notice;
    dialogs_.tell_in(notice);
}

SequencerView SequencerPart::scan_view() const
{
    SequencerView v;
    // The three dialogs are read without a null check, so they must exist before a scan asks for
    // the view.
    v.confirm_visible = form_seq_confirm->isVisible();
    v.id_input_visible = form_id_input->isVisible();
    v.count_visible = Form_seq_count->isVisible();
    v.scan_required = machine_.scan_required();
    // Before the page is built, the button fields and idle keep SequencerView's defaults.
    if (const SequencerPageWidgets *w = widgets_.get()) {
        // Shown by the sequencer, whichever page of the main window is in
        // front: a supervisor may look at another page while a step waits.
        v.ng_visible = w->bt_seq_ng->isVisibleTo(w->bt_seq_ng->parentWidget());
        v.ok_visible = w->ok_ng_visible();
        // Idle means Load is enabled and Stop disabled, which is how the page stands when no
        // sequence runs.
        v.idle = w->btnSeqLoad->isEnabled() && !w->BtnSeqStop->isEnabled();
    }
    return v;
}

void SequencerPart::confirm_remove_part()
{
    // Unlike press_remove_part_ok, this calls the OK handler directly, whether or not the button
    // is shown or enabled.
    form_seq_confirm->bt_okClick();
}

void SequencerPart::enter_id(const QString &scan)
{
    // The scan is written into the field first, since Button1Click takes the identifier from the
    // edit's text.
    form_id_input->Edit1->setText(scan);
    form_id_input->Button1Click();
}

void SequencerPart::enter_count(const QString &scan)
{
    Form_seq_count->Edit1->setText(scan);
    // With no notice the dialog's own OK handler runs; with one, a number that cannot be taken is
    // reported through the notice.
    if (!told_in_) {
        Form_seq_count->bt_okClick();
        return;
    }
    if (!Form_seq_count->take_number())
        told_in_->tell(Form_seq_count->invalid_number_text());
}

void SequencerPart::take_scan(const QString &scan)
{
    machine_.take_scan(scan);
}

bool SequencerPart::load_sequence_by_name(const QString &file_name)
{
    // A scanned name finds its file whatever the case of its letters, as the
    // parameter files and export templates that scans name do.
    return load_sequence(paths::findCaseInsensitive(form_.settings().sequencer_path, file_name));
}

bool SequencerPart::play_enabled() const
{
    // False until the page exists.
    return widgets_ && widgets_->btnSeqPlay->isEnabled();
}

// ---- The tool and the program around it ----

int SequencerPart::Tool::start_inhibit() const
{
    // Tool's getters and setters work straight on the window's live state; nothing is cached here.
    return form->link().start_inhibit;
}

void SequencerPart::Tool::set_start_inhibit(int value)
{
    // The 5 ms tick sends a changed value.
    form->link().start_inhibit = value;
}

int SequencerPart::Tool::screw_result() const
{
    return form->results().status.screw_result;
}

int SequencerPart::Tool::global_program_no() const
{
    return form->results().status.global_program_no;
}

int SequencerPart::Tool::program_count() const
{
    return form->link().num_of_programs;
}

void SequencerPart::Tool::select_program(int index)
{
    // The controller's program choice (basic parameter 2), which the cyclic
    // write-back sends, and the Graph page's run program.
    apply_param_value(form->params(), {ParamKind::basic, 0, 2}, index);
    // The programs combo box may not be built yet; the parameter is set either way.
    if (QComboBox *c = form->link_ui().cb_programs)
        c->setCurrentIndex(index);
}

void SequencerPart::Tool::start_tool()
{
    // The release set just before goes out first: a start queued ahead of it
    // would reach a tool that is still inhibited.
    queue_start_inhibit(form->link());
    form->btnStartClick();
}

void SequencerPart::Tool::start_curve_capture()
{
    CurveControls &ui = form->curve_ui();
    // Marks recording as on and sets Play and Stop as a started recording leaves them, touching
    // each button only when it exists and needs changing.
    form->curves().rec.graph_on = true;
    if (ui.btnplay && ui.btnplay->isEnabled())
        ui.btnplay->setEnabled(false);
    if (ui.BtnStop && !ui.BtnStop->isEnabled())
        ui.BtnStop->setEnabled(true);
}

bool SequencerPart::Tool::graph_saved() const
{
    return form->curves().seq_graph_saved;
}

void SequencerPart::Tool::clear_graph_saved()
{
    // Reset here and read back through graph_saved.
    form->curves().seq_graph_saved = false;
}

void SequencerPart::Tool::request_params(const QString &file_name)
{
    form->parts().param_files->read_params_request(file_name);
}

bool SequencerPart::Tool::params_request_pending() const
{
    // Pending for as long as the parameter files still report the read request.
    return form->parts().param_files->read_params_requested();
}

QString SequencerPart::Tool::qr_field(int k) const
{
    // Field k of the last parsed scan, as the scanner holds it.
    return form->parts().scanner->barcode(k);
}

QString SequencerPart::Tool::sensor_serial() const
{
    return form->link().xlb_serial; // as xlb_serial shows it
}

QString SequencerPart::Tool::sensor_type() const
{
    // Shown by the calibration parameters' page once it is built.
    const QLabel *l = form->link_ui().xlb_sensor_type;
    return l ? l->text() : QString();
}

QString SequencerPart::Tool::user_name() const
{
    return form->shell().username;
}

seq_log_settings SequencerPart::Tool::log_settings() const
{
    const Settings &s = form->settings();
    seq_log_settings out;
    out.log_path = s.sequencer_log_path;
    out.log_filename = s.sequencer_log_filename;
    // The leading false fills the first slot, so scan settings 1 to 4 land in slots 1 to 4.
    out.log_scan = {false, s.sequencer_log_scan1, s.sequencer_log_scan2, s.sequencer_log_scan3,
                    s.sequencer_log_scan4};
    return out;
}

bool SequencerPart::Tool::sequencer_enabled() const
{
    return form->settings().sequencer_enabled;
}
