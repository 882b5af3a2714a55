#pragma once
// Frame bytes and command framing of the controller link.
#include <QByteArray>

namespace frames {

constexpr char SOH = 0x01; // LAN port announcement start
constexpr char STX = 0x02; // command / answer start
constexpr char ETX = 0x03; // command / answer end
constexpr char EOT = 0x04; // LAN port announcement end
constexpr char ACK = 0x06; // live-sample start
constexpr char BS = 0x08;  // live-sample end
constexpr char SO = 0x0E;  // result frame start
constexpr char SI = 0x0F;  // result frame end

// The most bytes one frame from the controller can need, start and end byte
// included. The longest is a bulk parameter answer: a 15-character head and
// a record of 28 characters for each of up to 255 parameters (7140), then
// checksum and ETX. Its parser reads only the first 2048 characters, but the
// whole frame must still be seen to end, or the command it answers times
// out. A receive buffer keeps no more than this after its last start byte.
constexpr qsizetype MAX_FRAME = 8192;

// Sum of the byte values modulo 256.
quint8 checksum(const QByteArray &text);
// STX + text + checksum as two upper-case hex digits + ETX.
QByteArray frame_command(const QByteArray &text);
// Upper-case hexadecimal, fixed width; negative values as their 32-bit pattern.
QByteArray hex(qint64 value, int digits);
// Commands and answers the poll repeats all the time ("RR", "TG", "ZG" at
// positions 2..3); the protocol monitor hides them unless asked.
bool is_poll_frame(const QByteArray &frame);

} // namespace frames
