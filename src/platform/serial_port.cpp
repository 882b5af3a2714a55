/*
 * Wraps a QSerialPort with fixed line settings and tracks a device that vanishes while open.
 * on_error marks the loss and queues a close that runs only if the same open is still lost, which
 * generation checks. read, write, purge and set_dtr act only while the port is usable.
 */
#include "platform/serial_port.h"

#include "platform/serial_loss.h"

SerialPort::SerialPort()
{
    QObject::connect(&port, &QSerialPort::errorOccurred, &port,
                     [this](QSerialPort::SerialPortError e) { on_error(e); });
}

bool SerialPort::open(const QString &path, bool purge)
{
    // close bumps generation, so a release queued for an earlier open leaves this one alone.
    close();
    port.setPortName(path);
    port.setBaudRate(QSerialPort::Baud115200);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    port.setReadBufferSize(0);
    if (!port.open(QIODevice::ReadWrite))
        return false;
    opened = true;
    set_dtr(true); // fails on a pseudo-terminal: ignored
    port.clearError();
    if (purge)
        this->purge();
    return true;
}

void SerialPort::close()
{
    ++generation;
    opened = false;
    lost_ = false;
    if (port.isOpen())
        port.close();
}

void SerialPort::on_error(QSerialPort::SerialPortError error)
{
    // quiet hides errors from a refused DTR; lost_ keeps one loss from queuing a second release.
    if (quiet || !opened || lost_ || !serial_device_lost(port, error))
        return;
    lost_ = true;
    const unsigned at = generation;
    release_lost_port(port, [this, at] { return generation == at && lost_; });
}

QByteArray SerialPort::read(qint64 max)
{
    if (!usable())
        return QByteArray();
    // Pull in what the driver holds without waiting for the event loop.
    port.waitForReadyRead(0);
    // The wait may itself report a loss through on_error, so lost_ is checked again before
    // reading.
    return lost_ ? QByteArray() : port.read(max);
}

void SerialPort::write(const QByteArray &bytes)
{
    if (!usable())
        return;
    port.write(bytes);
    // The write may have reported a loss, so flush only while the device is still there.
    if (!lost_)
        port.flush();
}

void SerialPort::purge()
{
    if (usable()) {
        port.clear(QSerialPort::AllDirections);
        port.readAll();
    }
}

void SerialPort::set_dtr(bool on)
{
    if (!usable())
        return;
    quiet = true;
    if (!port.setDataTerminalReady(on))
        port.clearError();
    quiet = false;
}
