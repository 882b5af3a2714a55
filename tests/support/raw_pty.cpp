/*
 * Implements the raw pseudo-terminal. open() creates a master/slave pair, puts the slave in raw
 * mode and makes the master non-blocking, so readAll() returns only what is pending and write()
 * retries briefly when the line is full. close() releases both descriptors and clears the path,
 * and the destructor calls it, so closing an already closed or never opened object does nothing.
 */
#include "raw_pty.h"

#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

RawPty::~RawPty()
{
    close();
}

void RawPty::close()
{
    for (int *fd : {&master_, &slave_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    path_.clear();
}

bool RawPty::open()
{
    // A second open() keeps the existing pair and its path.
    if (master_ >= 0)
        return true;
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
        return false;
    // No echo, no line editing, bytes unchanged.
    termios t{};
    ::tcgetattr(slave_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave_, TCSANOW, &t);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    path_ = QString::fromLocal8Bit(name);
    return true;
}

QByteArray RawPty::readAll()
{
    QByteArray out;
    char chunk[4096];
    for (;;) {
        const ssize_t n = master_ >= 0 ? ::read(master_, chunk, sizeof chunk) : -1;
        // Ends on 0 or -1; on the non-blocking master an empty line gives -1 at once instead of
        // waiting.
        if (n <= 0)
            return out;
        out.append(chunk, n);
    }
}

void RawPty::write(const QByteArray &bytes)
{
    qsizetype done = 0;
    int retries = 0;
    while (master_ >= 0 && done < bytes.size()) {
        // On EAGAIN it sleeps 1 ms and tries again, at most 199 times for the whole call; a zero
        // return or any other error stops, and the rest is not sent.
        const ssize_t n = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno == EAGAIN && ++retries < 200)
            QThread::msleep(1);
        else
            return;
    }
}

termios RawPty::lineSettings() const
{
    termios t{};
    if (slave_ >= 0)
        ::tcgetattr(slave_, &t);
    return t;
}
