/*
 * Polls Linux joystick devices without blocking: each Device keeps its descriptor, a countdown to
 * the next open attempt and the last reported state of each button. pressed() opens devices whose
 * countdown has run out, drains their pending events into the button table, and reports whether
 * any button is down; a read error closes the device and restarts its countdown through fail().
 */
#include "platform/joystick.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/joystick.h>
#include <unistd.h>

QStringList JoystickReader::defaultPaths()
{
    QStringList paths;
    for (int i = 0; i < 16; ++i)
        paths << QStringLiteral("/dev/input/js%1").arg(i);
    return paths;
}

// At least 1, so a zero or negative value still leaves a countdown that ends.
JoystickReader::JoystickReader(QStringList paths, int retry_calls) : retry_calls(std::max(1, retry_calls))
{
    for (const QString &p : paths)
        devices.push_back(Device{p, -1, 0, {}});
}

JoystickReader::~JoystickReader()
{
    for (Device &d : devices) {
        if (d.fd >= 0)
            ::close(d.fd);
    }
}

void JoystickReader::open(Device &d)
{
    // Opened non-blocking so that drain never waits; a failed open starts the countdown, and a
    // successful one leaves retry_in at 0 or whatever it last counted to.
    d.fd = ::open(d.path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (d.fd < 0)
        d.retry_in = retry_calls;
    // A fresh device reports every button's state first (JS_EVENT_INIT).
    d.buttons.clear();
}

void JoystickReader::fail(Device &d)
{
    ::close(d.fd);
    d.fd = -1;
    d.buttons.clear();
    d.retry_in = retry_calls;
}

void JoystickReader::drain(Device &d)
{
    js_event events[64];
    for (;;) {
        const ssize_t n = ::read(d.fd, events, sizeof events);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN)
                fail(d); // unplugged or broken: skipped until it answers again
            return;
        }
        // 0: nothing to read (a pipe without a writer); a torn record
        // cannot come from the driver and is ignored.
        for (ssize_t i = 0; i < n / ssize_t(sizeof(js_event)); ++i) {
            const js_event &e = events[i];
            // The INIT bit is masked off, so the state reports a freshly opened device sends count
            // like live button events; axis events are ignored.
            if ((e.type & ~JS_EVENT_INIT) != JS_EVENT_BUTTON)
                continue;
            // The table grows to the highest button number seen, new entries up, so it never needs
            // the device's button count.
            if (d.buttons.size() <= e.number)
                d.buttons.resize(size_t(e.number) + 1, false);
            d.buttons[e.number] = e.value != 0;
        }
        // A short read means the queue is empty for now; a full buffer means more may wait, so the
        // loop reads again.
        if (n < ssize_t(sizeof events))
            return;
    }
}

bool JoystickReader::pressed()
{
    bool down = false;
    for (Device &d : devices) {
        if (d.fd < 0) {
            // Example with 200: after a failure the next 199 calls skip the device and the 200th
            // opens it. A device that has never failed starts at 0 and is opened on the first
            // call.
            if (d.retry_in > 0 && --d.retry_in > 0)
                continue;
            open(d);
            if (d.fd < 0)
                continue;
        }
        drain(d);
        if (std::find(d.buttons.begin(), d.buttons.end(), true) != d.buttons.end())
            down = true;
    }
    return down;
}

int JoystickReader::openDevices() const
{
    return int(std::count_if(devices.begin(), devices.end(), [](const Device &d) { return d.fd >= 0; }));
}
