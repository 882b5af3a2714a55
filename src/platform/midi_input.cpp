/*
 * Wraps an ALSA input of the MIDI library as a Qt object: a port is chosen by its product name,
 * opened, and each incoming message is handed to the object's own thread as the message signal.
 * Every look-up first probes the sequencer device, so that without a MIDI system nothing reaches
 * the library and one line is printed once. Library exceptions are caught at every call and turn
 * into empty lists or a false result.
 */
#include "platform/midi_input.h"

#include <QMetaObject>
#include <rtmidi/RtMidi.h>

#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

// Error callback that does nothing, so the library's own error reports are not printed.
void quiet(RtMidiError::Type, const std::string &, void *) {}

// The MIDI library and ALSA print their own lines on the terminal, several
// per look-up, when the sequencer cannot be opened (no sound driver, no
// right to the device); so it is tried first, and the user reads one plain
// line once.
bool sequencer_opens()
{
    // The device is only opened to see whether it can be, then closed again at once.
    const int fd = ::open("/dev/snd/seq", O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Static, so the line is printed once per process however often devices are looked for.
        static std::once_flag told;
        std::call_once(told, [] {
            std::fputs("No MIDI devices can be looked for: /dev/snd/seq cannot be opened.\n", stderr);
            std::fflush(stderr);
        });
        return false;
    }
    ::close(fd);
    return true;
}

std::unique_ptr<RtMidiIn> make_input()
{
    if (!sequencer_opens())
        return nullptr;
    try {
        // ALSA only: the foot switch is a sequencer client.
        auto in = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, "spindora");
        in->setErrorCallback(quiet, nullptr);
        return in;
    } catch (...) {
        // Any exception while creating the input is treated as having no MIDI system.
        return nullptr; // no MIDI system
    }
}

} // namespace

MidiInput::MidiInput(QObject *parent) : QObject(parent) {}

MidiInput::~MidiInput()
{
    close();
}

QStringList MidiInput::inputNames()
{
    QStringList names;
    std::unique_ptr<RtMidiIn> in = make_input();
    if (!in)
        return names;
    try {
        const unsigned n = in->getPortCount();
        for (unsigned i = 0; i < n; ++i)
            names << QString::fromStdString(in->getPortName(i));
    } catch (...) {
    }
    return names;
}

QString MidiInput::productName(const QString &portName)
{
    // Example: "X:Y 20:0" gives "X"; a name without ':' is its own product name.
    const qsizetype colon = portName.indexOf(':');
    return colon < 0 ? portName : portName.left(colon);
}

// The loop runs to the end, so with several matches the last one wins; a product may also equal
// the full port name.
int MidiInput::findPort(const QStringList &names, const QString &product)
{
    int found = -1;
    for (int i = 0; i < names.size(); ++i)
        if (productName(names[i]) == product || names[i] == product)
            found = i;
    return found;
}

bool MidiInput::open(const QString &product)
{
    close();
    std::unique_ptr<RtMidiIn> next = make_input();
    if (!next)
        return false;
    try {
        QStringList names;
        // The names are read from the same object that opens the port, so an index from findPort
        // stands for the same port.
        for (unsigned i = 0; i < next->getPortCount(); ++i)
            names << QString::fromStdString(next->getPortName(i));
        const int port = findPort(names, product);
        if (port < 0)
            return false;
        next->openPort(unsigned(port), "spindora foot switch");
        // The callback runs on the library's thread: it copies the bytes and queues the signal
        // onto the object's thread through invokeMethod.
        next->setCallback(
            [](double, std::vector<unsigned char> *msg, void *self) {
                const QByteArray bytes(reinterpret_cast<const char *>(msg->data()), qsizetype(msg->size()));
                QMetaObject::invokeMethod(
                    static_cast<MidiInput *>(self),
                    [self, bytes] { emit static_cast<MidiInput *>(self)->message(bytes); },
                    Qt::QueuedConnection);
            },
            this);
        if (!next->isPortOpen())
            return false;
    } catch (...) {
        return false;
    }
    in = std::move(next);
    return true;
}

void MidiInput::close()
{
    if (!in)
        return;
    try {
        // The callback is cancelled before the port closes, so no message is queued while it shuts
        // down.
        in->cancelCallback();
        in->closePort();
    } catch (...) {
    }
    in.reset();
}

bool MidiInput::isOpen() const
{
    return in && in->isPortOpen();
}
