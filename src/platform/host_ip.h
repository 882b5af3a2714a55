#pragma once
// Host name and first IPv4 address of this PC.
#include <QString>

// The address is taken from the network interfaces rather than by resolving
// the host name, which on Linux often names only the loopback address and
// can wait on a name server. False when no IPv4 address is found; *ip stays
// empty then.
bool GetIPFromHost(QString *hostName, QString *ip);
