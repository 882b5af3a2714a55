/*
 * Parses and builds the I/O box frames. parse_bitcheck_string cuts the receive buffer into frames
 * and drops acknowledgements and broken frames. Each status frame goes to use_status_frame, and
 * then press_key_edges acts on keys that went down since the last used frame before they are
 * stored as last_key. Positions count from 1 at the ACK, so position p is frame[p - 1].
 */
#include "link/iobox_frames.h"

#include "common/str_convert.h"
#include "link/frames.h"
#include "link/iobox_keys.h"
#include "sequencer/sequence_editor.h"

#include <optional>

namespace iobox {

namespace {

// Positions of the status frame.
constexpr int POS_HOLDERS = 8;
constexpr int POS_ELBOW = 52; // then x, y, z, four digits each
constexpr int POS_KEYS = 68;
constexpr int POS_INPUTS = 75;

// Whether the frame (ACK .. BS) holds positions pos .. pos + n - 1 before its BS.
bool holds(const QByteArray &frame, int pos, int n)
{
    // The last byte is the BS, so usable positions run from 1 to frame.size() - 1. For example, a
    // 70-byte frame holds positions up to 69, so only two of the keys at 68 to 70 are read.
    return pos - 1 + n <= frame.size() - 1;
}

std::optional<int> hexField(const QByteArray &frame, int pos, int n)
{
    if (!holds(frame, pos, n))
        return std::nullopt;
    int value = 0;
    for (int i = 0; i < n; ++i) {
        const int d = hexDigit(QChar::fromLatin1(frame[pos - 1 + i]));
        // One non-hex digit makes the whole field unreadable, and the caller then keeps the old
        // value.
        if (d < 0)
            return std::nullopt;
        value = value * 16 + d;
    }
    return value;
}

// The index of the first STX or ACK at or after from, or -1.
qsizetype nextStart(const QByteArray &buffer, qsizetype from)
{
    for (qsizetype i = from; i < buffer.size(); ++i) {
        if (buffer[i] == STX || buffer[i] == ACK)
            return i;
    }
    return -1;
}

} // namespace

QByteArray output_frame(int iobox_output)
{
    // Only the low 16 bits go out, as four digits; for example, output 0x12345 is sent as "2345".
    return STX + QByteArray("OS") + frames::hex(iobox_output & 0xFFFF, 4) + "00" + ETX;
}

int led_flags(const bitcheck_led_type &led)
{
    // Any positive count switches its flag on; for example, red and blink together give 0x81.
    return (led.red > 0 ? 0x01 : 0) | (led.green > 0 ? 0x02 : 0) | (led.blue > 0 ? 0x04 : 0) |
           (led.blink > 0 ? 0x80 : 0);
}

QByteArray led_frame(const bitcheck_type &b)
{
    QByteArray f = STX + QByteArray("LS");
    for (const bitcheck_led_type &led : b.led)
        f += frames::hex(led_flags(led), 2);
    return f + "00" + ETX;
}

StatusUse use_status_frame(bitcheck_type &b, int &iobox_input, const QByteArray &frame)
{
    // Positions 2 and 3 are frame[1] and frame[2], and holds is checked first so a short frame is
    // never indexed past its end.
    if (!holds(frame, 2, 2) || frame[1] != 'A' || frame[2] != '0')
        return StatusUse::Dropped;
    for (int i = 0; i < 8 && holds(frame, POS_HOLDERS + i, 1); ++i)
        b.bit[i] = frame[POS_HOLDERS - 1 + i] != '0';

    // Elbow, x, y, z in this order; the first unreadable one ends the chain.
    bool elbow_read = false;
    if (const std::optional<int> elbow = hexField(frame, POS_ELBOW, 4)) {
        elbow_read = true;
        // For example, elbow 0x0C46 (3142) still counts as the left side, while 0x0C47 does not.
        b.lefty = *elbow <= LEFTY_MAX_ELBOW;
        int *const axes[] = {&b.x, &b.y, &b.z};
        for (int a = 0; a < 3; ++a) {
            // The axes follow the elbow at four positions each: x at 56, y at 60, z at 64.
            const std::optional<int> v = hexField(frame, POS_ELBOW + 4 * (a + 1), 4);
            if (!v)
                break;
            *axes[a] = *v;
        }
    }

    for (int j = 0; j < 3 && holds(frame, POS_KEYS + j, 1); ++j)
        b.key[j] = frame[POS_KEYS - 1 + j] != '0';
    if (const std::optional<int> inputs = hexField(frame, POS_INPUTS, 4))
        iobox_input = *inputs;
    // The result is UsedWithElbow whenever the elbow itself was read, even if x, y or z were not.
    return elbow_read ? StatusUse::UsedWithElbow : StatusUse::Used;
}

} // namespace iobox

QByteArray parse_bitcheck_string(IoBoxState &s, QByteArray buffer, Sequencer &sequencer,
                                 SequenceEditor &editor)
{
    using namespace iobox;
    for (int round = 0; round < MAX_FRAMES_PER_CALL; ++round) {
        const qsizetype start = nextStart(buffer, 0);
        if (start < 0) {
            buffer.clear(); // nothing before a start byte is ever used
            break;
        }
        buffer.remove(0, start);
        // ACK opens a status frame that ends at BS; STX opens an acknowledgement that ends at ETX.
        const bool status = buffer[0] == ACK;
        const qsizetype end = buffer.indexOf(status ? BS : ETX, 1);
        const qsizetype next = nextStart(buffer, 1);
        // For example, in ACK .. STX .. ETX the ACK part is dropped and the next round starts at
        // the STX.
        if (next >= 0 && (end < 0 || next < end)) {
            buffer.remove(0, next); // a broken frame: dropped
            continue;
        }
        if (end < 0) {
            // An unfinished frame waits for more bytes, but beyond MAX_PENDING it is given up, so
            // a missing end byte cannot grow the buffer without bound.
            if (buffer.size() > MAX_PENDING)
                buffer.clear();
            break;
        }
        const QByteArray frame = buffer.left(end + 1);
        // The frame is taken off the buffer before it is used, so a frame that use_status_frame
        // drops is not parsed again.
        buffer.remove(0, end + 1);
        if (!status)
            continue; // acknowledgements carry nothing we use
        bitcheck_type &b = s.bitcheck;
        const StatusUse use = use_status_frame(b, s.iobox_input, frame);
        if (use == StatusUse::Dropped)
            continue;
        if (use == StatusUse::UsedWithElbow)
            editor.showlefty();
        // Edges are compared against last_key from the last used status frame, and last_key is
        // updated only afterwards, so each key press acts once.
        press_key_edges(b, sequencer);
        b.last_key = b.key;
    }
    return buffer;
}
