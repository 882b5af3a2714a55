#pragma once
// The sequencer's state machine: a run of workpieces, each with its
// identifiers, check-log test, steps and verdict. One call of
// manage_sequencer carries out the page frame and at most one state; the
// 5 ms tick calls it on every 11th tick. While a modal question it asked is
// open, the calls do nothing; a state that needs the answer (the step error,
// the workpiece end's part removal) runs again once it is there.
#include "app/messages.h"
#include "link/drop_files.h"
#include "link/iobox_state.h"
#include "link/result_frame.h"
#include "sequencer/seq_grid_model.h"
#include "sequencer/seq_model.h"
#include "sequencer/seq_result.h"
#include "sequencer/sequencer_ports.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <functional>

// State numbers of the machine.
namespace seq_state {
enum : int {
    start = 0,
    ask_quantity = 1,
    wait_quantity = 2,
    begin_run = 3,
    begin_workpieces = 10,
    wait_params = 12,
    next_workpiece = 15,
    identifier_turn = 17,
    wait_identifier = 18,
    next_step = 20,
    show_step = 30,
    screw_bit_check = 100,
    screw_bit_ok = 102,
    screw_program = 104,
    screw_position = 110,
    screw_wait_result = 120,
    screw_wait_curve = 125,
    screw_good = 130,
    screw_failed = 150,
    ask_pin = 155,
    wait_pin = 156,
    step_error = 160,
    other_step = 200,
    wait_answer = 210,
    other_ok = 220,
    other_ng = 250,
    pickup_bit_check = 300,
    pickup_bit_ok = 302,
    pickup_position = 310,
    wait_input = 400,
    wait_input_bit = 410,
    input_done = 420,
    scan_step = 500,
    wait_scan = 510,
    scan_done = 520,
    workpiece_end = 900,
    run_end = 1000,
};
}

class SequencerMachine {
public:
    SequencerMachine(const MessageTable &messages, SequencerDialogs &dialogs, SequencerPage &page,
                     SequencerBox &box, SequencerTool &tool);

    // The page the machine shows on from now on (its windows may be built
    // after the machine).
    void set_page(SequencerPage &page) { page_ = &page; }

    // One call: the page frame, then the current state, then the requests.
    void manage_sequencer();

    // Reads the sequence file into the run's sequence and resets the page.
    // A missing file shows the message and keeps the loaded sequence; an
    // unreadable one shows why. True when a file was read.
    bool load_sequence(const QString &file_name);
    // The page reset that every load ends with, also after a cancel.
    void reset_page();

    // The page's buttons.
    void btnSeqPlayClick();
    void btnSeqstopClick();
    void bt_seq_okClick() { seq_ok_result = 0; }
    void bt_seq_ngClick() { seq_ok_result = 1; }

    // A result frame arrived while a sequence runs. Only a tightening's
    // frame counts for the step: an unscrewing (program from 257 on) would
    // let the step be judged before its tightening.
    void add_seq_screw_result(const result_record &rec, const QString &result_text);
    // What the automatic curve save names a sequence's curve after.
    void sequence_context(AutoSaveContext &ctx) const;

    // A scan step waits for a scan; the dispatcher hands it over.
    bool scan_required() const { return seq_scan_required; }
    void take_scan(const QString &scan);

    bool started() const { return seq_started; }
    const seq_grid_model &grid() const { return grid_; }
    seq_grid_model &grid() { return grid_; }

    // The run's sequence and its files.
    seq_type sequencer;
    QString sequencer_filename;
    QString sequencer_file_path;

    // Run state.
    int seq_pgm_step = seq_state::start;
    bool seq_started = false;
    bool last_seq_started = true;
    bool seq_has_run = false; // a run has started since the program did
    bool seq_start_request = false;
    bool seq_stop_request = false;
    int seq_step = 0;
    int seq_scan_count = 0;
    std::array<QString, seq_type::max_scans + 1> seq_id;
    int seq_rated = 0;
    int seq_total = 0, seq_good = 0, seq_ng = 0;
    int seq_result = 0;
    int seq_step_result = 0;
    int seq_error_step = 0;
    bool seq_rep_mode = false;
    bool seq_scan_required = false;
    QString seq_scan;
    int seq_ok_result = 255; // answer of an other step: 255 waiting, 0 OK, 1 NG
    int step_retries = 0;
    bool seq_result_received = false;
    int seq_program_no = 0;
    seq_result_type seq_results;

private:
    void frame();
    seq_grid_texts grid_texts() const;
    // Before the first run the grid shows the loaded sequence's column
    // titles over no rows, rather than an empty box.
    void show_grid_titles();
    void run_state();
    void serve_requests();

    // Run and workpiece.
    void ask_quantity();
    void begin_run();
    int rated_by_quantity_rule();
    void begin_workpieces();
    void next_workpiece();
    void identifier_turn();
    void wait_identifier();
    bool check_log_passes();
    void next_step();
    void workpiece_end();
    void show_verdict();

    // Steps.
    void show_step();
    void screw_bit_check();
    void bit_ok();
    void screw_program();
    void screw_position();
    void screw_wait_result();
    void screw_good();
    void step_error();
    void other_step();
    void wait_input_step(bool scan);
    void step_confirmed(int next);

    // Asks a modal question; true when it was answered at once. Otherwise
    // the asking state is left as it is, to act on the answer when it runs
    // again (answer_due_).
    bool ask(const std::function<void()> &question);

    // Checks shared by the steps.
    bool bit_pattern_holds() const;
    void show_bit_pattern();
    bool position_right();
    void circle(uint32_t colour);
    void grid_step(const QString &result, uint32_t colour);
    void keys_off();
    void set_output_bits(int set, int clear);
    void set_vacuum(bool on);
    const seq_step_type &current_step() const;
    int row() const { return seq_total + 1; }

    const MessageTable &messages_;
    SequencerDialogs &dialogs_;
    SequencerPage *page_;
    SequencerBox &box_;
    SequencerTool &tool_;
    seq_grid_model grid_;
    seq_page_labels labels_;
    seq_page_labels shown_labels_;
    bool labels_shown_ = false;
    bool answer_due_ = false; // the current state asked; its answer is there now
    QDateTime workpiece_end_; // when the current workpiece ended
};
