#pragma once
// The link's ports and sockets as the link core, the loader and the result
// road use them. LinkTransport is the one of the program; tests put a
// recording one in its place.
#include <QByteArray>

class LinkPorts {
public:
    virtual ~LinkPorts() = default;

    // A framed command to the controller; false when there is no open
    // channel to write to (serial port closed). The write's own outcome is
    // not examined.
    virtual bool send(const QByteArray &framed) = 0;
    // Bytes straight onto the TCP connection, unframed (the port announcement).
    virtual void write_tcp(const QByteArray &bytes) = 0;
    // The controller's serial port is open (a USB link).
    virtual bool controller_port_open() const = 0;
    // DTR of the controller's serial port (dropped while parameters load).
    virtual void set_dtr(bool on) = 0;
    // Both queues of the controller's serial port discarded.
    virtual void flushcomm() = 0;
    // A result frame as one datagram to the sibling program, when forwarding is open.
    virtual void forward(const QByteArray &frame) = 0;
};
