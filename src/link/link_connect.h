#pragma once
// The transport side of connecting and disconnecting the controller link.
// The window methods around it set buttons and pages and show the messages.
#include "link/link_state.h"
#include "link/link_transport.h"
#include "link/poller_state.h"

struct Settings;

enum class ConnectFailure {
    None,
    NoSensor,      // no device path for the configured USB serial number
    PortNotOpened, // the controller's serial port could not be opened
    TcpFailed,     // refused or timed out
    IoBoxFailed,   // the I/O box port is missing or cannot be opened
};

// The settings the loader and the generator read, taken at every connect.
PollerConfig poller_config(const Settings &cfg);

// Fresh link state for a connect: ring emptied, request flags cleared, the
// transmitter ready, inbuffer emptied and the serial queues purged.
void reset_link_for_connect(LinkState &s, LinkTransport &t);

// Opens the controller's transport, then the forwarding socket and the I/O
// box port as the settings ask. A failure closes again everything this call
// opened, so the ports agree with the disconnected window.
ConnectFailure open_link(LinkTransport &t, const Settings &cfg, const LinkTransport::ErrorSink &socket_error);

// After a successful open: the transmitter starts with a fresh error count.
void start_link(LinkState &s);

// Disconnect, first step: a controller from firmware 2.03.00 on is told to
// drop its start inhibit; returns true when "DS0000" was queued, and then the
// caller waits (pumping) for the queue to empty, at most STOP_WAIT_MS.
constexpr int STOP_WAIT_MS = 3000;
bool queue_stop_inhibit(LinkState &s);

// Transmitter off, every port and socket but the scanner's closed, inbuffer
// emptied, queue marked idle.
void close_link(LinkState &s, LinkTransport &t);

// The parts of the program the 5 ms tick runs besides the link; a part
// left out is skipped.
class FootSwitch;
class Sequencer;
struct ParamState;
struct TickParts {
    FootSwitch *pedal = nullptr;    // first, only while the joystick pedal is the foot switch
    ParamState *params = nullptr;   // after the splitter: the loader or the cyclic generator
    Sequencer *sequencer = nullptr; // on every 11th tick
};

// The 5 ms tick's link work, in its order.
class Transmitter;
void link_tick(LinkState &s, LinkTransport &t, Transmitter &tx, const TickParts &parts);

// Status panel 6: arm side, x/y position, bit holders, box outputs and inputs.
QString io_status_line(bool lefty, int x, int y, const bool bits[8], int iobox_output, int iobox_input);
