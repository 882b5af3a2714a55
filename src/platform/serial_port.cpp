#include "platform/serial_port.h"

bool SerialPort::open(const QString &path, bool purge)
{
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
    port.setDataTerminalReady(true); // fails on a pseudo-terminal: ignored
    port.clearError();
    if (purge)
        this->purge();
    return true;
}

void SerialPort::close()
{
    if (port.isOpen())
        port.close();
}

QByteArray SerialPort::read(qint64 max)
{
    if (!port.isOpen())
        return QByteArray();
    // Pull in what the driver holds without waiting for the event loop.
    port.waitForReadyRead(0);
    return port.read(max);
}

void SerialPort::write(const QByteArray &bytes)
{
    if (!port.isOpen())
        return;
    port.write(bytes);
    port.flush();
}

void SerialPort::purge()
{
    if (port.isOpen()) {
        port.clear(QSerialPort::AllDirections);
        port.readAll();
    }
}
