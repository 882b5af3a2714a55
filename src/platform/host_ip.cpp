#include "platform/host_ip.h"

#include <QHostAddress>
#include <QHostInfo>

bool GetIPFromHost(QString *hostName, QString *ip)
{
    ip->clear();
    *hostName = QHostInfo::localHostName();
    if (hostName->isEmpty())
        return false;
    const QHostInfo info = QHostInfo::fromName(*hostName);
    for (const QHostAddress &a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol) {
            *ip = a.toString();
            return true;
        }
    return false;
}
