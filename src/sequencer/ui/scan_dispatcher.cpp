/*
 * Receives barcode scans, from the serial scanner or as lines from the scan drop file, and routes
 * each one. comport_barcodeReceiveCallBack cleans the scan, limits nesting and lets decide_scan
 * pick an action from the settings and from what the sequencer shows. answer_sequencer passes
 * sequencer actions to SequencerScans, and scan_without_sequencer fills the result header and may
 * request a parameter file. The parsed fields are kept for barcode(k), and while a drop-file line
 * is handled, messages go to a notice window instead of a modal box.
 */
#include "sequencer/ui/scan_dispatcher.h"
#include "app/caption.h"

#include "app/ui/notice_window.h"
#include "app/ui/unit_main.h"
#include "app/ui/unit_progress.h"
#include "app/window_messages.h"
#include "common/scope_guard.h"
#include "common/win1252.h"
#include "link/parameter_files.h"
#include "results/ui/unit_values.h"
#include "sequencer/scanner_port.h"
#include "sequencer/sequencer_scans.h"
#include "sequencer/ui/unit_bc_debug.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QTabWidget>

namespace {

// An empty join leaves its header field as it is.
void fill(QLineEdit *edit, const QString &text)
{
    if (edit && !text.isEmpty())
        edit->setText(text);
}

} // namespace

ScanDispatcher::ScanDispatcher(TForm1 &form_) : form(form_)
{
    setup_scanner_port(comport_barcode);
    // Each line reaches the dispatcher from the event queue (see TComPort),
    // so a scan also answers a dialog that an earlier scan opened.
    comport_barcode.ReceiveCallBack = [this](const QByteArray &data) {
        comport_barcodeReceiveCallBack(fromWin1252(data));
    };
}

bool ScanDispatcher::open_scanner(const QString &port)
{
    return open_scanner_port(comport_barcode, port);
}

void ScanDispatcher::scan_line(const QString &line)
{
    SequencerScans &seq = *form.parts().sequencer_scans;
    // from_drop_file is restored on every exit, and the guard, destroyed first, gives the
    // sequencer its boxes back even when dispatch returns early.
    const QScopedValueRollback<bool> dropped(from_drop_file, true);
    seq.tell_in(this);
    const ScopeGuard boxes([&seq] { seq.tell_in(nullptr); });
    comport_barcodeReceiveCallBack(line);
}

QString ScanDispatcher::barcode(int k) const
{
    // Fields are numbered from 1; a k outside 1..max_fields gives an empty string.
    return (k >= 1 && k <= qr_config_t::max_fields) ? fields.barcode[k] : QString();
}

void ScanDispatcher::comport_barcodeReceiveCallBack(const QString &Data)
{
    const QString scan = clean_scan(Data);
    // A scan that arrives while earlier ones are still being handled is dropped when scan_may_nest
    // refuses it; waiting_scans counts that depth, and the guard lowers it on every return.
    if (!scan_may_nest(scan, waiting_scans))
        return;
    ++waiting_scans;
    const ScopeGuard done([this] { --waiting_scans; });
    SequencerScans &seq = *form.parts().sequencer_scans;
    const ScanAction action = decide_scan(scan, form.settings().sequencer_enabled, seq.scan_view());
    switch (action) {
    case ScanAction::PressEnter:
        press_enter();
        break;
    case ScanAction::Export:
        // Export is posted, not run here, so it starts after the scan has returned to the event
        // loop.
        postWindowMessage(&form, WM_EXPORT);
        break;
    case ScanAction::QsExport:
        postWindowMessage(&form, WM_QSEXPORT);
        break;
    case ScanAction::Standalone:
        scan_without_sequencer(scan);
        break;
    case ScanAction::Ignore:
        break;
    // Every remaining action belongs to the sequencer.
    default:
        answer_sequencer(action, scan);
        break;
    }
}

