#pragma once
// A serial line as the controller and the I/O box need it: 115200 baud,
// 8N1, no flow control, DTR raised, reads that return at once.
#include <QByteArray>
#include <QSerialPort>
#include <QString>

class SerialPort {
public:
    // Opens the device. A pseudo-terminal refuses DTR; that is not an error.
    // With purge, both queues are emptied after opening.
    bool open(const QString &path, bool purge);
    void close();
    bool isOpen() const { return port.isOpen(); }
    QString path() const { return port.portName(); }
    // What the driver holds right now, at most max bytes; never waits.
    QByteArray read(qint64 max);
    // Writes everything (the outcome is not examined by the link).
    void write(const QByteArray &bytes);
    // Discards both queues.
    void purge();
    QSerialPort &device() { return port; }

private:
    QSerialPort port;
};
