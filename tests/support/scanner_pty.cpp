/*
 * Opens a pseudo-terminal pair at construction, puts the slave in raw mode and the master in
 * non-blocking mode, and keeps both open until destruction. send, received and lineSettings work
 * on the master or query the slave.
 */
#include "scanner_pty.h"

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

ScannerPty::ScannerPty()
{
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        // Both are set to -1 so ok() reports the failure and every other method does nothing.
        master = slave = -1;
        return;
    }
    termios t{};
    ::tcgetattr(slave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave, TCSANOW, &t);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    device = QString::fromLocal8Bit(name);
}

ScannerPty::~ScannerPty()
{
    if (master >= 0)
        ::close(master);
    if (slave >= 0)
        ::close(slave);
}

void ScannerPty::send(const QByteArray &bytes)
{
    if (master >= 0)
        (void)!::write(master, bytes.constData(), size_t(bytes.size()));
}

termios ScannerPty::lineSettings() const
{
    termios t{};
    if (slave >= 0)
        ::tcgetattr(slave, &t);
    return t;
}

QByteArray ScannerPty::received()
{
    QByteArray out;
    char buf[1024];
    // Stops at the first read that returns 0 or -1, and on the non-blocking master that includes
    // having nothing pending.
    for (ssize_t n; master >= 0 && (n = ::read(master, buf, sizeof buf)) > 0;)
        out.append(buf, n);
    return out;
}
