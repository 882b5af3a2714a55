/*
 * Sends each frame as one UDP datagram from a socket bound to a free local IPv4 port; send does
 * nothing while the socket is unbound.
 */
#include "link/result_forwarder.h"

bool result_forwarder::open(const QHostAddress &address, quint16 port, QString *error)
{
    close();
    address_ = address;
    port_ = port;
    if (!socket_.bind(QHostAddress::AnyIPv4, 0)) {
        if (error)
            *error = socket_.errorString();
        return false;
    }
    return true;
}

void result_forwarder::close()
{
    socket_.close();
}

void result_forwarder::send(const QByteArray &frame)
{
    if (is_open())
        socket_.writeDatagram(frame, address_, port_);
}
