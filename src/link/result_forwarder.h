#pragma once
// Forwarding of each accepted result frame, unchanged, as one UDP datagram
// to the sibling product at the address and port of the settings.
#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>

class result_forwarder {
public:
    // Binds to any local port; false (with the socket error) when it fails.
    bool open(const QHostAddress &address, quint16 port, QString *error = nullptr);
    void close();
    bool is_open() const { return socket_.state() == QAbstractSocket::BoundState; }
    // The whole frame, start and end bytes included; the send result is not
    // looked at.
    void send(const QByteArray &frame);

private:
    QUdpSocket socket_;
    QHostAddress address_;
    quint16 port_ = 0;
};
