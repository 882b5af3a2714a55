#pragma once
// Settings that point the program at the simulated controller on loopback.
#include "app/settings.h"

#include <QByteArray>
#include <QtGlobal>

class QUdpSocket;

// A UDP port free on this machine at the time of asking, outside the
// kernel's ephemeral range and not handed out before by this process.
quint16 freeUdpPort();

// LAN connection to the controller at 127.0.0.1:port, no footswitch.
void connectOverLan(Settings &s, quint16 port);

// Results over the LAN result port (a free one) with the automatic results
// on, each result also forwarded to the sibling program at
// 127.0.0.1:sibling_port.
void lanResultsToSibling(Settings &s, quint16 sibling_port);

// The next datagram that reaches the socket, waited for with a deadline while
// events are handled; empty when none came.
QByteArray nextDatagram(QUdpSocket &socket, int timeout_ms = 5000);
