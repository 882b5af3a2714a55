#include "lan_settings.h"
#include "wait.h"

#include <QUdpSocket>

quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::AnyIPv4, 0);
    return probe.localPort();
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
