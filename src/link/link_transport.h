#pragma once
// The link's ports and sockets: the controller's serial port or its TCP
// command connection with the two optional UDP ports, the forwarding socket
// and the I/O box's serial port. Received bytes go to the state's buffers.
#include "link/link_ports.h"
#include "link/link_state.h"
#include "platform/serial_port.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <functional>

class LinkTransport : public QObject, public LinkPorts {
    Q_OBJECT
public:
    static constexpr int TCP_CONNECT_TIMEOUT_MS = 10000;
    static constexpr int UDP_RECEIVE_BUFFER = 3276800;
    static constexpr qint64 MAX_RECEIVE = 4097; // one socket receive
    static constexpr qint64 MAX_SERIAL_READ = 32768;

    // Shows "Socket error ..." texts, modally, at the point they happen.
    using ErrorSink = std::function<void(const QString &)>;

    explicit LinkTransport(LinkState &state, QObject *parent = nullptr);
    ~LinkTransport() override;

    // 0 serial port, anything else LAN: decides where commands go.
    int connect_type = 0;

    // Controller's serial port (queues purged after opening).
    bool open_controller_port(const QString &path);
    bool controller_port_open() const override { return commfile.isOpen(); }
    // One read of what the driver holds; NUL bytes become blanks.
    void read_serial();
    // Discards both queues of the controller's port when it is open.
    void flushcomm() override;
    // DTR of the controller's port (dropped while parameters load); a
    // pseudo-terminal refuses it, which is ignored.
    void set_dtr(bool on) override;

    // TCP command connection, bounded in time.
    bool connect_tcp(const QHostAddress &controller, quint16 port);
    bool tcp_connected() const;
    // UDP ports for live samples and result frames, bound on every local
    // address; only the controller's datagrams are taken.
    bool open_graph_port(quint16 port, const ErrorSink &error);
    bool open_results_port(quint16 port, const ErrorSink &error);
    quint16 graph_port() const;
    quint16 results_port() const;
    // The port announcement and other bytes written straight to the socket.
    void write_tcp(const QByteArray &bytes) override;

    // Forwarding of result frames to a sibling program.
    bool open_forwarding(const QHostAddress &destination, quint16 port, const ErrorSink &error);
    bool forwarding_open() const { return zorvosocket != nullptr; }
    void forward(const QByteArray &frame) override;

    // The I/O box's serial port (DTR raised, no purge).
    bool open_iobox_port(const QString &path);
    void close_iobox_port();
    SerialPort &iobox() { return bitcheck_commfile; }

    // The transmitter's send: false when the serial port is closed.
    bool send(const QByteArray &framed) override;

    // Socket readiness: appends what arrived to inbuffer, graph_buffer,
    // results_buffer (also called by the sockets' own notifications).
    void receive_cmd() { on_tcp_ready(); }
    void receive_graph() { on_udp_ready(graphsocket, &LinkState::graph_buffer); }
    void receive_results() { on_udp_ready(resultsocket, &LinkState::results_buffer); }
    // What the LAN sockets already hold, taken without waiting: the tick
    // calls it so a burst of queued ticks never times out an answer that
    // sits unread behind them. Nothing to do when the event loop waited
    // since the last call: its notifications read everything then.
    void read_lan();

    // Closing: each only when open.
    void close_controller_port();
    void close_lan();
    void close_forwarding();
    // Everything but the scanner.
    void close_all();

private:
    QUdpSocket *open_udp(quint16 port, bool big_buffer, const ErrorSink &error);
    void on_tcp_ready();
    void on_udp_ready(QUdpSocket *socket, ReceiveBuffer LinkState::*buffer);

    LinkState &s;
    SerialPort commfile;
    SerialPort bitcheck_commfile;
    QTcpSocket *cmdsocket = nullptr;
    QUdpSocket *graphsocket = nullptr;
    QUdpSocket *resultsocket = nullptr;
    QUdpSocket *zorvosocket = nullptr;
    QHostAddress cmdaddr;
    QHostAddress zorvoaddr_out;
    quint16 zorvo_port = 0;
    bool loop_looked_ = false; // the event loop waited since the last read_lan
};
