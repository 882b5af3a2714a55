/*
 * Finds the host name and an IPv4 address by walking the interfaces that are both up and running:
 * the first IPv4 address that is not loopback is returned at once, and the first loopback address
 * seen is kept only as the answer when no other exists.
 */
#include "platform/host_ip.h"

#include <QHostInfo>
#include <QNetworkInterface>

bool GetIPFromHost(QString *hostName, QString *ip)
{
    ip->clear();
    *hostName = QHostInfo::localHostName();
    QString loopback;
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        const auto flags = iface.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning))
            continue;
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            const QHostAddress a = entry.ip();
            if (a.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            if (a.isLoopback()) {
                if (loopback.isEmpty())
                    loopback = a.toString();
                continue;
            }
            *ip = a.toString();
            return true;
        }
    }
    *ip = loopback;
    return !ip->isEmpty();
}
