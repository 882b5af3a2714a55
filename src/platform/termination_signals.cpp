/*
 * Installs handlers that write each signal number as one byte into a non-blocking pipe. A
 * QSocketNotifier on the read end calls readPipe from the event loop, which emits
 * terminationRequested once per byte.
 */
#include "platform/termination_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
int pipeFds[2] = {-1, -1};

void onSignal(int sig)
{
    // write may change errno, and the interrupted code may read it, so errno is restored. On a
    // full pipe the byte is dropped rather than blocking the handler.
    const int saved = errno;
    const unsigned char b = static_cast<unsigned char>(sig);
    [[maybe_unused]] ssize_t n = ::write(pipeFds[1], &b, 1);
    errno = saved;
}
} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    // The terminal that started the program went away. A program started to
    // outlive its terminal (nohup: the signal ignored) keeps ignoring it.
    struct sigaction hup = {};
    hangup_handled_ = sigaction(SIGHUP, nullptr, &hup) == 0 && hup.sa_handler != SIG_IGN &&
                      sigaction(SIGHUP, &sa, nullptr) == 0;
}

TerminationSignals::~TerminationSignals()
{
    // Handlers go back to default before the pipe closes, so a late signal does not write into a
    // closed descriptor.
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    if (hangup_handled_)
        signal(SIGHUP, SIG_DFL);
    delete notifier_;
    for (int &fd : pipeFds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void TerminationSignals::readPipe()
{
    unsigned char b = 0;
    while (::read(pipeFds[0], &b, 1) == 1)
        emit terminationRequested(b);
}
