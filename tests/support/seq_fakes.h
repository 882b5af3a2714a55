/*
 * Provides recording fakes of the four interfaces the sequencer machine talks to: dialogs, page,
 * I/O box and tool. Each override stores what the machine passed into a public field or list, and
 * answers from public fields that a test sets beforehand. Queued answers in deques are used one
 * per showing and fall back to an empty string or 0 once they run out. A modal question stays open
 * only while hold_questions is set; it is counted in open_questions until answer_questions()
 * resets the count.
 */
#pragma once
// Plain stand-ins for the sequencer's partners, so its state machine runs
// without windows, a controller or an I/O box. Dialogs answer at once with
// the answers a test queued, or hold their modal questions open until the
// test answers them.
#include "sequencer/sequencer_machine.h"

#include <QStringList>

#include <array>
#include <deque>

// Every *_visible query returns false, so each input counts as closed right after its show_* call,
// holding whatever answer was taken from the queue.
struct FakeSeqDialogs : SequencerDialogs {
    // Quantity.
    bool count_shown = false;
    // What count_ok() returns; the machine may overwrite it through set_count_ok().
    bool count_ok_result = true;
    int count_answer = 1;
    // Identifiers, PINs and step-error choices, taken one per showing.
    std::deque<QString> id_answers;
    // The name passed to each show_id_input call, in order.
    QStringList id_prompts;
    QString id;
    std::deque<QString> pin_answers;
    QString pin;
    int pins_asked = 0;
    std::deque<int> error_choices;
    int error_choice = 0;
    // The retry_enabled flag of each ask_step_error call, in order.
    QList<bool> retry_offered;
    int remove_part_shown = 0;
    QStringList bit_messages;
    bool bit_message_visible = false;
    QStringList boxes;   // question and plain boxes
    QStringList notices; // non-modal
    // While set, a modal question stays open until answer_questions().
    bool hold_questions = false;
    // Counts the question, plain, step-error and remove-part boxes shown while hold_questions was
    // set; question_open() is true while it is above 0.
    int open_questions = 0;
    void answer_questions() { open_questions = 0; }

    void show_count() override { count_shown = true; }
    bool count_visible() const override { return false; }
    bool count_ok() const override { return count_ok_result; }
    void set_count_ok(bool ok) override { count_ok_result = ok; }
    int count_number() const override { return count_answer; }

    void show_id_input(const QString &name) override
    {
        id_prompts << name;
        // With no answer queued, the id is empty. The deque is checked before front(), so an empty
        // queue is never read.
        id = id_answers.empty() ? QString() : id_answers.front();
        if (!id_answers.empty())
            id_answers.pop_front();
    }
    bool id_input_visible() const override { return false; }
    QString id_input_id() const override { return id; }
    void set_id_input_id(const QString &text) override { id = text; }

    void show_pin() override
    {
        ++pins_asked;
        pin = pin_answers.empty() ? QString() : pin_answers.front();
        if (!pin_answers.empty())
            pin_answers.pop_front();
    }
    bool pin_visible() const override { return false; }
    QString pin_text() const override { return pin; }

    void ask_step_error(bool retry_enabled) override
    {
        retry_offered << retry_enabled;
        // Choice 0 when nothing is queued.
        error_choice = error_choices.empty() ? 0 : error_choices.front();
        if (!error_choices.empty())
            error_choices.pop_front();
        asked();
    }
    int step_error_choice() const override { return error_choice; }
    void ask_remove_part() override
    {
        ++remove_part_shown;
        asked();
    }
    void show_bit_message(const QString &label1, const QString &) override
    {
        // Only the first label is recorded.
        bit_messages << label1;
        bit_message_visible = true;
    }
    void close_bit_message() override { bit_message_visible = false; }
    void question_box(const QString &text) override
    {
        boxes << text;
        asked();
    }
    void plain_box(const QString &text) override
    {
        boxes << text;
        asked();
    }
    bool question_open() const override { return open_questions > 0; }
    void notice(const QString &text) override { notices << text; }

private:
    // Shared by every modal box. It counts an open question only while hold_questions is set;
    // otherwise the box counts as answered at once.
    void asked()
    {
        if (hold_questions)
            ++open_questions;
    }
};

