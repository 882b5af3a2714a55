/*
 * Plays an I/O box on a raw pseudo-terminal. onData cuts the bytes the program writes into
 * STX..ETX frames and hands each to handle, which logs it with its arrival time, signals it and
 * may answer with an acknowledgement and a status frame. Status frames are built from the public
 * state on demand, on a timer or after output frames. The static readers decode output and LED
 * frames for checks. Nothing reaches the program until openPty has succeeded.
 */
#include "sim_iobox.h"

#include "sim_controller.h"
#include "support/result_frame_builder.h"

#include <cctype>

namespace {

// std::isxdigit needs an unsigned char value, so the cast keeps bytes above 0x7F from turning
// negative; an empty text is rejected.
bool isHex(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

} // namespace

SimIoBox::SimIoBox(QObject *parent) : QObject(parent)
{
    clock.start();
    connect(&status_timer, &QTimer::timeout, this, &SimIoBox::sendStatus);
}

SimIoBox::~SimIoBox()
{
    delete notifier;
}

QString SimIoBox::openPty()
{
    if (!pty.isOpen()) {
        if (!pty.open())
            return QString();
        // The notifier is made only on the first successful open, so a repeated call returns the
        // same path without a second notifier.
        notifier = new QSocketNotifier(pty.master(), QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, &SimIoBox::onData);
    }
    return pty.path();
}

bool SimIoBox::registerIn(const QString &devices_file, const QString &usb_serial) const
{
    return SimController::registerDevice(devices_file, usb_serial, pty.path(), true);
}

QList<SimIoBox::Received> SimIoBox::framesOf(const QByteArray &kind) const
{
    QList<Received> out;
    for (const Received &r : received) {
        if (r.frame.mid(1, 2) == kind)
            out << r;
    }
    return out;
}

QByteArray SimIoBox::statusFrame(const State &s)
{
    frame_builder f(ACK, BS, STATUS_LENGTH);
    // The zero fill comes first so the fields written after it overwrite it; every position left
    // alone reads "0".
    f.put(2, QByteArray(STATUS_LENGTH - 2, '0')); // unused positions read "0"
    f.put(2, "A0");
    for (int i = 0; i < 8; ++i)
        f.put(8 + i, s.holder[i] ? "1" : "0");
    // The 16-bit mask keeps each field at four hex digits even for negative values: -1 becomes
    // FFFF.
    f.hex(52, 4, unsigned(s.elbow) & 0xFFFF)
        .hex(56, 4, unsigned(s.x) & 0xFFFF)
        .hex(60, 4, unsigned(s.y) & 0xFFFF)
        .hex(64, 4, unsigned(s.z) & 0xFFFF);
    for (int j = 0; j < 3; ++j)
        f.put(68 + j, s.key[j] ? "1" : "0");
    f.hex(75, 4, unsigned(s.inputs) & 0xFFFF);
    return f.bytes();
}

QByteArray SimIoBox::ackFrame(const QByteArray &text)
{
    return STX + text + ETX;
}

int SimIoBox::outputBits(const QByteArray &frame)
{
    // Bytes 7 and 8 are not examined; digits 00FF give 255.
    if (frame.size() != 10 || frame[0] != STX || frame.mid(1, 2) != "OS" || frame[9] != ETX)
        return -1;
    const QByteArray digits = frame.mid(3, 4);
    return isHex(digits) ? digits.toInt(nullptr, 16) : -1;
}

QList<int> SimIoBox::ledFlags(const QByteArray &frame)
{
    QList<int> out;
    if (frame.size() != 30 || frame[0] != STX || frame.mid(1, 2) != "LS" || frame[29] != ETX)
        return out;
    for (int i = 0; i < 12; ++i) {
        const QByteArray digits = frame.mid(3 + 2 * i, 2);
        // One malformed pair empties the whole list instead of returning the pairs before it.
        if (!isHex(digits))
            return {};
        out << digits.toInt(nullptr, 16);
    }
    return out;
}

void SimIoBox::push(const QByteArray &bytes)
{
    pty.write(bytes);
}

void SimIoBox::pushSplit(const QByteArray &bytes, int at, int delay_ms)
{
    push(bytes.left(at));
    // The rest is captured by value, and the timer is tied to this box, so it is dropped if the
    // box goes first.
    QTimer::singleShot(delay_ms, this, [this, rest = bytes.mid(at)] { push(rest); });
}

void SimIoBox::sendStatusEvery(int period_ms)
{
    if (period_ms > 0)
        status_timer.start(period_ms);
    else
        status_timer.stop();
}

void SimIoBox::onData()
{
    buffer += pty.readAll();
    // Frames STX .. ETX; anything before a start byte is dropped.
    for (;;) {
        const qsizetype start = buffer.indexOf(STX);
        if (start < 0) {
            buffer.clear();
            return;
        }
        // A frame without its ETX is kept from its STX on for the next read; a second STX before
        // the ETX ends up inside that frame.
        const qsizetype end = buffer.indexOf(ETX, start);
        if (end < 0) {
            buffer.remove(0, start);
            return;
        }
        handle(buffer.mid(start, end - start + 1));
        buffer.remove(0, end + 1);
    }
}

void SimIoBox::handle(const QByteArray &frame)
{
    received.append({clock.elapsed(), frame});
    emit frameReceived(frame);
    // The acknowledgement goes first and the status behind it, in one write.
    QByteArray answer;
    if (acknowledge)
        answer += ackFrame();
    if (status_on_output && frame.mid(1, 2) == "OS")
        answer += statusFrame();
    if (!answer.isEmpty())
        push(answer);
}
