#include "link/link_transport.h"

#include <QAbstractEventDispatcher>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

// Bytes of one receive up to its first NUL.
QByteArray up_to_nul(const QByteArray &bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}

QString socket_error_hex(int code)
{
    return QStringLiteral("Socket error ") + QString::number(uint(code), 16).toUpper().rightJustified(8, '0');
}

void report(const LinkTransport::ErrorSink &sink, const QString &text)
{
    if (sink)
        sink(text);
}

} // namespace

LinkTransport::LinkTransport(LinkState &state, QObject *parent) : QObject(parent), s(state)
{
    // Right before the event loop waits it looks at every socket, and the
    // sockets' own notifications then read what they hold before anything
    // else runs (see read_lan).
    if (QAbstractEventDispatcher *loop = QAbstractEventDispatcher::instance(thread()))
        connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, [this] { loop_looked_ = true; });
}

LinkTransport::~LinkTransport()
{
    close_all();
}

bool LinkTransport::open_controller_port(const QString &path)
{
    return commfile.open(path, true);
}

void LinkTransport::read_serial()
{
    if (!commfile.isOpen())
        return;
    QByteArray bytes = commfile.read(MAX_SERIAL_READ);
    bytes.replace('\0', ' ');
    s.inbuffer.append(bytes);
}

void LinkTransport::flushcomm()
{
    if (commfile.isOpen())
        commfile.purge();
}

void LinkTransport::set_dtr(bool on)
{
    commfile.set_dtr(on);
}

bool LinkTransport::connect_tcp(const QHostAddress &controller, quint16 port)
{
    close_lan();
    cmdaddr = controller;
    cmdsocket = new QTcpSocket(this);
    cmdsocket->connectToHost(controller, port);
    if (!cmdsocket->waitForConnected(TCP_CONNECT_TIMEOUT_MS)) {
        delete cmdsocket;
        cmdsocket = nullptr;
        return false;
    }
    cmdsocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(cmdsocket, &QTcpSocket::readyRead, this, &LinkTransport::on_tcp_ready);
    return true;
}

bool LinkTransport::tcp_connected() const
{
    return cmdsocket && cmdsocket->state() == QAbstractSocket::ConnectedState;
}

QUdpSocket *LinkTransport::open_udp(quint16 port, bool big_buffer, const ErrorSink &error)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        report(error, QStringLiteral("Socket error %1").arg(errno));
        return nullptr;
    }
    if (big_buffer) {
        const int size = UDP_RECEIVE_BUFFER;
        if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size) != 0)
            report(error, QStringLiteral("Socket error %1").arg(errno));
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        const int code = errno;
        ::close(fd);
        report(error, socket_error_hex(code));
        return nullptr;
    }
    auto *socket = new QUdpSocket(this);
    if (!socket->setSocketDescriptor(fd, QAbstractSocket::BoundState, QIODevice::ReadWrite)) {
        ::close(fd);
        delete socket;
        report(error, socket_error_hex(EBADF));
        return nullptr;
    }
    return socket;
}

bool LinkTransport::open_graph_port(quint16 port, const ErrorSink &error)
{
    graphsocket = open_udp(port, true, error);
    if (graphsocket)
        connect(graphsocket, &QUdpSocket::readyRead, this,
                [this] { on_udp_ready(graphsocket, &LinkState::graph_buffer); });
    return graphsocket != nullptr;
}

bool LinkTransport::open_results_port(quint16 port, const ErrorSink &error)
{
    resultsocket = open_udp(port, false, error);
    if (resultsocket)
        connect(resultsocket, &QUdpSocket::readyRead, this,
                [this] { on_udp_ready(resultsocket, &LinkState::results_buffer); });
    return resultsocket != nullptr;
}

quint16 LinkTransport::graph_port() const
{
    return graphsocket ? graphsocket->localPort() : 0;
}

quint16 LinkTransport::results_port() const
{
    return resultsocket ? resultsocket->localPort() : 0;
}

void LinkTransport::write_tcp(const QByteArray &bytes)
{
    if (!cmdsocket)
        return;
    // A command goes to the kernel at once: Qt's own write would switch its
    // write notifier on and off again for every command, about a hundred
    // times a second. Only what the kernel cannot take now (or anything
    // behind bytes Qt still holds) goes through Qt's buffer.
    qsizetype sent = 0;
    const int fd = int(cmdsocket->socketDescriptor());
    if (fd >= 0 && cmdsocket->bytesToWrite() == 0 && cmdsocket->state() == QAbstractSocket::ConnectedState) {
        const ssize_t n = ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
            sent = n;
    }
    if (sent < bytes.size()) {
        cmdsocket->write(bytes.constData() + sent, bytes.size() - sent);
        cmdsocket->flush();
    }
}

