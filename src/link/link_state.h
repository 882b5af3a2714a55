#pragma once
// Run-time state of the controller link, owned by the main window.
#include "link/command_ring.h"
#include "link/receive_buffer.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

class LinkPorts;
class LinkReports;
class LiveCurves;
class ParamAnswers;
class StatusAndResults;

struct LinkState {
    LinkState();

    // Clocks: a monotonic one for the answer time-out, the wall clock for the
    // controller-clock comparison. Tests replace them.
    std::function<qint64()> monotonic_ms;
    std::function<QDateTime()> pc_time;

    // Where commands go and whom the link reports to; Unwired until the
    // wiring connects them (src/app/ui/form1_wiring.cpp).
    LinkPorts *ports;
    LinkReports *reports;
    ParamAnswers *param_answers; // "PG", "CG", "BG"
    StatusAndResults *results;   // status answers, result frames
    LiveCurves *curves;          // live samples and the curves' transmitter duties

    // Command ring and transmitter.
    CommandRing ring;
    bool transmit_queue_empty = true;
    QByteArray last_out_cmd;
    qint64 last_out_time = 0; // monotonic_ms of the last send
    int last_out_error_count = 0;
    int timer_status = 0; // 0 ready to send, 10 awaiting an answer
    bool stxdataset_received = true;
    bool timer1_enabled = false;
    // A controller is connected: from a successful connect to the
    // disconnect, exactly while the transmitter runs. Whatever asks
    // whether the program is connected asks here.
    bool connected() const { return timer1_enabled; }
    int file_io_delay = 0;

    // Receive buffers; appended by the transports, cut by the splitter.
    ReceiveBuffer inbuffer;
    ReceiveBuffer graph_buffer;
    ReceiveBuffer results_buffer;

    // Status-bar panel 3: " " poll queued, ">" other command, "E" time-out.
    QString status_panel3;
    // Status-bar panel 4: "Firmware: ..." after a version answer.
    QString status_panel4;

    // Answers of the link itself.
    QString xlb_serial;
    // This connection's serial answer has come; its serial number, blank
    // or not, names the daily result log from then on.
    bool serial_answered = false;
    QString xlb_ctr_serial;
    int counter_total = 0, counter_ok = 0, counter_bad = 0, counter_unscrew = 0, counter_system_error = 0;
    QString firmware_version;
    QString controller_firmware = QStringLiteral("-");
    bool controller_connect = false;
    int firmware_main = 0, firmware_sub = 0, firmware_sub_sub = 0, firmware_decimal = 0;
    int num_of_programs = 0, num_of_steps = 0;
    int act_edit_program = 0, act_run_program = 0;
    // Controller clock texts and drift figures (64-bit: a controller clock
    // that reads 0 puts the difference far beyond 32 bits).
    QString lb_date, lb_time, lb_diffsec, lb_runtime, lb_diffticks, lb_deviation, lb_set_date, lb_set_time;
    qint64 time_diffticks = 0;
    // The controller clock's last digits and what they were read as.
    bool clock_read = false;
    QByteArray clock_digits;
    QDateTime clock_controller_time;
    qint64 time_deviation = 0;
    QDateTime time_reference; // invalid until a "TR" answer: counts as time 0

    // Requests that an acknowledgment clears.
    bool counter_clear_request = false, counter_clear_sent = false;
    bool param_save_request = false, param_save_request_processed = false;
    bool calib_param_save_request = false, calib_param_save_request_processed = false;
    // The clear waits for the acknowledgment of its own "EC": the link runs
    // on beneath the error window, and the operator's answer may come while
    // another command's acknowledgment is on its way.
    bool error_clear_request = false, error_clear_sent = false;
    bool set_io_request = false;
    int digital_in = 0, digital_in_changed = 0;

    // Start inhibit (bit 0 start, bit 1 unscrew) and the 5 ms tick's counter.
    int start_inhibit = 0, old_start_inhibit = 0;
    int time_counter = 0;
};

// Frames the command text and queues it (callable at any time).
void add_cmd(LinkState &s, const QByteArray &text);
// Queues "DS" + the start inhibit when it differs from the value last
// queued (the 5 ms tick, and a start that must not overtake a release).
void queue_start_inhibit(LinkState &s);
// Next framed command or the empty string; used by the transmitter only.
QByteArray get_cmd(LinkState &s);
