#include "lan_settings.h"
#include "wait.h"

#include <QRandomGenerator>
#include <QUdpSocket>

#include <set>

// A port for the program under test to bind by itself later. Tests run in
// parallel, and every unbound socket that sends a datagram takes a port from
// the kernel's ephemeral range, so a port picked there and released can be
// taken again before the program binds it; and a probe that shares its
// address can land on a port another sharing socket holds, which the
// program's own exclusive bind then finds in use. So: a random port below
// the ephemeral range, probed without sharing, and never one handed out
// before by this process.
quint16 freeUdpPort()
{
    static std::set<quint16> handed_out;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const auto port = quint16(20000 + QRandomGenerator::global()->bounded(12000));
        if (handed_out.count(port))
            continue;
        QUdpSocket probe;
        if (probe.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress)) {
            handed_out.insert(port);
            return port;
        }
    }
    return 0;
}

void connectOverLan(Settings &s, quint16 port)
{
    s.connect_type = 1;
    s.ip1 = 127, s.ip2 = 0, s.ip3 = 0, s.ip4 = 1;
    s.port = port;
    s.footswitch = "-";
}

void lanResultsToSibling(Settings &s, quint16 sibling_port)
{
    s.connect_lan_results = 1;
    s.connect_results_port = freeUdpPort();
    s.auto_results = 1;
    s.zorvo = true;
    s.zorvo_ip1 = 127, s.zorvo_ip2 = 0, s.zorvo_ip3 = 0, s.zorvo_ip4 = 1;
    s.zorvo_port = sibling_port;
}

QByteArray nextDatagram(QUdpSocket &socket, int timeout_ms)
{
    if (!waitFor([&] { return socket.hasPendingDatagrams(); }, timeout_ms))
        return QByteArray();
    QByteArray datagram(int(socket.pendingDatagramSize()), 0);
    socket.readDatagram(datagram.data(), datagram.size());
    return datagram;
}
