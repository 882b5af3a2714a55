/*
 * Timer2Timer steps the test stand first. While a load is requested it hands the tick to
 * get_params; otherwise it runs write-back, one-shot requests and status polling, in that order.
 * Every step except the test stand checks transmit_queue_empty before it queues a command, so a
 * step that queues something holds back the steps after it. Each parameter's original_value or
 * original_text holds what was last sent, and it is compared with what the window shows.
 */
#include "link/cyclic_generator.h"

#include "common/str_convert.h"
#include "common/win1252.h"
#include "link/frames.h"
#include "link/param_loader.h"
#include "link/param_reports.h"

namespace {

QByteArray h4(int v)
{
    return frames::hex(v, 4);
}

QByteArray h8(int32_t v)
{
    return frames::hex(v, 8);
}

// The command head is built only for a value that changed: the write-back
// looks at every parameter on every tick.
template <class Head> bool write_value(LinkState &link, Param_t &q, Head head)
{
    // Nothing is sent while the queue is busy or while the value still equals what was last sent.
    if (!link.transmit_queue_empty || q.Value == q.original_value)
        return false;
    add_cmd(link, head() + h8(q.Value));
    // Recording the sent value stops the same value from being sent again on the next look.
    q.original_value = q.Value;
    return true;
}

// The text is padded in the table itself, so afterwards both texts match.
template <class Head> bool write_text(LinkState &link, Param_t &q, Head head, int len)
{
    if (!link.transmit_queue_empty || q.text == q.original_text)
        return false;
    if (q.text.size() < len)
        q.text = q.text.leftJustified(len, u' ');
    add_cmd(link, head() + toWin1252(q.text.left(len)));
    q.original_text = q.text;
    return true;
}

// Leading whole number of a text ("12 rundowns" gives 12), 0 without one.
int leading_number(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128)
        ++i;
    // Only ASCII digits count, and at most nine are read, so the number stays within int. For
    // example, "12 rundowns" gives i = 2 and reads "12".
    return i == 0 ? 0 : str2int(text.left(std::min<qsizetype>(i, 9)));
}

} // namespace

void teststand_step(LinkState &link, ParamState &p)
{
    GeneratorState &g = p.generator;
    const TestStandInputs in = p.window->teststand_inputs();
    // An inactive stand goes back to state 0 with a zero count, so that switching it on again
    // starts afresh.
    if (!in.active) {
        g.teststand_status = 0;
        g.teststand_rundowns = 0;
        return;
    }
    // The pause text is in seconds: "1.5" gives 1500 ms.
    const qint64 pause_ms = qint64(str2float(in.pausetime) * 1000);
    const qint64 now = link.monotonic_ms();
    // State 0 starts a run; 10 waits for yellow and 20 for lime; 30 stamps the time; 40 waits out
    // the pause, then goes to 50, which queues G20000, or back to 0. States 60 to 90 repeat the
    // same wait for that second run.
    switch (g.teststand_status) {
    case 0:
        // Once the count is reached, nothing is queued, but the state still moves to 10 and waits
        // there for yellow.
        if (g.teststand_rundowns < leading_number(in.rundowns)) {
            ++g.teststand_rundowns;
            add_cmd(link, "G1" + h4(in.program_index));
        }
        g.teststand_status = 10;
        break;
    case 10:
    case 60:
        if (g.rlabel1 == RundownLabel::yellow)
            g.teststand_status += 10;
        break;
    case 20:
    case 70:
        if (g.rlabel1 == RundownLabel::lime)
            g.teststand_status += 10;
        break;
    case 30:
    case 80:
        g.teststand_delay = now;
        g.teststand_status += 10;
        break;
    case 40:
        if (now - g.teststand_delay > pause_ms)
            g.teststand_status = in.screw_unscrew ? 50 : 0;
        break;
    case 50:
        add_cmd(link, "G20000");
        g.teststand_status = 60;
        break;
    case 90:
        if (now - g.teststand_delay > pause_ms)
            g.teststand_status = 0;
        break;
    // An unknown state starts over at 0.
    default:
        g.teststand_status = 0;
        break;
    }
}

