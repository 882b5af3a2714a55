/*
 * Runs the sequencer's workpiece cycle as a state machine driven by repeated manage_sequencer
 * calls. Each call copies the run counters into the page labels, performs at most one state of
 * run_state, then serves start and stop requests. A run gets or derives its quantity, then loops
 * per workpiece through identifier entry, an optional check-log test, the steps (screw, other,
 * pick-up, wait-input, scan) and a verdict written to a result file. seq_step picks the step and
 * seq_pgm_step the state; the tool, I/O box, dialogs and page are reached only through the ports
 * given to the constructor. An open modal question freezes the machine until it closes, and
 * answer_due_ lets the state that asked resume without repeating its side effects.
 */
#include "sequencer/sequencer_machine.h"

#include "common/str_convert.h"
#include "sequencer/check_log.h"
#include "sequencer/sequence_file.h"

#include <QFileInfo>

#include <climits>

namespace {

// The quantity rule whose run never ends: its rated count is INT_MAX, the page shows a sign
// instead of a number, and next_workpiece never stops on the count.
constexpr int endless_quantity = 2;

// A result frame's program number (+ 1) up to 256 is a tightening program.
bool tightening_program(int program_no)
{
    // Frames for programs above 256 count as no tightening: add_seq_screw_result ignores them and
    // screw_position does not act on them, e.g. 300 gives false.
    return program_no <= 256;
}

QString gridTime(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString positionText(int value)
{
    // Positions are held in tenths: 125 reads as "12.5", -3 as "-0.3".
    return QString::number(value / 10.0, 'f', 1);
}

} // namespace

SequencerMachine::SequencerMachine(const MessageTable &messages, SequencerDialogs &dialogs,
                                   SequencerPage &page, SequencerBox &box, SequencerTool &tool)
    : messages_(messages), dialogs_(dialogs), page_(&page), box_(box), tool_(tool)
{
}

// ---- One call ----

void SequencerMachine::manage_sequencer()
{
    // A question waits for the operator: the machine stays as it is, as it
    // did while the question held the tick, and the state that asked acts on
    // the answer in the first call after it.
    if (dialogs_.question_open())
        return;
    // frame copies the counters before the state acts, so a count changed in this call reaches the
    // page on the next call; labels the state sets itself, like the arm colours, are pushed at the
    // end of this call.
    frame();
    if (seq_started)
        run_state();
    // Requests are served after the answer to a question asked just now,
    // once the state has acted on it.
    if (!dialogs_.question_open())
        serve_requests();
    // The page is written only when a label changed or nothing has been shown yet, so an idle call
    // costs one comparison.
    if (!labels_shown_ || labels_ != shown_labels_) {
        page_->show_labels(labels_);
        shown_labels_ = labels_;
        labels_shown_ = true;
    }
}

void SequencerMachine::frame()
{
    const seq_type &s = sequencer;
    // last_seq_started starts true, so the first call takes the not-running branch once; after
    // that the counters are copied while running and once more in the call after the run stops.
    if (seq_started || last_seq_started) {
        labels_.rated = s.quantity == endless_quantity ? QString(QChar(0x221E)) : QString::number(seq_rated);
        labels_.count = QString::number(seq_total);
        labels_.good = QString::number(seq_good);
        labels_.ng = QString::number(seq_ng);
        labels_.productname = s.Productname;
        labels_.productno = s.Productno;
        page_->mirror_result_label(true);
    }
    if (seq_started) {
        labels_.status = messages_[51];
        labels_.status_colour = seq_colours::yellow;
        labels_.step = QString::number(seq_step);
        labels_.step_total = QString::number(s.steps);
        // The guard keeps the index inside the step array; outside it the step name is blank.
        labels_.stepname =
            seq_step > 0 && seq_step <= seq_type::max_steps ? s.step[seq_step].step_name : QString();
        // Identifier labels follow the number of scans; with scans 2 the third identifier label
        // keeps what it held, and the visibility flags are cleared per workpiece in
        // next_workpiece.
        if (s.scans >= 1) {
            labels_.id_name1 = s.scan_id[1];
            labels_.id1 = seq_id[1];
        } else {
            labels_.id_name1 = QStringLiteral("ID");
            labels_.id1.clear();
        }
        if (s.scans >= 2) {
            labels_.scan1_visible = true;
            labels_.id_name2 = s.scan_id[2];
            labels_.id2 = seq_id[2];
        }
        if (s.scans >= 3) {
            labels_.scan2_visible = true;
            labels_.id_name3 = s.scan_id[3];
            labels_.id3 = seq_id[3];
        }
    } else if (last_seq_started) {
        // "Done" tells that a run has ended. The program's first call comes
        // before any run, and its status stays empty: nothing is done yet.
        if (seq_has_run) {
            labels_.status = messages_[52];
            labels_.status_colour = seq_colours::lime;
        }
        labels_.step.clear();
        labels_.step_total.clear();
        labels_.stepname.clear();
        labels_.id1.clear();
        labels_.id2.clear();
        labels_.id3.clear();
        show_grid_titles(); // the program's first call: no run has titled the grid yet
    }
    last_seq_started = seq_started;
}

void SequencerMachine::serve_requests()
{
    // Start is served before stop, so when both are pending in one call the stop wins and the run
    // never reaches its first state.
    if (seq_start_request) {
        seq_start_request = false;
        seq_started = true;
        seq_has_run = true;
        seq_pgm_step = seq_state::start;
        answer_due_ = false;
    }
    if (seq_stop_request) {
        seq_stop_request = false;
        // Only busy is cleared; the other outputs stay as they are.
        set_output_bits(0, IOBOX_BUSY);
        seq_started = false;
        seq_pgm_step = seq_state::start;
        // A stopped run leaves no tool released that the sequencer holds.
        if (tool_.sequencer_enabled())
            tool_.set_start_inhibit(7);
    }
}

void SequencerMachine::run_state()
{
    namespace st = seq_state;
    // Each case does one state's work and sets the next state; waiting states leave seq_pgm_step
    // unchanged until their condition holds, so a wait costs one check per call.
    switch (seq_pgm_step) {
    case st::start:
        seq_rep_mode = false;
        seq_pgm_step = st::ask_quantity;
        break;
    case st::ask_quantity:
        ask_quantity();
        break;
    case st::wait_quantity:
        // The count dialog has closed; begin_run uses count_ok to tell a confirmed count from a
        // cancel.
        if (!dialogs_.count_visible())
            seq_pgm_step = st::begin_run;
        break;
    case st::begin_run:
        begin_run();
        break;
    case st::begin_workpieces:
        begin_workpieces();
        break;
    case st::wait_params:
        if (!tool_.params_request_pending())
            seq_pgm_step = st::next_workpiece;
        break;
    case st::next_workpiece:
        next_workpiece();
        break;
    case st::identifier_turn:
        identifier_turn();
        break;
    case st::wait_identifier:
        wait_identifier();
        break;
    case st::next_step:
        next_step();
        break;
    case st::show_step:
        show_step();
        break;
    case st::screw_bit_check:
        screw_bit_check();
        break;
    case st::screw_bit_ok:
        bit_ok();
        seq_pgm_step = st::screw_program;
        break;
    case st::screw_program:
        screw_program();
        break;
    case st::screw_position:
        screw_position();
        break;
    case st::screw_wait_result:
        screw_wait_result();
        break;
    case st::screw_wait_curve:
        // A good tightening counts only once both the curve was saved and the result frame
        // arrived.
        if (tool_.graph_saved() && seq_result_received)
            seq_pgm_step = st::screw_good;
        break;
    case st::screw_good:
        screw_good();
        break;
    case st::screw_failed:
        // With supervisorunlock set, a failed screw needs the unlock PIN before the retry, skip
        // and exit choice appears.
        seq_pgm_step = sequencer.supervisorunlock ? st::ask_pin : st::step_error;
        break;
    case st::ask_pin:
        dialogs_.show_pin();
        seq_pgm_step = st::wait_pin;
        break;
    case st::wait_pin:
        if (!dialogs_.pin_visible())
            seq_pgm_step = dialogs_.pin_text() == sequencer.unlockpin ? st::step_error : st::ask_pin;
        break;
    case st::step_error:
        step_error();
        break;
    case st::other_step:
        other_step();
        break;
    case st::wait_answer:
        // other_step set seq_ok_result to 255; the OK and NG buttons or set_seq_ok_result change
        // it, and any other value keeps waiting.
        if (seq_ok_result == 0)
            seq_pgm_step = st::other_ok;
        else if (seq_ok_result == 1)
            seq_pgm_step = st::other_ng;
        break;
    case st::other_ok:
        step_confirmed(st::next_step);
        break;
    case st::other_ng:
        keys_off();
        page_->set_ok_ng_visible(false);
        // An NG other step fails the whole workpiece at once, with no retry choice; workpiece_end
        // treats any non-zero seq_result as not good.
        seq_result = 255;
        grid_step(messages_[721], seq_colours::light_red);
        ::add_seq_other_result(seq_results, seq_step, false, current_step().step_name, tool_.now());
        seq_pgm_step = st::workpiece_end;
        break;
    case st::pickup_bit_check:
        // Without check_bit the pick-up goes straight on; otherwise the LEDs show the wanted
        // holder on each call until the pattern holds.
        if (!current_step().check_bit || bit_pattern_holds())
            seq_pgm_step = st::pickup_bit_ok;
        else
            show_bit_pattern();
        break;
    case st::pickup_bit_ok:
        bit_ok();
        seq_pgm_step = st::pickup_position;
        break;
    case st::pickup_position:
        // The pick-up records its result and advances only once the arm is in position; until then
        // the position is checked again on every call.
        if (position_right()) {
            set_vacuum(current_step().vacuum);
            ::add_seq_pickup_result(seq_results, seq_step, true, current_step().step_name, tool_.now());
            ++seq_step;
            seq_pgm_step = st::next_step;
        }
        break;
    case st::wait_input:
        wait_input_step(false);
        break;
    case st::wait_input_bit:
        // input is a bit index into the box's input word: input 3 tests mask 8.
        if (box_.inputs() & (1 << current_step().input))
            seq_pgm_step = st::input_done;
        break;
    case st::input_done:
    case st::scan_done:
        step_confirmed(st::next_step);
        break;
    case st::scan_step:
        wait_input_step(true);
        break;
    case st::wait_scan:
        if (!seq_scan_required) {
            // The step's scan_id is offset by one into the identifiers: scan_id 0 writes
            // identifier 1.
            seq_results.id[current_step().scan_id + 1] = seq_scan;
            seq_pgm_step = st::scan_done;
        }
        break;
    case st::workpiece_end:
        workpiece_end();
        break;
    case st::run_end:
        // run_end stays the state; with seq_started false run_state is no longer called, and frame
        // shows the end on the next call.
        seq_started = false;
        page_->set_buttons_running(false);
        break;
    default:
        break;
    }
}

// ---- Loading and buttons ----

bool SequencerMachine::load_sequence(const QString &file_name)
{
    // A missing file leaves sequencer_filename as it was; both failures are reported in a question
    // box.
    bool read = false;
    if (!QFileInfo::exists(file_name)) {
        dialogs_.question_box(messages_[722]);
    } else {
        QString error;
        read = load_sequence_file(file_name, sequencer, sequencer_file_path, &error);
        if (read) {
            sequencer_filename = file_name;
            page_->set_buttons_running(false);
        } else {
            dialogs_.question_box(error);
        }
    }
    // The page is reset in every case, so it matches whatever sequence is held now.
    reset_page();
    return read;
}

void SequencerMachine::reset_page()
{
    labels_.status.clear();
    labels_.status_colour = seq_colours::white;
    // Counters and identifiers are blanked, while product name and number come from the held
    // sequence.
    for (QString *l : {&labels_.id1, &labels_.id2, &labels_.id3, &labels_.step, &labels_.step_total,
                       &labels_.count, &labels_.good, &labels_.ng, &labels_.rated, &labels_.stepname})
        l->clear();
    labels_.productname = sequencer.Productname;
    labels_.productno = sequencer.Productno;
    page_->mirror_result_label(false);
    page_->show_labels(labels_);
    shown_labels_ = labels_;
    labels_shown_ = true;
    // The first step's first picture is shown as the idle image; step 1 is read even when the
    // sequence has no steps.
    page_->show_first_picture(sequencer_file_path + sequencer.step[1].Picture1);
    show_grid_titles();
}

seq_grid_texts SequencerMachine::grid_texts() const
{
    // Messages 700 to 707 are the grid's column texts, handed to seq_grid_titles with the step
    // count.
    return {messages_[700], messages_[701], messages_[702], messages_[703],
            messages_[704], messages_[705], messages_[706], messages_[707]};
}

void SequencerMachine::show_grid_titles()
{
    grid_.show_titles(seq_grid_titles(grid_texts(), sequencer.steps));
}

void SequencerMachine::btnSeqPlayClick()
{
    // A sequence without steps (none loaded, or a file with no step) would
    // pass every workpiece at once and write result files that record
    // nothing: nothing starts, and the operator hears why without the link
    // being held.
    if (sequencer.steps < 1) {
        dialogs_.notice(messages_[53]);
        return;
    }
    // The request is served in serve_requests at the end of a call with no open question, so the
    // first state runs on the call after.
    seq_pgm_step = seq_state::start;
    seq_start_request = true;
}

void SequencerMachine::btnSeqstopClick()
{
    // Clearing the scan wait releases a scan step held in wait_scan; the stop itself is served at
    // the end of the next call, after that call's state has run.
    seq_scan_required = false;
    page_->set_buttons_running(false);
    seq_stop_request = true;
}

void SequencerMachine::add_seq_screw_result(const result_record &rec, const QString &result_text)
{
    // Frames for programs above 256 leave seq_result_received unset, so the step keeps waiting for
    // its tightening.
    if (!tightening_program(rec.n))
        return;
    const QString name =
        seq_step >= 1 && seq_step <= seq_type::max_steps ? sequencer.step[seq_step].step_name : QString();
    ::add_seq_screw_result(seq_results, seq_step, rec, name, result_text, step_retries, tool_.now());
    // seq_program_no lets screw_position see that a tightening result has already arrived.
    seq_program_no = rec.n;
    seq_result_received = true;
}

void SequencerMachine::sequence_context(AutoSaveContext &ctx) const
{
    // The step time is copied only for a step index inside the array; otherwise ctx.step_time
    // keeps what the caller put there.
    ctx.seq_started = seq_started;
    ctx.seq_result_received = seq_result_received;
    ctx.first_id = seq_results.id[1];
    ctx.screwdriver_serial = seq_results.screwdriver_serial;
    ctx.seq_step = seq_step;
    if (seq_step >= 1 && seq_step <= seq_type::max_steps)
        ctx.step_time = seq_results.step[seq_step].datetime;
}

void SequencerMachine::take_scan(const QString &scan)
{
    // Clearing seq_scan_required releases wait_scan, which stores seq_scan as the step's
    // identifier on the next call.
    seq_scan = scan;
    seq_scan_required = false;
}

// ---- Run and workpiece ----

void SequencerMachine::ask_quantity()
{
    // Rule 0 asks the operator for the count; any other rule is derived in begin_run and the count
    // is marked as confirmed.
    if (sequencer.quantity == 0) {
        dialogs_.show_count();
        seq_pgm_step = seq_state::wait_quantity;
    } else {
        dialogs_.set_count_ok(true);
        seq_pgm_step = seq_state::begin_run;
    }
}

void SequencerMachine::begin_run()
{
    // A cancelled count dialog ends the request before any grid, button or output change.
    if (!dialogs_.count_ok()) {
        seq_started = false;
        seq_pgm_step = seq_state::start;
        return;
    }
    grid_.reset(seq_grid_titles(grid_texts(), sequencer.steps));
    page_->set_buttons_running(true);
    seq_scan_required = false;
    seq_step = 1;
    seq_step_result = 0;
    seq_error_step = 0;
    seq_result = 0;
    // seq_rated bounds the run: next_workpiece ends it once seq_total reaches this value.
    seq_rated = rated_by_quantity_rule();
    seq_good = seq_ng = seq_total = 0;
    seq_pgm_step = seq_state::begin_workpieces;
}

int SequencerMachine::rated_by_quantity_rule()
{
    const int q = sequencer.quantity;
    // Rule 0 takes the dialog's count, 1 a single workpiece, the endless rule INT_MAX.
    if (q == 0)
        return dialogs_.count_number();
    if (q == 1)
        return 1;
    if (q == endless_quantity)
        return INT_MAX;
    // A field that is no number, or a rule naming no field, makes nothing:
    // the run ends at once rather than repeating the last run's count.
    int n = 0;
    // Rules 3 to 22 read QR fields 1 to 20: rule 5 parses field 3, so a field "12" runs twelve
    // workpieces.
    if (q >= 3 && q <= 22 && parseDecimalInt(tool_.qr_field(q - 2), n))
        return n;
    dialogs_.plain_box(QStringLiteral("Not a valid number"));
    return 0;
}

void SequencerMachine::begin_workpieces()
{
    step_retries = 0;
    box_.set_led(8, seq_led::blue);
    // With a parameter file the tool is asked to load it, and wait_params holds until that request
    // is no longer pending.
    if (sequencer.LoadParameterFile) {
        tool_.request_params(sequencer.Parameterfile);
        seq_pgm_step = seq_state::wait_params;
    } else {
        seq_pgm_step = seq_state::next_workpiece;
    }
}

void SequencerMachine::next_workpiece()
{
    seq_step = 1;
    set_output_bits(0, IOBOX_BUSY);
    // The check comes before the row is made, so a run of 3 ends when seq_total is 3, without an
    // empty fourth row.
    if (seq_total >= seq_rated && sequencer.quantity != endless_quantity) {
        seq_pgm_step = seq_state::run_end;
        return;
    }
    grid_.ensure_row(row());
    // row() is seq_total + 1: the first workpiece fills grid row 1, and column 0 holds its number.
    grid_.set_cell(row(), 0, QString::number(row()));
    // Identifiers not scanned per workpiece are cleared only for the first workpiece, then carried
    // over to the following ones.
    for (int i = 1; i <= seq_type::max_scans; ++i)
        if (seq_total == 0 || sequencer.scan_per_workpiece[i])
            seq_id[i].clear();
    labels_.scan1_visible = labels_.scan2_visible = false;
    seq_scan_count = 0;
    seq_result = 0;
    seq_pgm_step = seq_state::identifier_turn;
}

void SequencerMachine::identifier_turn()
{
    // seq_scan_count counts turns from 1; wait_identifier sends control back here until it reaches
    // max_scans.
    const int i = ++seq_scan_count;
    const seq_type &s = sequencer;
    // A turn past the sequence's scans gives an empty identifier without a dialog; a turn within
    // the scans that is not rescanned for this workpiece sets nothing and keeps the previous
    // identifier.
    if (i <= s.scans && i <= seq_type::max_scans && (seq_total == 0 || s.scan_per_workpiece[i])) {
        const int f = s.qr_function[i];
        // qr_function 0 asks the operator in the ID dialog; 1 to 20 take the matching QR field
        // without a dialog.
        if (f == 0) {
            seq_id[i].clear();
            dialogs_.show_id_input(s.scan_id[i]);
        } else {
            // A function naming no field reads as an empty field.
            dialogs_.set_id_input_id(f >= 1 && f <= 20 ? tool_.qr_field(f) : QString());
        }
    } else if (i > s.scans) {
        dialogs_.set_id_input_id(QString());
    }
    seq_pgm_step = seq_state::wait_identifier;
}

void SequencerMachine::wait_identifier()
{
    // This waits while the ID dialog is open; when no dialog was shown it goes on in this call.
    if (dialogs_.id_input_visible())
        return;
    // qBound keeps the index inside seq_id even if the turn count ran past max_scans.
    const int i = qBound(1, seq_scan_count, seq_type::max_scans);
    if (seq_total == 0 || sequencer.scan_per_workpiece[i])
        seq_id[i] = dialogs_.id_input_id();
    grid_.set_cell(row(), 1, seq_id[1]);
    // The check log is tested once per workpiece, right after the first identifier; a failure
    // starts the results with the identifiers so far and ends the workpiece as not good.
    if (i == 1 && sequencer.check_log && !check_log_passes()) {
        ::clear_seq_results(seq_results, sequencer, seq_id, seq_scan_count, tool_.sensor_serial(),
                            tool_.sensor_type(), tool_.now());
        seq_result = 255;
        seq_pgm_step = seq_state::workpiece_end;
        return;
    }
    if (i < seq_type::max_scans) {
        seq_pgm_step = seq_state::identifier_turn;
        return;
    }
    // After the last turn the results are started with every identifier, busy is set, and the good
    // and not-good outputs are cleared before the first step.
    seq_rep_mode = false;
    ::clear_seq_results(seq_results, sequencer, seq_id, seq_type::max_scans, tool_.sensor_serial(),
                        tool_.sensor_type(), tool_.now());
    set_output_bits(IOBOX_BUSY, IOBOX_GOOD | IOBOX_NOT_GOOD);
    seq_pgm_step = seq_state::next_step;
}

bool SequencerMachine::check_log_passes()
{
    // The log's name comes from the check log path and the first identifier; check_log_time bounds
    // its age against tool_.now().
    const QString file = check_log_file_name(sequencer.check_log_path, seq_id[1]);
    int message = 0;
    switch (check_log_test(file, sequencer.check_log_time, tool_.now())) {
    case check_log_result::passed:
        return true;
    case check_log_result::missing:
        message = 725;
        break;
    case check_log_result::unreadable:
        message = 726;
        break;
    case check_log_result::too_old:
        message = 727;
        break;
    }
    // Missing, unreadable and too-old logs each show their own message before the workpiece fails.
    dialogs_.question_box(messages_[message]);
    return false;
}

void SequencerMachine::next_step()
{
    // In repair mode each pass raises step_retries, which step_error compares with RepairNo; a
    // normal pass resets it to 0.
    if (seq_step <= sequencer.steps) {
        step_retries = seq_rep_mode ? step_retries + 1 : 0;
        seq_pgm_step = seq_state::show_step;
    } else {
        // seq_step is pulled back to the last step so labels and results index a real step.
        seq_step = sequencer.steps;
        seq_pgm_step = seq_state::workpiece_end;
    }
}

void SequencerMachine::workpiece_end()
{
    // A not-good workpiece waits here until the part has been taken out.
    if (!answer_due_) {
        // This runs once per workpiece: on the resumed call answer_due_ skips it, so the verdict,
        // LEDs and good or NG counts are not applied twice.
        workpiece_end_ = tool_.now();
        show_verdict();
        if (seq_result != 0 && !ask([this] { dialogs_.ask_remove_part(); }))
            return;
    }
    answer_due_ = false;
    // A not-good workpiece's not-good output is set only after the part was removed; a good one's
    // was set in show_verdict.
    if (seq_result != 0) {
        keys_off();
        set_output_bits(IOBOX_NOT_GOOD, IOBOX_GOOD | IOBOX_BUSY | IOBOX_VACUUM);
    }
    // seq_total grows even when the file fails, so row() moves to a new grid row for the next
    // workpiece.
    ++seq_total;
    // A file that cannot be written ends the workpiece all the same; the
    // operator is told without holding the line.
    QString error;
    if (!create_seq_result_file(seq_results, tool_.log_settings(), sequencer_filename, tool_.user_name(),
                                workpiece_end_, nullptr, &error))
        dialogs_.notice(error);
    seq_pgm_step = seq_state::next_workpiece;
}

// The workpiece's verdict in its grid row, on the page and on the box; a
// good one's outputs at once.
void SequencerMachine::show_verdict()
{
    // Columns 3 and 4 hold the end date and time, column 2 the verdict; step columns start at 5.
    grid_.set_cell(row(), 3, workpiece_end_.toString(QStringLiteral("yyyy-MM-dd")));
    grid_.set_cell(row(), 4, workpiece_end_.toString(QStringLiteral("hh:mm:ss")));
    // seq_result 0 is good; any other value, such as 255 from an NG other step or a failed status
    // kept after SKIP or EXIT, is not good.
    if (seq_result == 0) {
        box_.set_led(8, seq_led::green);
        ++seq_good;
        grid_.set_cell(row(), 2, messages_[720], seq_colours::light_green);
        page_->show_verdict(messages_[720], seq_colours::light_green);
        set_output_bits(IOBOX_GOOD, IOBOX_NOT_GOOD | IOBOX_BUSY | IOBOX_VACUUM);
    } else {
        box_.set_led(8, seq_led::red);
        ++seq_ng;
        grid_.set_cell(row(), 2, messages_[721], seq_colours::light_red);
        page_->show_verdict(messages_[721], seq_colours::light_red);
        box_.set_led(9, seq_led::green);
        box_.set_led(10, seq_led::off);
        box_.set_led(11, seq_led::off);
    }
}

bool SequencerMachine::ask(const std::function<void()> &question)
{
    question();
    // If the question's dialog is still open, the caller returns and manage_sequencer skips every
    // call until it closes.
    answer_due_ = dialogs_.question_open();
    return !answer_due_;
}

// ---- Steps ----

const seq_step_type &SequencerMachine::current_step() const
{
    // The clamp keeps the index on a real entry: seq_step 0 reads step 1.
    return sequencer.step[qBound(1, seq_step, seq_type::max_steps)];
}

void SequencerMachine::show_step()
{
    const seq_type &s = sequencer;
    const seq_step_type &st = current_step();
    seq_step_view v;
    // Picture 1 is loaded again on the first step or when the step does not keep the previous
    // picture.
    v.load_picture1 = seq_step == 1 || !st.keepPicture;
    v.picture1 = sequencer_file_path + st.Picture1;
    v.circle = {st.circle, st.circlesize, st.circlex, st.circley};
    // The circle colour is the step's own when individual_color is set, otherwise the sequence's.
    v.circle_colour = rgb_from_windows_colour(s.individual_color ? st.circle_color : s.circle_color);
    v.use_picture2 = st.usepicture2;
    // A step shows either a second picture or a rich-text file, both relative to the sequence
    // file's folder.
    if (st.usepicture2)
        v.picture2 = sequencer_file_path + st.picture2;
    else
        v.rtf = sequencer_file_path + st.picture2text;
    page_->show_step(v);

    // Bits are zero-based in the step and shown from 1: bit 0 reads "1".
    labels_.bit = st.check_bit ? QString::number(st.bit + 1) : QStringLiteral("-");
    labels_.xl = st.check_pos ? positionText(st.pos_xl) : QStringLiteral("-");
    labels_.yl = st.check_pos ? positionText(st.pos_yl) : QStringLiteral("-");
    labels_.xr = st.check_pos ? positionText(st.pos_xr) : QStringLiteral("-");
    labels_.yr = st.check_pos ? positionText(st.pos_yr) : QStringLiteral("-");
    labels_.left_colour = seq_colours::white;

    // The step type picks the first state of its branch: 0 screw, 1 other, 2 pick-up, 3 wait
    // input, 4 scan.
    switch (st.step_type) {
    case 0:
        seq_pgm_step = seq_state::screw_bit_check;
        break;
    case 1:
        seq_pgm_step = seq_state::other_step;
        break;
    case 2:
        seq_pgm_step = seq_state::pickup_bit_check;
        break;
    case 3:
        seq_pgm_step = seq_state::wait_input;
        break;
    case 4:
        seq_pgm_step = seq_state::scan_step;
        break;
    default:
        break; // not executed: the step is shown again on the next call
    }
}

void SequencerMachine::screw_bit_check()
{
    // Each screw attempt starts a fresh wait: the curve and result flags are cleared and capture
    // restarts, also when screw_position sends control back here.
    tool_.clear_graph_saved();
    seq_result_received = false;
    tool_.start_curve_capture();
    set_vacuum(current_step().vacuum);
    if (!current_step().check_bit || bit_pattern_holds()) {
        seq_pgm_step = seq_state::screw_bit_ok;
        return;
    }
    // Whoever comes back here from the position check had the tool
    // released: a wrong bit must not screw.
    tool_.set_start_inhibit(7);
    show_bit_pattern();
}

void SequencerMachine::bit_ok()
{
    dialogs_.close_bit_message();
    const seq_step_type &st = current_step();
    // Of the eight holder LEDs only the wanted one stays green, and only when the step checks the
    // bit.
    for (int i = 0; i < 8; ++i)
        box_.set_led(i, st.check_bit && i == st.bit ? seq_led::green : seq_led::off);
}

void SequencerMachine::screw_program()
{
    const seq_step_type &st = current_step();
    // A repair pass screws with the step's repair program.
    const int p = seq_rep_mode ? st.RepairPgm : st.pgm;
    // A program the controller does not list leaves the choice as it is.
    if (p >= 0 && p < tool_.program_count())
        tool_.select_program(p);
    seq_pgm_step = seq_state::screw_position;
}

void SequencerMachine::screw_position()
{
    const seq_step_type &st = current_step();
    // In repair mode the tool is released with inhibit 0 and never autostarted; in normal mode
    // inhibit 2 is set and an autostart step starts the tool.
    if (position_right()) {
        if (seq_rep_mode) {
            tool_.set_start_inhibit(0);
        } else {
            tool_.set_start_inhibit(2);
            if (st.autostart) {
                tool_.start_tool();
                seq_pgm_step = seq_state::screw_wait_result;
            }
        }
    } else {
        tool_.set_start_inhibit(7);
    }
    // A zero screw result with a global program number below 256, or a tightening frame already
    // received, moves the step to waiting for its result.
    if ((tool_.screw_result() == 0 && tool_.global_program_no() < 256) ||
        (seq_result_received && tightening_program(seq_program_no)))
        seq_pgm_step = seq_state::screw_wait_result;
    // A bit taken out while positioning blocks the tool and restarts the bit check, overriding the
    // move above.
    if (st.check_bit && !bit_pattern_holds()) {
        tool_.set_start_inhibit(7);
        seq_pgm_step = seq_state::screw_bit_check;
    }
}

void SequencerMachine::screw_wait_result()
{
    const int status = tool_.screw_result();
    // Both the frame and a non-zero status are needed; status 1 is good, while status 3 stores 3
    // in seq_step_result and fails the step.
    if (!seq_result_received || status == 0)
        return;
    // Vacuum stays on only if the next step wants it, so a part held for the next step is not
    // dropped.
    const bool next_vacuum = seq_step < sequencer.steps && seq_step + 1 <= seq_type::max_steps &&
                             sequencer.step[seq_step + 1].vacuum;
    if (!next_vacuum)
        set_vacuum(false);
    tool_.set_start_inhibit(7);
    seq_step_result = status == 1 ? 0 : status;
    seq_pgm_step = status == 1 ? seq_state::screw_wait_curve : seq_state::screw_failed;
}

void SequencerMachine::screw_good()
{
    circle(seq_colours::lime);
    grid_step(QStringLiteral("OK"), seq_colours::light_green);
    ++seq_step;
    seq_rep_mode = false;
    seq_pgm_step = seq_state::next_step;
}

void SequencerMachine::step_error()
{
    // k keeps the failed step before a choice changes seq_step.
    const int k = seq_step;
    if (!answer_due_) {
        box_.set_led(9, seq_led::green);
        box_.set_led(10, seq_led::blue);
        box_.set_led(11, seq_led::red);
        // RETRY is offered while this step's retries are below its RepairNo: with RepairNo 2 the
        // third failure offers only SKIP and EXIT.
        const bool retry = step_retries < current_step().RepairNo;
        if (!ask([this, retry] { dialogs_.ask_step_error(retry); }))
            return;
    }
    answer_due_ = false;
    const int choice = dialogs_.step_error_choice();
    // The failed attempt is drawn and written to the grid before the choice acts, so a retry also
    // leaves N.G. in the step's cells.
    keys_off();
    circle(seq_colours::red);
    grid_step(QStringLiteral("N.G."), seq_colours::light_red);
    switch (choice) {
    case 1: // RETRY, from the pick-up before when there is one
        // A step after a pick-up retries from the pick-up: a failure at step 4 after a pick-up at
        // step 3 restarts at step 3.
        if (k > 1 && sequencer.step[k - 1].step_type == 2)
            --seq_step;
        seq_rep_mode = true;
        seq_pgm_step = seq_state::next_step;
        break;
    case 2: // SKIP
        // A status above 0 becomes the workpiece verdict, which makes the workpiece not good.
        if (seq_step_result > 0)
            seq_result = seq_step_result;
        seq_error_step = k;
        ++seq_step;
        seq_rep_mode = false;
        seq_pgm_step = seq_state::next_step;
        break;
    default: // EXIT
        if (seq_step_result > 0)
            seq_result = seq_step_result;
        seq_error_step = k;
        seq_rep_mode = false;
        seq_pgm_step = seq_state::workpiece_end;
        break;
    }
}

void SequencerMachine::other_step()
{
    set_vacuum(false);
    box_.set_led(9, seq_led::green);
    box_.set_led(10, seq_led::red);
    box_.set_led(11, seq_led::off);
    // seq_ok_result is set to waiting before the OK and NG buttons appear, so an earlier answer
    // cannot pass this step.
    seq_ok_result = 255;
    page_->set_ok_ng_visible(true);
    seq_rep_mode = false;
    seq_pgm_step = seq_state::wait_answer;
}

void SequencerMachine::wait_input_step(bool scan)
{
    set_vacuum(false);
    for (int led = 9; led <= 11; ++led)
        box_.set_led(led, seq_led::yellow);
    seq_ok_result = 255;
    page_->set_ok_ng_visible(false);
    seq_rep_mode = false;
    // A scan step raises seq_scan_required; take_scan clears it when the scan arrives.
    if (scan)
        seq_scan_required = true;
    seq_pgm_step = scan ? seq_state::wait_scan : seq_state::wait_input_bit;
}

// An other, wait-input or scan step ends good.
void SequencerMachine::step_confirmed(int next)
{
    keys_off();
    page_->set_ok_ng_visible(false);
    grid_step(messages_[720], seq_colours::light_green);
    ::add_seq_other_result(seq_results, seq_step, true, current_step().step_name, tool_.now());
    ++seq_step;
    seq_pgm_step = next;
}

// ---- Checks and outputs ----

bool SequencerMachine::bit_pattern_holds() const
{
    const int wanted = current_step().bit;
    // The pattern holds only when the wanted holder is empty and all seven others are full: wanted
    // 2 passes with holder 2 empty and holders 0, 1 and 3 to 7 full.
    for (int i = 0; i < 8; ++i)
        if (box_.holder_full(i) == (i == wanted))
            return false;
    return true;
}

void SequencerMachine::show_bit_pattern()
{
    const int wanted = current_step().bit;
    bool wrong_out = false;
    // The wanted holder shows green, an empty wrong holder red, and full ones dark; message 723
    // appears when another holder is empty, otherwise 724.
    for (int i = 0; i < 8; ++i) {
        if (i == wanted) {
            box_.set_led(i, seq_led::green, true);
        } else if (!box_.holder_full(i)) {
            box_.set_led(i, seq_led::red, true);
            wrong_out = true;
        } else {
            box_.set_led(i, seq_led::off);
        }
    }
    dialogs_.show_bit_message(messages_[wrong_out ? 723 : 724], QString());
}

bool SequencerMachine::position_right()
{
    const seq_step_type &st = current_step();
    const bool left = box_.left_arm();
    const int tx = left ? st.pos_xl : st.pos_xr;
    const int ty = left ? st.pos_yl : st.pos_yr;
    // Without check_pos the position always counts as right; otherwise the arm's distance to the
    // target for the side left_arm names must be below pos_tol.
    const bool right = !st.check_pos || seq_arm_distance(box_.arm_x(), box_.arm_y(), tx, ty) < st.pos_tol;
    const uint32_t active = right ? seq_colours::lime : seq_colours::red;
    // Only the side in use is coloured, lime when in place and red when not; the other side stays
    // white.
    labels_.left_colour = left ? active : seq_colours::white;
    labels_.right_colour = left ? seq_colours::white : active;
    return right;
}

void SequencerMachine::circle(uint32_t colour)
{
    const seq_step_type &st = current_step();
    if (st.circle)
        page_->draw_circle({true, st.circlesize, st.circlex, st.circley}, colour);
}

void SequencerMachine::grid_step(const QString &result, uint32_t colour)
{
    const int k = seq_step;
    // Each step owns three columns from 5 (name, result, time): step 1 uses 5 to 7, step 3 uses 11
    // to 13.
    const int col = 5 + 3 * (k - 1);
    grid_.set_cell(row(), col, current_step().step_name);
    grid_.set_cell(row(), col + 1, result, colour);
    grid_.set_cell(row(), col + 2, gridTime(tool_.now()));
}

void SequencerMachine::keys_off()
{
    for (int led = 9; led <= 11; ++led)
        box_.set_led(led, seq_led::off);
}

void SequencerMachine::set_output_bits(int set, int clear)
{
    // Clear is applied before set, so a bit in both masks ends up set.
    box_.set_outputs((box_.outputs() & ~clear) | set);
}

void SequencerMachine::set_vacuum(bool on)
{
    set_output_bits(on ? IOBOX_VACUUM : 0, on ? 0 : IOBOX_VACUUM);
}
