#include "platform/serial_loss.h"

#include <QMetaObject>

#include <poll.h>

bool serial_device_lost(const QSerialPort &port, QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::ResourceError)
        return true;
    if (error != QSerialPort::ReadError && error != QSerialPort::WriteError)
        return false;
    // A read or write may also fail for a moment; a hang-up does not pass.
    pollfd p{int(port.handle()), POLLIN | POLLOUT, 0};
    if (p.fd < 0)
        return false;
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void release_lost_port(QSerialPort &port, std::function<bool()> still_lost)
{
    // The port is closed from the event queue: the notification that
    // reported the loss is still running inside the port.
    QMetaObject::invokeMethod(
        &port,
        [&port, still_lost = std::move(still_lost)] {
            if (still_lost() && port.isOpen())
                port.close();
        },
        Qt::QueuedConnection);
}