// Keeps the last labels and first picture, counts how often labels were shown, and appends every
// step view, circle colour and verdict text in order.
struct FakeSeqPage : SequencerPage {
    seq_page_labels labels;
    int labels_shown = 0;
    bool mirrors = false;
    bool running = false;
    bool ok_ng = false;
    QString first_picture;
    QList<seq_step_view> steps;
    QList<uint32_t> circles;
    QStringList verdicts;

    void show_labels(const seq_page_labels &l) override
    {
        labels = l;
        ++labels_shown;
    }
    void mirror_result_label(bool mirror) override { mirrors = mirror; }
    void set_buttons_running(bool r) override { running = r; }
    void set_ok_ng_visible(bool v) override { ok_ng = v; }
    bool ok_ng_visible() const override { return ok_ng; }
    void show_first_picture(const QString &p) override { first_picture = p; }
    void show_step(const seq_step_view &v) override { steps << v; }
    // The circle's geometry is dropped; only its colour is kept.
    void draw_circle(const seq_circle &, uint32_t colour) override { circles << colour; }
    void show_verdict(const QString &text, uint32_t) override { verdicts << text; }
};

// Starts with all eight holders full, the arm at 0,0 on the left side, no inputs or outputs, and
// every LED off.
struct FakeSeqBox : SequencerBox {
    std::array<bool, 8> holders{true, true, true, true, true, true, true, true};
    int x = 0, y = 0;
    bool left = true;
    int in = 0;
    int out = 0;
    struct Led {
        seq_led colour = seq_led::off;
        bool blink = false;
    };
    std::array<Led, 12> leds{};

    // h must be 0 to 7, the size of holders.
    bool holder_full(int h) const override { return holders[size_t(h)]; }
    int arm_x() const override { return x; }
    int arm_y() const override { return y; }
    bool left_arm() const override { return left; }
    int inputs() const override { return in; }
    int outputs() const override { return out; }
    void set_outputs(int o) override { out = o; }
    // led must be 0 to 11, the size of leds.
    void set_led(int led, seq_led colour, bool blink) override { leds[size_t(led)] = {colour, blink}; }
};

// Starts with status 255, 16 programs, the curve already saved, and a fixed serial, user and
// clock, so the values the machine writes are the same on every run.
struct FakeSeqTool : SequencerTool {
    int inhibit = 0;
    QList<int> inhibits; // every value set, in order
    int status = 255;
    int program = 0;
    int programs = 16;
    QList<int> selected;
    int starts = 0;
    int captures = 0;
    bool saved = true;
    bool hold_curve = false; // a finished curve waits to be saved
    QStringList param_requests;
    // Set by request_params and never cleared here; a test clears it to finish the pending
    // request.
    bool params_pending = false;
    // qr_field(k) reads fields[k], so k must be 0 to 20.
    std::array<QString, 21> fields;
    QString serial = QStringLiteral("S0815");
    seq_log_settings log;
    bool enabled = true;
    QDateTime clock = QDateTime(QDate(2024, 3, 5), QTime(10, 45, 0));

    int start_inhibit() const override { return inhibit; }
    void set_start_inhibit(int v) override
    {
        inhibit = v;
        inhibits << v;
    }
    int screw_result() const override { return status; }
    int global_program_no() const override { return program; }
    int program_count() const override { return programs; }
    void select_program(int i) override { selected << i; }
    void start_tool() override { ++starts; }
    void start_curve_capture() override { ++captures; }
    bool graph_saved() const override { return saved; }
    // Without a pending curve the transmitter reports "saved" at once.
    void clear_graph_saved() override { saved = !hold_curve; }
    void request_params(const QString &f) override
    {
        param_requests << f;
        params_pending = true;
    }
    bool params_request_pending() const override { return params_pending; }
    QString qr_field(int k) const override { return fields[size_t(k)]; }
    QString sensor_serial() const override { return serial; }
    QString sensor_type() const override { return QStringLiteral("QX"); }
    QString user_name() const override { return QStringLiteral("anna"); }
    seq_log_settings log_settings() const override { return log; }
    bool sequencer_enabled() const override { return enabled; }
    QDateTime now() const override { return clock; }
};
