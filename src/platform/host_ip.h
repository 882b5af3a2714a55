#pragma once
// Host name and first IPv4 address of this PC.
#include <QString>

// False when either can't be found; *ip stays empty then.
bool GetIPFromHost(QString *hostName, QString *ip);
