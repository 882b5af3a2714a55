#pragma once
// A simulated LAN sensor for the sensor search: it listens for "sqDQ"
// requests and answers each one at the address and port the request names,
// from every address it was given to answer from.
#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QUdpSocket>

class SimLanSensor : public QObject {
    Q_OBJECT
public:
    struct Request {
        qint64 ms; // since the simulator started
        QByteArray bytes;
    };

    explicit SimLanSensor(QObject *parent = nullptr);

    // The request port; 0 takes any free port.
    bool listen(const QHostAddress &address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const { return requests_socket.localPort(); }
    // Another address to answer from (each answer goes out once per address).
    bool addReplySource(const QHostAddress &address);

    // The 44-byte reply of a sensor.
    static QByteArray reply(const QHostAddress &address, quint16 port, const QByteArray &type,
                            const QByteArray &serial);

    // What the sensor answers, and datagrams it sends after each answer.
    QByteArray answer = reply(QHostAddress::LocalHost, 10001, "sq-TORQUE       ", "SENSOR000001");
    QList<QByteArray> extra;
    bool silent = false;

    QList<Request> requests;

private:
    void onRequest();

    QElapsedTimer clock;
    QUdpSocket requests_socket;
    QList<QUdpSocket *> sources;
};
