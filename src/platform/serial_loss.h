#pragma once
// A serial device that went away while open: a USB adapter pulled out, the
// other side of a pseudo-terminal closed. Its descriptor then stays readable
// and writable for ever (reads find the end, writes fail), so the port's
// notifiers would fire on every pass of the event loop and keep a core busy.
// Such a port is released at once; whoever holds it keeps treating it as
// open until it closes it, as with a handle whose device has gone.
#include <QSerialPort>

#include <functional>

// True when the error says the device is gone: a resource error, or a
// failed read or write on a descriptor that the system reports hung up.
bool serial_device_lost(const QSerialPort &port, QSerialPort::SerialPortError error);

// Closes port on the next pass of the event loop, outside the notification
// that reported the loss, unless still_lost() says it was closed or opened
// anew in between.
void release_lost_port(QSerialPort &port, std::function<bool()> still_lost);
