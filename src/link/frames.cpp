/*
 * Builds command frames: frame_command wraps the text between STX and ETX, with the checksum of
 * the text alone written by hex as two digits.
 */
#include "link/frames.h"

namespace frames {

quint8 checksum(const QByteArray &text)
{
    unsigned sum = 0;
    for (char c : text)
        sum += static_cast<unsigned char>(c);
    // For example, "AB" sums to 0x41 + 0x42 = 0x83, so frame_command("AB") ends in "83" and then
    // ETX.
    return static_cast<quint8>(sum & 0xFF);
}

QByteArray frame_command(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size() + 4);
    out.append(STX);
    out.append(text);
    out.append(hex(checksum(text), 2));
    out.append(ETX);
    return out;
}

QByteArray hex(qint64 value, int digits)
{
    // Below 16 digits only the low 4*digits bits are kept, so hex(-1, 4) gives "FFFF". At 16 or
    // more the shift would reach 64 bits, so the whole pattern is used instead.
    const quint64 bits = digits >= 16 ? static_cast<quint64>(value)
                                      : static_cast<quint64>(value) & ((quint64(1) << (4 * digits)) - 1);
    return QByteArray::number(bits, 16).toUpper().rightJustified(digits, '0');
}

bool is_poll_frame(const QByteArray &frame)
{
    // The kind sits in the two bytes after the start byte; a frame too short for them gives a
    // shorter kind, which matches none of the three.
    const QByteArray kind = frame.mid(1, 2);
    return kind == "RR" || kind == "TG" || kind == "ZG";
}

} // namespace frames
