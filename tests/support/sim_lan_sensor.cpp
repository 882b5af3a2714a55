/*
 * Answers sensor-search requests over UDP: onRequest logs every datagram, reads the address and
 * port from well-formed requests and sends the configured answer, then each extra datagram, from
 * every reply source socket.
 */
#include "support/sim_lan_sensor.h"

#include <QNetworkDatagram>

SimLanSensor::SimLanSensor(QObject *parent) : QObject(parent)
{
    clock.start();
    connect(&requests_socket, &QUdpSocket::readyRead, this, &SimLanSensor::onRequest);
}

bool SimLanSensor::listen(const QHostAddress &address, quint16 port)
{
    return requests_socket.bind(address, port);
}

bool SimLanSensor::addReplySource(const QHostAddress &address)
{
    auto *s = new QUdpSocket(this);
    if (!s->bind(address, 0)) {
        delete s;
        return false;
    }
    sources << s;
    return true;
}

QByteArray SimLanSensor::reply(const QHostAddress &address, quint16 port, const QByteArray &type,
                               const QByteArray &serial)
{
    // 4 + 8 + 4 + 16 + 12 = 44 bytes; the type and serial are padded with spaces or cut to their
    // widths.
    return "sqDA" + QByteArray::number(address.toIPv4Address(), 16).rightJustified(8, '0').toUpper() +
           QByteArray::number(port, 16).rightJustified(4, '0').toUpper() + type.leftJustified(16, ' ', true) +
           serial.leftJustified(12, ' ', true);
}

void SimLanSensor::onRequest()
{
    while (requests_socket.hasPendingDatagrams()) {
        const QByteArray bytes = requests_socket.receiveDatagram().data();
        requests << Request{clock.elapsed(), bytes};
        // The request is logged before any check, so silent or malformed requests still show up.
        if (silent || !bytes.startsWith("sqDQ") || bytes.size() < 16)
            continue;
        bool ok_address = false, ok_port = false;
        const QHostAddress to(bytes.mid(4, 8).toUInt(&ok_address, 16));
        const quint16 port = quint16(bytes.mid(12, 4).toUInt(&ok_port, 16));
        if (!ok_address || !ok_port)
            continue;
        // With no source added, one loopback socket on a free port is added, once.
        if (sources.isEmpty())
            addReplySource(QHostAddress::LocalHost);
        for (QUdpSocket *s : sources) {
            s->writeDatagram(answer, to, port);
            for (const QByteArray &d : extra)
                s->writeDatagram(d, to, port);
        }
    }
}
