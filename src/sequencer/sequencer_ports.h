#pragma once
// What the sequencer's state machine needs from the rest of the program, one
// small interface per partner: the operator dialogs, the sequencer page, the
// I/O box and the tool with its controller. The windows implement them; the
// tests run the machine against plain fakes.
#include "sequencer/seq_result.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

// Colours as 0xRRGGBB.
namespace seq_colours {
constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t black = 0x000000;
constexpr uint32_t yellow = 0xFFFF00;
constexpr uint32_t lime = 0x00FF00;
constexpr uint32_t red = 0xFF0000;
constexpr uint32_t light_green = 0x80FF80;
constexpr uint32_t light_red = 0xFF8080;
} // namespace seq_colours

// A colour stored as a Windows colour value (0x00BBGGRR), as 0xRRGGBB.
constexpr uint32_t rgb_from_windows_colour(int bgr)
{
    const uint32_t v = uint32_t(bgr);
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

// Dialogs the machine opens. The quantity, identifier and PIN dialogs are
// non-modal and polled. The step error and remove-part dialogs and the boxes
// are modal questions, asked without waiting for the answer: the window
// shows them once the tick that asked has returned (the link goes on beneath
// them), and the machine does nothing while one is open (question_open)
// until the operator (a button, a box key or a scan) has answered it.
class SequencerDialogs {
public:
    virtual ~SequencerDialogs() = default;

    // Quantity: shown with an empty field; OK stores the number.
    virtual void show_count() = 0;
    virtual bool count_visible() const = 0;
    virtual bool count_ok() const = 0;
    virtual void set_count_ok(bool ok) = 0;
    virtual int count_number() const = 0;

    // Identifier: shown with an empty field and the identifier's name.
    virtual void show_id_input(const QString &name) = 0;
    virtual bool id_input_visible() const = 0;
    virtual QString id_input_id() const = 0;
    virtual void set_id_input_id(const QString &id) = 0;

    // Supervisor PIN: shown with an empty field.
    virtual void show_pin() = 0;
    virtual bool pin_visible() const = 0;
    virtual QString pin_text() const = 0;

    // Step error, RETRY offered when retry_enabled; once answered,
    // step_error_choice is 1 RETRY, 2 SKIP, 0 EXIT.
    virtual void ask_step_error(bool retry_enabled) = 0;
    virtual int step_error_choice() const = 0;
    // Remove the part: answered by OK.
    virtual void ask_remove_part() = 0;

    // The bit-check message window.
    virtual void show_bit_message(const QString &label1, const QString &label2) = 0;
    virtual void close_bit_message() = 0;

    // A modal box with the question icon and OK.
    virtual void question_box(const QString &text) = 0;
    // A plain modal box.
    virtual void plain_box(const QString &text) = 0;
    // A question above waits for its answer.
    virtual bool question_open() const = 0;
    // A notice that does not hold the machine (non-modal).
    virtual void notice(const QString &text) = 0;
};

// The labels of the sequencer page, composed by the machine; the page shows
// what changed.
struct seq_page_labels {
    QString rated, count, good, ng;
    QString productname, productno;
    QString status;
    uint32_t status_colour = seq_colours::white;
    QString step, step_total, stepname;
    QString id_name1 = QStringLiteral("ID"), id1; // Label28, xlb_seq_id
    bool scan1_visible = false, scan2_visible = false;
    QString id_name2, id2, id_name3, id3; // lb_scan1/xlb_scan1, lb_scan2/xlb_scan2
    QString bit = QStringLiteral("-");
    QString xl = QStringLiteral("-"), yl = QStringLiteral("-"), xr = QStringLiteral("-"),
            yr = QStringLiteral("-");
    uint32_t left_colour = seq_colours::white, right_colour = seq_colours::white;

    bool operator==(const seq_page_labels &) const = default;
};

// The part-in-work circle in the 600 x 244 picture space.
struct seq_circle {
    bool on = false;
    int size = 30, x = 300, y = 144;
    bool operator==(const seq_circle &) const = default;
};

// The circle's box and pen on a picture of width x height pixels.
struct seq_circle_box {
    int left = 0, top = 0, right = 0, bottom = 0, pen = 1;
};
seq_circle_box seq_circle_geometry(const seq_circle &c, int width, int height);

// Distance of the arm from a target, rounded to whole box units.
int seq_arm_distance(int x, int y, int target_x, int target_y);

// What a step shows: picture 1 (unless the previous one is kept) with its
// circle, and view 2 as a picture or an RTF text. Files are full names.
struct seq_step_view {
    bool load_picture1 = true;
    QString picture1;
    seq_circle circle;
    uint32_t circle_colour = seq_colours::yellow;
    bool use_picture2 = false;
    QString picture2;
    QString rtf;
    bool operator==(const seq_step_view &) const = default;
};

// The sequencer page. A picture or text that cannot be loaded shows white or
// empty; the run goes on.
class SequencerPage {
public:
    virtual ~SequencerPage() = default;
    virtual void show_labels(const seq_page_labels &labels) = 0;
    // The screwdriver status label copies the main result label (true) or is
    // emptied, white with black text (false).
    virtual void mirror_result_label(bool mirror) = 0;
    // Play, stop, load and edit buttons for a running or an idle sequencer.
    virtual void set_buttons_running(bool running) = 0;
    // The OK and N.G. buttons of an other step.
    virtual void set_ok_ng_visible(bool visible) = 0;
    virtual bool ok_ng_visible() const = 0;
    // A freshly loaded sequence: picture 1 of step 1, view 2 an empty text.
    virtual void show_first_picture(const QString &picture1) = 0;
    virtual void show_step(const seq_step_view &view) = 0;
    // Draws the circle over the picture that is shown.
    virtual void draw_circle(const seq_circle &circle, uint32_t colour) = 0;
    // The workpiece's verdict in view 2.
    virtual void show_verdict(const QString &text, uint32_t colour) = 0;
};

// No page (yet): nothing is shown.
class NoSequencerPage final : public SequencerPage {
public:
    void show_labels(const seq_page_labels &) override {}
    void mirror_result_label(bool) override {}
    void set_buttons_running(bool) override {}
    void set_ok_ng_visible(bool) override {}
    bool ok_ng_visible() const override { return false; }
    void show_first_picture(const QString &) override {}
    void show_step(const seq_step_view &) override {}
    void draw_circle(const seq_circle &, uint32_t) override {}
    void show_verdict(const QString &, uint32_t) override {}
};

// LED colours of the I/O box.
enum class seq_led { off, red, green, blue, yellow };

// The I/O box: holders, arm, inputs, outputs and LEDs.
class SequencerBox {
public:
    virtual ~SequencerBox() = default;
    virtual bool holder_full(int holder) const = 0; // 0..7
    virtual int arm_x() const = 0;
    virtual int arm_y() const = 0;
    virtual bool left_arm() const = 0;
    virtual int inputs() const = 0;
    virtual int outputs() const = 0;
    virtual void set_outputs(int outputs) = 0;
    // LEDs 0..7 beside the holders, 8 the workpiece, 9..11 beside the keys.
    virtual void set_led(int led, seq_led colour, bool blink = false) = 0;
};

// The tool, its controller and the program parts the run relies on.
class SequencerTool {
public:
    virtual ~SequencerTool() = default;
    virtual int start_inhibit() const = 0;
    virtual void set_start_inhibit(int value) = 0;
    // Last status answer: 0 running, 1 OK, other failure codes, 255 none yet.
    virtual int screw_result() const = 0;
    virtual int global_program_no() const = 0;
    // Programs the program choice lists; select_program takes an index below.
    virtual int program_count() const = 0;
    virtual void select_program(int index) = 0;
    virtual void start_tool() = 0;
    virtual void start_curve_capture() = 0;
    // The finished curve has been saved (or nothing was pending).
    virtual bool graph_saved() const = 0;
    virtual void clear_graph_saved() = 0;
    // Parameter-file load into the controller.
    virtual void request_params(const QString &file_name) = 0;
    virtual bool params_request_pending() const = 0;
    // Field k (1..20) of the last parsed scan.
    virtual QString qr_field(int k) const = 0;
    virtual QString sensor_serial() const = 0;
    virtual QString sensor_type() const = 0;
    virtual QString user_name() const = 0;
    virtual seq_log_settings log_settings() const = 0;
    virtual bool sequencer_enabled() const = 0;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
};
