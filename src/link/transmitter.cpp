/*
 * Each tick first does the side duties, then runs a two-state send cycle. Status 0 sends a command
 * once the previous answer frame has arrived. Status 10 waits for the next answer frame or times
 * out, and a timeout sends the same command again.
 */
#include "link/transmitter.h"

#include "link/link_ports.h"
#include "link/link_reports.h"

void Transmitter::Timer1Timer()
{
    if (!s.timer1_enabled)
        return;
    s.reports->update_menu();
    // The drop-file exchange runs once every eleven ticks, because the counter resets when it
    // reaches 11.
    if (++s.file_io_delay > 10) {
        s.file_io_delay = 0;
        s.curves->exchange_drop_files();
    }
    s.curves->auto_curve_save();
    s.curves->data_drop_alarm();
    // A side duty may have disconnected (message boxes pump events).
    if (!s.timer1_enabled)
        return;

    if (s.timer_status == 0 && s.stxdataset_received) {
        // A new command is fetched only after a success; after an error the kept command is sent
        // again.
        if (s.last_out_error_count == 0)
            s.last_out_cmd = get_cmd(s);
        if (s.last_out_error_count > MAX_RESENDS) {
            s.reports->give_up();
            return;
        }
        if (!s.last_out_cmd.isEmpty()) {
            const bool open = s.ports->send(s.last_out_cmd);
            if (open)
                s.stxdataset_received = false;
            s.last_out_time = s.monotonic_ms();
            s.timer_status = 10;
            if (s.reports->monitoring())
                s.reports->monitor("> " + s.last_out_cmd);
        }
    }

    if (s.timer_status == 10) {
        if (s.stxdataset_received && !s.last_out_cmd.isEmpty()) {
            s.timer_status = 0;
            s.last_out_error_count = 0;
            if (s.ring.empty())
                s.transmit_queue_empty = true;
        } else if (s.monotonic_ms() - s.last_out_time > ANSWER_TIMEOUT_MS) {
            // Marking the answer as received lets the next tick's status-0 branch resend. Sends
            // with counts 0 to 5 make six in all, and a count of 6 gives up.
            s.stxdataset_received = true;
            ++s.last_out_error_count;
            s.status_panel3 = QStringLiteral("E");
            s.reports->status_panel3_changed();
            s.timer_status = 0;
        }
    }
}
