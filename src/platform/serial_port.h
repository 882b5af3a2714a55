#pragma once
// A serial line as the controller and the I/O box need it: 115200 baud,
// 8N1, no flow control, DTR raised, reads that return at once.
//
// A device that goes away while open (unplugged, the other side of a
// pseudo-terminal closed) is released at once, so nothing polls a dead
// descriptor; the port still counts as open until close(), like a handle
// whose device has gone: reads give nothing and writes go nowhere, and the
// link notices through its answer time-outs.
#include <QByteArray>
#include <QSerialPort>
#include <QString>

class SerialPort {
public:
    SerialPort();

    // Opens the device. A pseudo-terminal refuses DTR; that is not an error.
    // With purge, both queues are emptied after opening.
    bool open(const QString &path, bool purge);
    void close();
    bool isOpen() const { return opened; }
    // The device went away after opening (see above).
    bool lost() const { return lost_; }
    QString path() const { return port.portName(); }
    // What the driver holds right now, at most max bytes; never waits.
    QByteArray read(qint64 max);
    // Writes everything (the outcome is not examined by the link).
    void write(const QByteArray &bytes);
    // Discards both queues.
    void purge();
    // Raises or drops DTR; refused (a pseudo-terminal) or gone: ignored.
    void set_dtr(bool on);
    QSerialPort &device() { return port; }

private:
    bool usable() const { return opened && !lost_ && port.isOpen(); }
    void on_error(QSerialPort::SerialPortError error);

    QSerialPort port;
    bool opened = false;
    bool lost_ = false;
    bool quiet = false;      // a DTR request the device refuses says nothing about the device
    unsigned generation = 0; // one per open, so a late release leaves a new open alone
};
