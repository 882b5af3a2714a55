#include "link/transmitter.h"

namespace {

void call(const std::function<void()> &f)
{
    if (f)
        f();
}

} // namespace

void Transmitter::Timer1Timer()
{
    if (!s.timer1_enabled)
        return;
    call(s.hooks.update_menu);
    if (++s.file_io_delay > 10) {
        s.file_io_delay = 0;
        call(s.hooks.drop_files);
    }
    call(s.hooks.auto_curve_save);
    call(s.hooks.data_drop_alarm);
    // A side duty may have disconnected (message boxes pump events).
    if (!s.timer1_enabled)
        return;

    if (s.timer_status == 0 && s.stxdataset_received) {
        if (s.last_out_error_count == 0)
            s.last_out_cmd = get_cmd(s);
        if (s.last_out_error_count > MAX_RESENDS) {
            call(s.hooks.give_up);
            return;
        }
        if (!s.last_out_cmd.isEmpty()) {
            const bool open = s.hooks.send ? s.hooks.send(s.last_out_cmd) : false;
            if (open)
                s.stxdataset_received = false;
            s.last_out_time = s.monotonic_ms();
            s.timer_status = 10;
            if (s.hooks.monitor)
                s.hooks.monitor("> " + s.last_out_cmd);
        }
    }

    if (s.timer_status == 10) {
        if (s.stxdataset_received && !s.last_out_cmd.isEmpty()) {
            s.timer_status = 0;
            s.last_out_error_count = 0;
            if (s.ring.empty())
                s.transmit_queue_empty = true;
        } else if (s.monotonic_ms() - s.last_out_time > ANSWER_TIMEOUT_MS) {
            s.stxdataset_received = true;
            ++s.last_out_error_count;
            s.status_panel3 = QStringLiteral("E");
            call(s.hooks.status_panel3_changed);
            s.timer_status = 0;
        }
    }
}