void LinkTransport::on_tcp_ready()
{
    // Receives of at most 4097 bytes; a NUL ends what one receive appends.
    while (cmdsocket && cmdsocket->bytesAvailable() > 0)
        s.inbuffer.append(up_to_nul(cmdsocket->read(MAX_RECEIVE)));
}

void LinkTransport::read_lan()
{
    // At rest every tick comes after the event loop waited for it, and that
    // wait already took what the sockets held: looking again finds nothing.
    // Ticks run one after another (a burst, or a tick straight after
    // another's work) do look, as nothing read the sockets between them.
    if (std::exchange(loop_looked_, false))
        return;
    // One look at the kernel for all three sockets; only those that hold
    // bytes are read. (An empty wait would also report a time-out error on
    // the TCP socket every tick.)
    const auto fd_of = [](const QAbstractSocket *socket) {
        return socket ? int(socket->socketDescriptor()) : -1;
    };
    const bool tcp = tcp_connected();
    pollfd p[3] = {{tcp ? fd_of(cmdsocket) : -1, POLLIN, 0},
                   {fd_of(graphsocket), POLLIN, 0},
                   {fd_of(resultsocket), POLLIN, 0}};
    if (::poll(p, 3, 0) <= 0)
        for (pollfd &f : p)
            f.revents = 0;
    const auto ready = [](const pollfd &f) { return (f.revents & (POLLIN | POLLERR)) != 0; };
    if (tcp) {
        if (p[0].revents & POLLIN)
            cmdsocket->waitForReadyRead(0); // its readyRead appends
        on_tcp_ready();
    }
    // Datagrams are read from the sockets themselves.
    if (ready(p[1]))
        receive_graph();
    if (ready(p[2]))
        receive_results();
}

void LinkTransport::on_udp_ready(QUdpSocket *socket, ReceiveBuffer LinkState::*buffer)
{
    while (socket && socket->hasPendingDatagrams()) {
        const qint64 size = socket->pendingDatagramSize();
        if (size < 0 || size > MAX_RECEIVE) {
            socket->readDatagram(nullptr, 0); // too long for one receive: lost
            continue;
        }
        QByteArray bytes(size, '\0');
        QHostAddress from;
        const qint64 got = socket->readDatagram(bytes.data(), size, &from);
        if (got < 0)
            continue;
        // Only the controller may feed the buffers.
        bool ok_from = false, ok_ctrl = false;
        const quint32 sender = from.toIPv4Address(&ok_from);
        const quint32 controller = cmdaddr.toIPv4Address(&ok_ctrl);
        if (!ok_from || !ok_ctrl || sender != controller)
            continue;
        bytes.resize(got);
        (s.*buffer).append(up_to_nul(bytes));
    }
}

bool LinkTransport::open_forwarding(const QHostAddress &destination, quint16 port, const ErrorSink &error)
{
    close_forwarding();
    zorvosocket = open_udp(0, false, error);
    zorvoaddr_out = destination;
    zorvo_port = port;
    if (zorvosocket) // nothing is ever read from it
        connect(zorvosocket, &QUdpSocket::readyRead, zorvosocket, [this] {
            while (zorvosocket && zorvosocket->hasPendingDatagrams())
                zorvosocket->readDatagram(nullptr, 0);
        });
    return zorvosocket != nullptr;
}

void LinkTransport::forward(const QByteArray &frame)
{
    if (zorvosocket)
        zorvosocket->writeDatagram(frame, zorvoaddr_out, zorvo_port);
}

bool LinkTransport::open_iobox_port(const QString &path)
{
    return bitcheck_commfile.open(path, false);
}

void LinkTransport::close_iobox_port()
{
    bitcheck_commfile.close();
}

bool LinkTransport::send(const QByteArray &framed)
{
    if (connect_type == 0) {
        if (!commfile.isOpen())
            return false;
        commfile.write(framed);
        return true;
    }
    write_tcp(framed);
    return true;
}

void LinkTransport::close_controller_port()
{
    commfile.close();
}

void LinkTransport::close_lan()
{
    auto drop = [this](auto *&sock) {
        if (!sock)
            return;
        sock->disconnect(this);
        sock->abort();
        sock->deleteLater(); // may be inside one of its own notifications
        sock = nullptr;
    };
    drop(cmdsocket);
    drop(graphsocket);
    drop(resultsocket);
}

void LinkTransport::close_forwarding()
{
    if (zorvosocket) {
        zorvosocket->disconnect();
        zorvosocket->close();
        zorvosocket->deleteLater();
        zorvosocket = nullptr;
    }
}

void LinkTransport::close_all()
{
    close_controller_port();
    close_lan();
    close_forwarding();
    close_iobox_port();
}