void ScanDispatcher::answer_sequencer(ScanAction action, const QString &scan)
{
    SequencerScans &seq = *form.parts().sequencer_scans;
    switch (action) {
    case ScanAction::SeqNg:
        seq.bt_seq_ngClick();
        break;
    case ScanAction::SeqConfirmOk:
        seq.confirm_remove_part();
        break;
    case ScanAction::SeqOk:
        seq.bt_seq_okClick();
        break;
    case ScanAction::IdInput:
        seq.enter_id(scan);
        break;
    case ScanAction::CountInput:
        seq.enter_count(scan);
        break;
    case ScanAction::ScanStep:
        seq.take_scan(scan);
        break;
    case ScanAction::StartSequence:
        start_named_sequence(scan);
        break;
    default:
        break;
    }
}

void ScanDispatcher::start_named_sequence(const QString &scan)
{
    const SequencePlan plan = plan_sequence_start(scan, form.settings().qr_config);
    // The fields are kept before the file check, so barcode(k) reflects this scan even when no
    // sequence starts.
    keep_fields(scan, plan.parsed);
    if (plan.file.isEmpty()) {
        // A name that could leave the sequence folder names no file.
        question_box(722);
        return;
    }
    SequencerScans &seq = *form.parts().sequencer_scans;
    // Play is pressed only when the load succeeded and the start button is enabled, as for the
    // operator.
    if (seq.load_sequence_by_name(plan.file) && seq.play_enabled())
        seq.btnSeqPlayClick();
}

void ScanDispatcher::scan_without_sequencer(const QString &scan)
{
    const Settings &s = form.settings();
    StandaloneSettings in;
    in.bc_clear = s.bc_clear;
    in.bc_parameter = s.bc_parameter;
    in.bc_unfound = s.bc_unfound;
    in.bc_parameter_path = s.bc_parameter_path;
    in.barcode_prefix = s.barcode_prefix;
    in.qr_config = s.qr_config;
    const StandalonePlan plan = plan_standalone(scan, in);

    keep_fields(scan, plan.parsed);
    // Clearing also brings the first page of the main tabs forward.
    if (plan.clear_results) {
        form.clear_results();
        form.shell_ui().PageControl1->setCurrentIndex(0);
    }
    ResultControls &ui = form.result_ui();
    switch (plan.param) {
    case ParamChoice::Request:
        form.parts().param_files->read_params_request(plan.param_file);
        // The scan is kept in scan_code_ next to the parameter request just made.
        scan_code_ = scan;
        break;
    case ParamChoice::PartNumber:
        fill(ui.ed_result_partno, plan.unfound_partno);
        break;
    case ParamChoice::NotFound:
        form.BtnStopClick();
        question_box(16);
        break;
    case ParamChoice::None:
        break;
    }
    // After the box above: a part number from the fields replaces the one
    // set for a missing file.
    fill(ui.ed_result_partno, plan.header.partno);
    fill(ui.ed_result_comment, plan.header.comment);
    fill(ui.ed_result_partname, plan.header.partname);
    fill(ui.ed_result_batch, plan.header.batch);
}

void ScanDispatcher::keep_fields(const QString &scan, const ParsedScan &parsed)
{
    fields = parsed;
    if (form.settings().show_barcode_debug && form_bc_debug)
        form_bc_debug->show_parse(scan, parsed, form.settings().qr_config);
}

void ScanDispatcher::press_enter()
{
    // The Return key goes to the window remembered in last_window, chosen among the main, values
    // and progress windows.
    press_return_in(last_window.window(), {&form, form_values, form_progress});
}

void ScanDispatcher::question_box(int message)
{
    // A modal box inside the drop-file tick would hold that tick, so the text goes to the notice
    // window instead.
    if (from_drop_file) {
        tell(form.message_text(message));
        return;
    }
    QMessageBox box(QMessageBox::Question, messageBoxCaption(), form.message_text(message), QMessageBox::Ok,
                    &form);
    box.exec();
}

void ScanDispatcher::tell(const QString &text)
{
    show_notice_window(notice, &form, "scan_notice", text);
}
