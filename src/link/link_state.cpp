/*
 * Sets up the link state's defaults and its command queue. Receivers start at the unwired
 * placeholder, add_cmd frames text into the ring, queue_start_inhibit queues "DS" only on a
 * change, and get_cmd takes the next frame.
 */
#include "link/link_state.h"

#include "app/unwired.h"
#include "link/frames.h"

#include <QElapsedTimer>

namespace {

qint64 steady_ms()
{
    // The timer starts on the first call, so monotonic_ms counts from first use.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

} // namespace

LinkState::LinkState()
    : monotonic_ms(steady_ms), pc_time([] { return QDateTime::currentDateTime(); }), ports(&unwired()),
      reports(&unwired()), param_answers(&unwired()), results(&unwired()), curves(&unwired())
{
}

void add_cmd(LinkState &s, const QByteArray &text)
{
    // The polls "RR", "ZG" and "TG" show a blank, and every other command shows ">".
    s.status_panel3 =
        (text == "RR" || text == "ZG" || text == "TG") ? QStringLiteral(" ") : QStringLiteral(">");
    s.reports->status_panel3_changed();
    s.ring.add(frames::frame_command(text));
    s.transmit_queue_empty = false;
}

void queue_start_inhibit(LinkState &s)
{
    if (s.old_start_inhibit == s.start_inhibit)
        return;
    add_cmd(s, "DS" + frames::hex(s.start_inhibit, 4));
    s.old_start_inhibit = s.start_inhibit;
}

QByteArray get_cmd(LinkState &s)
{
    return s.ring.take();
}