bool write_back_step(LinkState &link, ParamState &p)
{
    // Every write needs an idle queue and queueing one makes it busy, so a
    // busy queue means there is nothing to look at.
    if (!link.transmit_queue_empty)
        return false;
    const int prog = link.act_edit_program;
    // The clamp keeps step_params indexing in range whatever num_of_steps holds.
    const int steps = std::clamp(link.num_of_steps, 0, STEP_COUNT);
    // Nothing was changed since a look found every entry as the controller
    // has it.
    if (!p.write_back_due && steps == p.write_back_steps)
        return false;
    auto program_head = [prog](int n) { return [prog, n] { return "PS" + h4(prog) + "FFFF" + h4(n); }; };
    auto table_head = [](const char *cmd, int n) { return [cmd, n] { return cmd + h4(n); }; };
    bool queued = false;
    // Numeric parameters run below FIRST_TEXT_PARAM in all four tables; text parameters exist only
    // in the program and calibration tables.
    for (int n = 0; n < FIRST_TEXT_PARAM; ++n) {
        const size_t i = size_t(n);
        queued |= write_value(link, p.program_params[i], program_head(n));
        for (int k = 0; k < steps; ++k)
            queued |= write_value(link, p.step_params[size_t(k)][i],
                                  [prog, k, n] { return "PS" + h4(prog) + h4(k) + h4(n); });
        queued |= write_value(link, p.basic_params[i], table_head("BS", n));
        queued |= write_value(link, p.calib_params[i], table_head("CS", n));
    }
    for (int n = FIRST_TEXT_PARAM; n <= LAST_TEXT_PARAM; ++n) {
        const size_t i = size_t(n);
        queued |= write_text(link, p.program_params[i], program_head(n), PROGRAM_TEXT_LENGTH);
        queued |= write_text(link, p.calib_params[i], table_head("CS", n), CALIB_TEXT_LENGTH);
    }
    // One write per look: the others, if any, wait for the next.
    if (!queued) {
        // Only a pass that queued nothing clears the due flag and records the step count it
        // covered.
        p.write_back_due = false;
        p.write_back_steps = steps;
    }
    return queued;
}

void one_shot_requests(LinkState &link, ParamState &p)
{
    // Each request checks the queue on its own; this code only sets the sent or processed flags
    // and leaves the request flags alone.
    if (link.transmit_queue_empty && link.error_clear_request) {
        add_cmd(link, "EC");
        link.error_clear_sent = true;
    }
    if (link.transmit_queue_empty && link.param_save_request) {
        add_cmd(link, "PW");
        add_cmd(link, "BW");
        link.param_save_request_processed = true;
    }
    if (link.transmit_queue_empty && link.calib_param_save_request) {
        add_cmd(link, "CW");
        link.calib_param_save_request_processed = true;
    }
    if (link.transmit_queue_empty && link.counter_clear_request) {
        add_cmd(link, "ZC11111");
        link.counter_clear_sent = true;
    }
    if (link.transmit_queue_empty && p.config.transmit_digital_in &&
        link.digital_in != link.digital_in_changed) {
        add_cmd(link, "IS" + h4(link.digital_in_changed));
        link.set_io_request = true;
    }
}

void poll_step(LinkState &link, ParamState &p)
{
    GeneratorState &g = p.generator;
    if (!link.transmit_queue_empty || g.restore_running)
        return;
    // With the queue idle, the cycle is six RR polls (0 to 5), then ZG, then TG only from
    // FIRMWARE_CLOCK firmware on, then back to 0. Any other value restarts at 0.
    if (g.rr_delay >= 0 && g.rr_delay <= 5) {
        add_cmd(link, "RR");
        ++g.rr_delay;
    } else if (g.rr_delay == 6) {
        add_cmd(link, "ZG");
        g.rr_delay = 7;
    } else if (g.rr_delay == 7) {
        if (link.firmware_decimal >= FIRMWARE_CLOCK)
            add_cmd(link, "TG");
        g.rr_delay = 0;
    } else {
        g.rr_delay = 0;
    }
}

void Timer2Timer(LinkState &link, ParamState &p)
{
    GeneratorState &g = p.generator;
    if (!g.timer2_enabled)
        return;
    teststand_step(link, p);
    p.window->rundowns_changed(g.teststand_rundowns);

    if (p.loader.get_params_request) {
        if (p.loader.get_calib_params_request)
            p.window->hide_param_tabs();
        // While loading, get_params's result becomes the request flag, and the rest of the tick is
        // skipped.
        p.loader.get_params_request = get_params(link, p);
        return;
    }
    p.window->show_tabs();
    // This runs once, on the first tick after loading has finished.
    if (g.first_connect) {
        g.first_connect = false;
        if (p.config.sequencer_enabled) {
            link.start_inhibit = 7;
            p.window->first_connect_sequencer();
        }
    }
    write_back_step(link, p);
    one_shot_requests(link, p);
    poll_step(link, p);
}
