#pragma once
// What the link, the result road, the curves, the I/O box and the window's
// start-up need from the sequencer.
#include <QString>

struct AutoSaveContext;
struct result_record;

class Sequencer {
public:
    virtual ~Sequencer() = default;

    // Start-up: the sequencer page's controls (gb_seq1..gb_seq3, bt_seq_ok and bt_seq_ng exist).
    virtual void build_sequencer_controls() = 0;
    // One state of the workpiece cycle, on every 11th 5 ms tick.
    virtual void manage_sequencer() = 0;
    // Connect: a running sequence stops.
    virtual void seq_stop_request() = 0;
    // A sequence runs.
    virtual bool seq_started() const = 0;
    // A result frame while a sequence runs: the step's record and its result text.
    virtual void add_seq_screw_result(const result_record &record, const QString &result_text) = 0;
    // The automatic curve save of a sequence step: seq_started, the step's
    // result received, first identifier, screwdriver serial, step and time.
    virtual void sequence_context(AutoSaveContext &context) = 0;

    // I/O box key edges, in the box's order. Each press happens only while
    // its dialog is shown and the button is enabled.
    virtual void press_retry() = 0;          // form_seq_error RETRY (key 0)
    virtual void press_skip() = 0;           // form_seq_error SKIP (key 1)
    virtual void press_exit() = 0;           // form_seq_error EXIT (key 2)
    virtual void press_remove_part_ok() = 0; // form_seq_confirm OK (key 0)
    // The answer of an other step: 255 waiting, 0 OK, 1 NG.
    virtual int seq_ok_result() const = 0;
    virtual void set_seq_ok_result(int result) = 0;

    // The sequence file it runs; empty when none.
    virtual QString sequencer_filename() const = 0;
    // Runs this file from now on (the editor loaded it): false when it
    // cannot be read.
    virtual bool load_sequence(const QString &file_name) = 0;
};
