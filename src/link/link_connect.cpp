/*
 * Connects and disconnects the controller link and runs its periodic work. A connect empties the
 * link state with reset_link_for_connect, opens the transports with open_link and, on success,
 * starts the transmitter with start_link. A disconnect first queues the start-inhibit release with
 * queue_stop_inhibit, then close_link stops the transmitter and closes the ports. link_tick moves
 * received bytes into the state's buffers, splits them into frames, then runs the parameter part,
 * the transmitter and the start inhibit, and the sequencer on every 11th tick.
 */
#include "link/link_connect.h"

#include "app/settings.h"
#include "common/number_format.h"
#include "common/str_convert.h"
#include "link/cyclic_generator.h"
#include "link/foot_switch.h"
#include "link/frames.h"
#include "link/link_reports.h"
#include "link/param_loader.h"
#include "link/splitter.h"
#include "link/transmitter.h"
#include "platform/device_list.h"
#include "sequencer/sequencer.h"

namespace {

QHostAddress ipv4(int a, int b, int c, int d)
{
    return QHostAddress(QStringLiteral("%1.%2.%3.%4").arg(a).arg(b).arg(c).arg(d));
}

} // namespace

PollerConfig poller_config(const Settings &cfg)
{
    PollerConfig c;
    // Any nonzero connect type becomes 1, as the transport treats everything but 0 as LAN.
    c.connect_type = cfg.connect_type == 0 ? 0 : 1;
    c.connect_graph_port = cfg.connect_graph_port;
    c.connect_results_port = cfg.connect_results_port;
    c.sequencer_enabled = cfg.sequencer_enabled;
    c.auto_graph = cfg.auto_graph;
    c.auto_results = cfg.auto_results;
    c.transmit_digital_in = cfg.transmit_digital_in;
    return c;
}

void reset_link_for_connect(LinkState &s, LinkTransport &t)
{
    s.ring.clear();
    s.param_save_request = s.param_save_request_processed = false;
    s.calib_param_save_request = s.calib_param_save_request_processed = false;
    // The state becomes "answer received, ready to send" so the first command of this connect is
    // not held back by an answer owed from an earlier one.
    s.stxdataset_received = true;
    s.timer_status = 0;
    s.inbuffer.clear();
    t.flushcomm();
}

ConnectFailure open_link(LinkTransport &t, const Settings &cfg, const LinkTransport::ErrorSink &socket_error)
{
    t.connect_type = cfg.connect_type;
    if (cfg.connect_type == 0) {
        const QString path = get_comport(cfg.connect_usb_serial);
        if (path.isEmpty())
            return ConnectFailure::NoSensor;
        if (!t.open_controller_port(path))
            return ConnectFailure::PortNotOpened;
    } else {
        // The UDP ports are tried only once the TCP connection is up.
        if (!t.connect_tcp(ipv4(cfg.ip1, cfg.ip2, cfg.ip3, cfg.ip4), quint16(cfg.port)))
            return ConnectFailure::TcpFailed;
        // Failures of the UDP ports do not fail the connect.
        if (cfg.connect_lan_graph > 0)
            t.open_graph_port(quint16(cfg.connect_graph_port), socket_error);
        if (cfg.connect_lan_results > 0)
            t.open_results_port(quint16(cfg.connect_results_port), socket_error);
    }
    if (cfg.zorvo)
        t.open_forwarding(ipv4(cfg.zorvo_ip1, cfg.zorvo_ip2, cfg.zorvo_ip3, cfg.zorvo_ip4),
                          quint16(cfg.zorvo_port), socket_error);
    // A serial of "-" means no I/O box, and the box is opened only while the sequencer is enabled.
    if (cfg.sequencer_enabled && cfg.bitbox_usb_serial != QLatin1String("-")) {
        const QString path = get_bitbox_comport(cfg.bitbox_usb_serial);
        if (path.isEmpty() || !t.open_iobox_port(path)) {
            t.close_all(); // nothing of a failed connect stays open
            return ConnectFailure::IoBoxFailed;
        }
    }
    return ConnectFailure::None;
}

void start_link(LinkState &s)
{
    s.timer1_enabled = true;
    s.last_out_error_count = 0;
}

bool queue_stop_inhibit(LinkState &s)
{
    // Older firmware gets no command, so the caller closes at once without waiting for the queue.
    if (s.firmware_decimal < 20300)
        return false;
    add_cmd(s, "DS0000");
    s.start_inhibit = 0;
    return true;
}

void close_link(LinkState &s, LinkTransport &t)
{
    // connected() reads this flag, so the program counts as disconnected from here on.
    s.timer1_enabled = false;
    t.close_all();
    s.inbuffer.clear();
    t.flushcomm();
    s.transmit_queue_empty = true;
    s.param_save_request = false;
    s.calib_param_save_request = false;
    // An empty panel 3 text stands for "closed".
    s.status_panel3.clear();
    s.reports->status_panel3_changed();
}

void link_tick(LinkState &s, LinkTransport &t, Transmitter &tx, const TickParts &parts)
{
    if (parts.pedal)
        parts.pedal->joystick();
    t.read_serial();
    t.read_lan();
    // Serial and TCP bytes both land in inbuffer, so one split serves either connect type.
    split_buffer(s, &LinkState::inbuffer);
    split_buffer(s, &LinkState::graph_buffer);
    split_buffer(s, &LinkState::results_buffer);
    if (parts.params)
        Timer2Timer(s, *parts.params);
    tx.Timer1Timer();
    ++s.time_counter;
    queue_start_inhibit(s);
    // The counter goes 1..11 and resets on 11, so the sequencer runs once per 11 ticks.
    if (s.time_counter > 10) {
        s.time_counter = 0;
        if (parts.sequencer)
            parts.sequencer->manage_sequencer();
    }
}

QString io_status_line(bool lefty, int x, int y, const bool bits[8], int iobox_output, int iobox_input)
{
    QString line = lefty ? QStringLiteral("L ") : QStringLiteral("R ");
    // x and y are tenths, so x = -57 shows as -5.7, with a width of 5 and one decimal.
    line += formatFixed(x / 10.0L, 5, 1) + '/' + formatFixed(y / 10.0L, 5, 1) + ' ';
    for (int i = 0; i < 8; ++i)
        line += bits[i] ? '|' : '-';
    // Box outputs are shown as 8 binary digits and inputs as 12.
    line += ' ' + intToBinstr(iobox_output, 8) + ' ' + intToBinstr(iobox_input, 12);
    return line;
}
