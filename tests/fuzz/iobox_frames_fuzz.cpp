// Bytes from the I/O box as its receive buffer gets them, taken frame by
// frame into the box state until nothing more is parsed.
#include "fuzz_link.h"
#include "link/iobox_frames.h"
#include "link/iobox_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static IoBoxState s;
    QByteArray rest = fuzz_bytes(data, size);
    for (int tick = 0; tick < 64 && !rest.isEmpty(); ++tick) {
        const QByteArray next = parse_bitcheck_string(s, rest, unwired(), unwired());
        if (next == rest)
            break;
        rest = next;
    }
    return 0;
}
